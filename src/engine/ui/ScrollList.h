#pragma once
// A scroll view: the content rectangle moves inside the viewport when dragged, coasts on with
// inertia and springs back at the edges (or is clamped). Normalized positions run 0..1: 0 is the
// bottom (vertical) or the left (horizontal) end. Put a graphic on the viewport so that drags
// land on it, and a RectMask2D so that the content is cut at its edges.

#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollList : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    // The visible window; this object's own rectangle when none.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the spring takes to bring overscrolled content back.
    float elasticity = 0.1f;
    bool inertia = true;
    // The share of the velocity left after one second of coasting.
    float decelerationRate = 0.135f;
    // Raised with the normalized position whenever the content moved.
    Event<Vector2> onValueChanged;

    // Stacks the content's active children along the scroll axis (top down, or left to right)
    // with `spacing` between them and `padding` at both ends, and sizes the content to fit.
    bool arrangeItems = false;
    float spacing = 0;
    float padding = 0;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float p);
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float p);
    // Brings the content's child `index` to the start of the viewport (its top, or its left
    // edge), as far as the content reaches.
    void ScrollTo(int index);
    // Places the items now (arrangeItems); otherwise done each LateUpdate.
    void Arrange();

    RectTransform* viewRect() const;
    // The content's rectangle in the viewport's local space (at least the viewport's size).
    Rect ContentBounds() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 p);
    void SetNormalized(float value, int axis);
    float Normalized(int axis);

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 previousPosition_;
    Rect previousBounds_;
    bool havePrevious_ = false;
};

// Scrolls to a normalized position over `duration` seconds.
Tween DOVerticalNormalizedPos(ScrollList& scroll, float to, float duration);
Tween DOHorizontalNormalizedPos(ScrollList& scroll, float to, float duration);

} // namespace engine
