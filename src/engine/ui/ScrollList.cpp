/*
 * Moves a content rectangle inside a view rectangle from drags, inertia, edge springs and direct
 * position requests. ContentBounds measures the content in the view's space, and CalculateOffset
 * turns that into the correction needed to keep the view covered; dragging, ScrollTo and
 * LateUpdate share both. Drag handlers place the content directly, and LateUpdate then derives
 * velocity_ from the movement so that coasting can continue after release. LateUpdate also
 * arranges items first, so that later measurements use the current layout, and raises
 * onValueChanged last.
 */
#include "engine/ui/ScrollList.h"

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// Turns the distance dragged past an edge into a smaller visible one that approaches, but does not
// reach, the view size. With a view of 110, a pull of 200 gives (1 - 1 / 2) * 110 = 55; the sign
// follows the pull.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target`, as game engines smooth values.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // A polynomial approximation of exp(-x), which keeps the step stable for large dt.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step reached or passed the target from either side; the value then stops there
    // with no velocity instead of oscillating.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

// Returns a reference so callers can assign to the chosen component; the const overload below also
// accepts temporaries such as b.size().
float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

} // namespace

RectTransform* ScrollList::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

// Goes through world corners, so the content's own scale, rotation and position count. The result
// is an empty rectangle when the view or content is missing.
Rect ScrollList::ContentBounds() const {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view || !c) return {};
    const Rect viewBounds = view->rect();
    float xMin = std::numeric_limits<float>::infinity(), yMin = xMin;
    float xMax = -xMin, yMax = -xMin;
    for (const Vector3& corner : c->GetWorldCorners()) {
        const Vector3 p = view->transform().InverseTransformPoint(corner);
        xMin = std::min(xMin, p.x), yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x), yMax = std::max(yMax, p.y);
    }
    Rect bounds = Rect::MinMax(xMin, yMin, xMax, yMax);
    // Content smaller than the view counts as the view's size, placed by the content's pivot.
    const Vector2 pivot = c->pivot();
    // Padding to the view's size keeps gaps from appearing at both edges at once, which
    // CalculateOffset could not close. A height of 60 in a view of 100 with pivot y 1 moves the
    // bottom down by 40 and leaves the top where it is.
    if (bounds.width < viewBounds.width) {
        bounds.x -= (viewBounds.width - bounds.width) * pivot.x;
        bounds.width = viewBounds.width;
    }
    if (bounds.height < viewBounds.height) {
        bounds.y -= (viewBounds.height - bounds.height) * pivot.y;
        bounds.height = viewBounds.height;
    }
    return bounds;
}

// Returns the extra movement needed after a proposed move of delta, or zero if the view stays
// covered. If the content's top would end at 90 under a view top of 100, offset.y is 10. Axes that
// do not scroll stay zero.
Vector2 ScrollList::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    RectTransform* view = viewRect();
    if (!view) return offset;
    const Rect v = view->rect();
    const Rect b = ContentBounds();
    const Vector2 min = b.min() + delta, max = b.max() + delta;
    if (horizontal) {
        if (min.x > v.xMin())
            offset.x = v.xMin() - min.x;
        else if (max.x < v.xMax())
            offset.x = v.xMax() - max.x;
    }
    if (vertical) {
        if (max.y < v.yMax())
            offset.y = v.yMax() - max.y;
        else if (min.y > v.yMin())
            offset.y = v.yMin() - min.y;
    }
    return offset;
}

// Axes that do not scroll keep their present value, so callers may pass a full 2D position.
void ScrollList::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 now = c->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p != now) c->SetAnchoredPosition(p);
}

float ScrollList::Normalized(int axis) {
    RectTransform* view = viewRect();
    if (!view || !content) return 0;
    Arrange();
    const Rect v = view->rect();
    const Rect b = ContentBounds();
    const float contentSize = Axis(b.size(), axis), viewSize = Axis(v.size(), axis);
    const float viewMin = Axis(v.min(), axis), contentMin = Axis(b.min(), axis);
    // Nothing is hidden here, so dividing by the size difference would be meaningless; the answer
    // is one of the two ends.
    if (contentSize <= viewSize + 1e-4f) return viewMin > contentMin ? 1.0f : 0.0f;
    // For content of 300 in a view of 100, a content bottom 200 below the view's bottom gives 200
    // / 200 = 1, the top end.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollList::SetNormalized(float value, int axis) {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view || !c) return;
    Arrange();
    const Rect v = view->rect();
    const Rect b = ContentBounds();
    const float hidden = Axis(b.size(), axis) - Axis(v.size(), axis);
    // The inverse of Normalized: with 200 units hidden, a value of 0.25 puts the content's lower
    // edge 50 below the view's. The anchored position then shifts by the difference from the
    // current edge.
    const float contentMin = Axis(v.min(), axis) - value * hidden;
    Vector2 position = c->anchoredPosition();
    const float next = Axis(position, axis) + contentMin - Axis(b.min(), axis);
    // A change of 0.01 units or less writes nothing and leaves the velocity alone; a real move
    // clears it so that coasting does not carry the content off the requested place.
    if (std::fabs(Axis(position, axis) - next) > 0.01f) {
        Axis(position, axis) = next;
        c->SetAnchoredPosition(position);
        Axis(velocity_, axis) = 0;
    }
}

