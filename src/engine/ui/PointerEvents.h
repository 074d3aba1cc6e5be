#pragma once
// What UI components implement to hear the pointer. The event system looks for a handler on the
// object pressed and then up its parents; every active, enabled component of the first object
// that has one hears the call.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {

// The primary pointer as the UI sees it, in screen pixels (origin bottom left).
struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;
    // Movement since the previous event.
    Vector2 delta;
    // The object that took the press (its down or click handler), and the one hit.
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> rawPointerPress;
    // The deepest object under the pointer that was entered.
    Ref<SceneObject> pointerEnter;
    // The object being dragged (its drag handler).
    Ref<SceneObject> pointerDrag;
    bool dragging = false;
    // Cleared when a drag starts: releasing then is no click.
    bool eligibleForClick = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// Released over the same object that took the press, without dragging.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// Enter and exit follow a held pointer (touch-style): the pointer enters what it is pressed on,
// exits what it slides off, and exits everything when it is lifted.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

// A press landed on a drag handler (a scroll view stops coasting).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

// The held pointer moved past the drag threshold.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// The object became, or stopped being, the event system's selected object (input focus).
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

} // namespace engine
