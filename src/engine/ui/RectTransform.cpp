/*
 * Computes an element's rectangle from its parent's rectangle, its anchors, pivot and size delta,
 * and writes the matching local position to the Transform. Sizes are worked out on demand by
 * walking up the parents, while positions are stored by ApplyLayout. Each write remembers the
 * position, anchor reference and parent it used, so a later move made directly on the Transform
 * can be recognised and turned back into an anchored position. An element with a driven size skips
 * all this. The later functions map between local, world and screen space for drawing and hit
 * tests.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace engine {

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
// The tolerance keeps float rounding from being taken for a move of the Transform.
bool Near(Vector2 a, Vector2 b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
}
} // namespace

RectTransform* RectTransform::parentRectTransform() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Looks at the direct parent only. The recursion through rect() ends at a driven element or at one
// whose parent has no RectTransform.
Rect RectTransform::ParentRect() const {
    RectTransform* p = parentRectTransform();
    return p ? p->rect() : Rect{};
}

// The result is relative to the pivot, which is the local origin. With a parent 100 wide, anchors
// 0 to 1, a size delta of -20 and pivot 0.25, the width is 80 and x is -20.
Rect RectTransform::RectIn(const Rect& parentRect) const {
    if (driven_)
        return {-drivenSize_.x * 0.5f, -drivenSize_.y * 0.5f, drivenSize_.x, drivenSize_.y};
    const float w = parentRect.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    const float h = parentRect.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Rect RectTransform::rect() const {
    if (driven_) return RectIn({});
    return RectIn(ParentRect());
}

// The point in the parent's space that anchoredPosition is measured from: the pivot's fraction of
// the way between the anchors. Anchors 0.2 and 0.6 with pivot 0.5 give 0.4; in a parent with x -50
// and width 100 that is -10.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    Vector2 anchor = Lerp2(anchorMin_, anchorMax_, pivot_);
    return {parentRect.x + parentRect.width * anchor.x,
            parentRect.y + parentRect.height * anchor.y};
}

Vector2 RectTransform::anchoredPosition() const {
    if (written_) {
        Vector2 local = transform().localPosition();
        if (!Near(local, writtenPosition_)) {
            const Rect parent = ParentRect();
            // Under the same parent the move is measured from the reference of the last write,
            // because the parent may have been resized since. After a change of parent that
            // reference means nothing, so a new one is computed.
            Vector2 reference = transform().parent() == writtenParent_ ? writtenReference_
                                                                       : AnchorReference(parent);
            return local - reference;
        }
    }
    return anchoredPosition_;
}

// Takes over a position set directly on the Transform since the last write. Before the first write
// there is nothing to compare with, so the stored value stands.
void RectTransform::Adopt() {
    if (driven_ || !written_) return;
    Vector2 local = transform().localPosition();
    if (Near(local, writtenPosition_) && transform().parent() == writtenParent_) return;
    anchoredPosition_ = anchoredPosition();
}

void RectTransform::Write(const Rect& parentRect) {
    if (driven_) return;
    const Vector2 reference = AnchorReference(parentRect);
    const Vector2 target = reference + anchoredPosition_;
    Vector3 local = transform().localPosition();
    // Only x and y belong to the layout; z is kept as it was. The values below are recorded even
    // when the position needs no change, since the reference or parent may differ.
    if (!written_ || !Near(local, target))
        transform().SetLocalPosition({target.x, target.y, local.z});
    written_ = true;
    writtenPosition_ = target;
    writtenReference_ = reference;
    writtenParent_ = transform().parent();
}

void RectTransform::ApplyLayout(const Rect& parentRect) {
    // Has to come before Write, which would otherwise put an element moved through its Transform
    // back to its old place.
    Adopt();
    Write(parentRect);
}

void RectTransform::ApplyLayout() {
    ApplyLayout(ParentRect());
}

void RectTransform::Awake() {
    ApplyLayout();
}

// Offset of the lower left corner from the lower left anchor. The parent's size cancels out, so
// only the position, size delta and pivot matter.
Vector2 RectTransform::offsetMin() const {
    Vector2 p = anchoredPosition();
    return {p.x - sizeDelta_.x * pivot_.x, p.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    Vector2 p = anchoredPosition();
    return {p.x + sizeDelta_.x * (1 - pivot_.x), p.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Adopt();
    anchorMin_ = v;
    ApplyLayout();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Adopt();
    anchorMax_ = v;
    ApplyLayout();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Adopt();
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyLayout();
}

void RectTransform::SetPivot(Vector2 v) {
    Adopt();
    pivot_ = v;
    ApplyLayout();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Adopt();
    anchoredPosition_ = v;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Adopt();
    sizeDelta_ = v;
    ApplyLayout();
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Adopt();
    // Read before sizeDelta_ changes, as it depends on it. With offsetMax 10, a new minimum of -30
    // and pivot 0.5, the size delta becomes 40 and the position -10, which leaves the maximum at
    // -10 + 20 = 10.
    const Vector2 max = offsetMax();
    sizeDelta_ = max - v;
    anchoredPosition_ = {v.x + sizeDelta_.x * pivot_.x, v.y + sizeDelta_.y * pivot_.y};
    ApplyLayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Adopt();
    const Vector2 min = offsetMin();
    sizeDelta_ = v - min;
    anchoredPosition_ = {min.x + sizeDelta_.x * pivot_.x, min.y + sizeDelta_.y * pivot_.y};
    ApplyLayout();
}

void RectTransform::Stretch() {
    Adopt();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
    ApplyLayout();
}

// The anchors already supply part of the size, so the delta holds the rest: for 150 in a parent
// 200 wide with anchors 0 and 0.5, it is 150 - 100 = 50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Adopt();
    const Rect parent = ParentRect();
    if (axis == Axis::Horizontal)
        sizeDelta_.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
    ApplyLayout(parent);
}

// Makes rect() ignore anchors, pivot and parent: 800 by 600 gives a rectangle from (-400, -300)
// centred on the origin. Layout no longer moves the Transform.
void RectTransform::DriveSize(Vector2 size) {
    driven_ = true;
    drivenSize_ = size;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMax(), 0}, Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Matrix34& m = transform().localToWorldMatrix();
    for (Vector3& c : corners)
        c = m.MultiplyPoint(c);
    return corners;
}

// Keeps climbing after a match, so the outermost active canvas wins over nested ones.
Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled())
            found = c;
    return found;
}

Matrix34 RectTransform::LocalToScreen() const {
    Canvas* canvas = rootCanvas();
    const Matrix34& local = transform().localToWorldMatrix();
    return canvas ? canvas->worldToScreen() * local : local;
}

std::optional<Vector2> RectTransform::ScreenPointToLocal(Vector2 screen) const {
    const Matrix34 inverse = LocalToScreen().Inverse();
    // The pointer is a ray straight into the screen; meet it with the element's plane (z = 0).
    const Vector3 origin = inverse.MultiplyPoint({screen.x, screen.y, 0});
    const Vector3 direction = inverse.MultiplyVector({0, 0, 1});
    // The element is seen edge-on, so the ray runs along its plane and has no single meeting
    // point.
    if (std::fabs(direction.z) < 1e-6f) return std::nullopt;
    // Solves origin.z + t * direction.z = 0; with 5 and -0.5, t is 10.
    const float t = -origin.z / direction.z;
    return Vector2{origin.x + direction.x * t, origin.y + direction.y * t};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    std::optional<Vector2> local = ScreenPointToLocal(screen);
    return local && rect().Contains(*local);
}

SceneObject& CreateUIObject(std::string name, Transform* parent) {
    // An object without a parent has no engine to inherit, so the current one is used.
    Engine& engine = parent ? parent->gameObject().engine() : Engine::Current();
    SceneObject& object = engine.CreateObject(std::move(name), parent);
    object.AddComponent<RectTransform>();
    return object;
}

RectTransform& RectOf(SceneObject& object) {
    if (RectTransform* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

} // namespace engine