Vector2 ScrollList::normalizedPosition() {
    return {Normalized(0), Normalized(1)};
}
void ScrollList::SetNormalizedPosition(Vector2 p) {
    SetNormalized(p.x, 0);
    SetNormalized(p.y, 1);
}
float ScrollList::horizontalNormalizedPosition() {
    return Normalized(0);
}
void ScrollList::SetHorizontalNormalizedPosition(float p) {
    SetNormalized(p, 0);
}
float ScrollList::verticalNormalizedPosition() {
    return Normalized(1);
}
void ScrollList::SetVerticalNormalizedPosition(float p) {
    SetNormalized(p, 1);
}

void ScrollList::Arrange() {
    RectTransform* c = content.get();
    if (!arrangeItems || !c) return;
    // Vertical wins when both directions are enabled.
    const int axis = vertical ? 1 : 0;
    float at = padding;
    bool any = false;
    for (Transform* child : c->transform().children()) {
        SceneObject& o = child->gameObject();
        if (!o.activeSelf()) continue;
        RectTransform* item = o.GetComponent<RectTransform>();
        if (!item) continue;
        // Spacing goes in only between placed items, so skipped children leave no gap. Heights 50
        // and 30 with spacing 10 and padding 5 start at 5 and 65, and the content becomes 100
        // high.
        if (any) at += spacing;
        any = true;
        // The size is read before the anchors change because it depends on their span;
        // SetSizeWithCurrentAnchors restores it afterwards.
        const Rect r = item->rect();
        if (axis == 1) {
            Vector2 aMin = item->anchorMin(), aMax = item->anchorMax();
            if (aMin.y != 1 || aMax.y != 1) item->SetAnchors({aMin.x, 1}, {aMax.x, 1});
            if (item->pivot().y != 1) item->SetPivot({item->pivot().x, 1});
            item->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, r.height);
            const Vector2 p = item->anchoredPosition();
            if (p.y != -at) item->SetAnchoredPosition({p.x, -at});
            at += r.height;
        } else {
            Vector2 aMin = item->anchorMin(), aMax = item->anchorMax();
            if (aMin.x != 0 || aMax.x != 0) item->SetAnchors({0, aMin.y}, {0, aMax.y});
            if (item->pivot().x != 0) item->SetPivot({0, item->pivot().y});
            item->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, r.width);
            const Vector2 p = item->anchoredPosition();
            if (p.x != at) item->SetAnchoredPosition({at, p.y});
            at += r.width;
        }
    }
    at += padding;
    const Rect now = c->rect();
    if (axis == 1 && std::fabs(now.height - at) > 1e-3f)
        c->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, at);
    if (axis == 0 && std::fabs(now.width - at) > 1e-3f)
        c->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, at);
}

void ScrollList::ScrollTo(int index) {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    // The index counts inactive children too, and one out of range leaves the scroll untouched.
    if (!view || !c || index < 0 || static_cast<size_t>(index) >= c->transform().childCount())
        return;
    Arrange();
    RectTransform* item = c->transform()
                              .GetChild(static_cast<size_t>(index))
                              ->gameObject()
                              .GetComponent<RectTransform>();
    if (!item) return;
    const Rect v = view->rect();
    Vector2 itemMin{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    Vector2 itemMax = -itemMin;
    for (const Vector3& corner : item->GetWorldCorners()) {
        const Vector3 p = view->transform().InverseTransformPoint(corner);
        itemMin = {std::min(itemMin.x, p.x), std::min(itemMin.y, p.y)};
        itemMax = {std::max(itemMax.x, p.x), std::max(itemMax.y, p.y)};
    }
    Vector2 delta;
    if (vertical) delta.y = v.yMax() - itemMax.y;
    if (horizontal) delta.x = v.xMin() - itemMin.x;
    // Trims the move where content runs out. With the view from -100 to 0, an item top at -250 and
    // the content bottom at -300, delta 250 is cut to 200, leaving the content's bottom on the
    // view's.
    if (movementType != MovementType::Unrestricted) delta += CalculateOffset(delta);
    velocity_ = {};
    SetContentAnchoredPosition(c->anchoredPosition() + delta);
}

void ScrollList::OnInitializePotentialDrag(PointerEventData&) {
    // LateUpdate blends drag speed into velocity_, so speed left from earlier coasting would
    // otherwise leak into the new drag.
    velocity_ = {};
}

void ScrollList::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = viewRect();
    if (!view || !content) return;
    // Starting from the press position means that movement made before the drag began is included
    // in the first OnDrag. If the point cannot be projected, dragging_ stays false and OnDrag does
    // nothing.
    std::optional<Vector2> local = view->ScreenPointToLocal(eventData.pressPosition);
    if (!local) return;
    pointerStartLocal_ = *local;
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollList::OnDrag(PointerEventData& eventData) {
    RectTransform* view = viewRect();
    if (!dragging_ || !view || !content) return;
    std::optional<Vector2> local = view->ScreenPointToLocal(eventData.position);
    if (!local) return;
    // Measured from the drag's start rather than the previous event, so rounding and edge
    // corrections do not accumulate.
    Vector2 position = contentStartPosition_ + (*local - pointerStartLocal_);
    // ContentBounds reflects where the content is now, so the proposed position must be passed as
    // a difference from it.
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // The offset has just put the content exactly on the edge; elastic movement gives back a
    // damped part of the overshoot.
    if (movementType == MovementType::Elastic) {
        const Rect v = view->rect();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, v.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, v.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollList::OnEndDrag(PointerEventData&) {
    // velocity_ is kept so that LateUpdate can coast from it.
    dragging_ = false;
}

void ScrollList::OnDisable() {
    // If no end event arrives after disabling, a drag left set would keep LateUpdate from coasting
    // or springing back.
    dragging_ = false;
    velocity_ = {};
}

void ScrollList::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    Arrange();
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) {
                Axis(velocity_, axis) = 0;
                continue;
            }
            float& v = Axis(velocity_, axis);
            // Outside the edge, the spring replaces inertia on that axis and starts from the
            // current velocity, so a fast coast runs into it smoothly. It works even with inertia
            // off.
            if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                float& p = Axis(position, axis);
                p = SmoothDamp(p, p + Axis(offset, axis), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising to dt makes the slowdown independent of frame rate: at 0.135, a speed of
                // 1000 falls to 135 after one second. Speeds under 1 are cut to zero, as decay
                // alone would not end.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Axis(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        // Coasting may have stepped past an edge, so the combined move is corrected before it is
        // written.
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    const Vector2 now = c->anchoredPosition();
    // Must run before previousPosition_ is updated below. The blend weight is dt * 10, so a 0.02
    // second frame takes 20% of the new speed, which evens out jitter before release.
    if (dragging_ && inertia && dt > 0 && havePrevious_) {
        const Vector2 fresh = (now - previousPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, fresh, std::min(1.0f, dt * 10));
    }
    const Rect bounds = ContentBounds();
    // Also fires on the first pass and when only the bounds changed. The state is stored before
    // the handlers run, so a move made by one of them is noticed in the next pass.
    if (!havePrevious_ || now != previousPosition_ || !(bounds == previousBounds_)) {
        havePrevious_ = true;
        previousPosition_ = now;
        previousBounds_ = bounds;
        onValueChanged.Invoke(normalizedPosition());
    }
}

Tween DOVerticalNormalizedPos(ScrollList& scroll, float to, float duration) {
    // The lambdas hold a plain pointer, so they may run only while the scroll exists.
    ScrollList* s = &scroll;
    return detail::Start(
        scroll, detail::MakeValue<float>([s] { return s->verticalNormalizedPosition(); },
                                         [s](float v) { s->SetVerticalNormalizedPosition(v); }, to,
                                         duration));
}

Tween DOHorizontalNormalizedPos(ScrollList& scroll, float to, float duration) {
    ScrollList* s = &scroll;
    return detail::Start(
        scroll, detail::MakeValue<float>([s] { return s->horizontalNormalizedPosition(); },
                                         [s](float v) { s->SetHorizontalNormalizedPosition(v); },
                                         to, duration));
}

} // namespace engine
