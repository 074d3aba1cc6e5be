#pragma once
// Routes the primary pointer to UI elements before game code sees it: a press that lands on a UI
// graphic that is a raycast target is taken by the UI, and Input::GetMouseButtonDown (and the
// held and released state of that press) reads false for game code.
//
// It also lays canvases out for the screen each frame, before routing and again before drawing,
// and keeps the selected object (input focus).

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasBatch.h"
#include "engine/ui/PointerEvents.h"

#include <memory>
#include <vector>

namespace engine {

class Canvas;
class Engine;
class Graphic;
class InputState;

class EventSystem {
public:
    explicit EventSystem(Engine& engine);
    ~EventSystem();
    // The current engine's event system.
    static EventSystem& current();

    // Runs right after the frame's input is sampled.
    void Process(InputState& input);

    // Whether the pointer is over a UI graphic that takes presses.
    bool IsPointerOverGameObject();
    // Moving the pointer this far (screen pixels) while held starts a drag.
    float pixelDragThreshold = 10;

    SceneObject* currentSelectedGameObject() const { return selected_.get(); }
    // Deselects the previous object and selects this one (none clears the selection).
    void SetSelectedGameObject(SceneObject* object);

    // The top-most graphic that takes presses at the screen point: higher sorting orders first,
    // then what is drawn later (later siblings, deeper children).
    Graphic* RaycastTop(Vector2 screen);
    // Every such graphic, top-most first.
    std::vector<Graphic*> RaycastAll(Vector2 screen);

    // Canvases register themselves while active and enabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Active root canvases, lowest sorting order first (drawing order).
    const std::vector<Canvas*>& SortedCanvases();
    // Sizes every active canvas for the screen and lays out its elements.
    void LayoutCanvases();

    // Reused by the canvas renderer from frame to frame.
    CanvasBatch& batch() { return batch_; }
    const PointerEventData& pointer() const { return pointer_; }

private:
    void Press(Vector2 position, InputState& input);
    void Move(Vector2 position);
    void Release(Vector2 position);
    // Sends exits to the objects the pointer left and enters to the ones it reached.
    void UpdateHover(SceneObject* target);
    void RaycastInto(Vector2 screen, std::vector<Graphic*>* all, Graphic** top);

    Engine& engine_;
    std::vector<Canvas*> canvases_; // enabling order
    std::vector<Canvas*> sorted_;
    PointerEventData pointer_;
    bool pressActive_ = false;
    std::vector<Ref<SceneObject>> hovered_; // entered objects, deepest first
    std::vector<Ref<SceneObject>> scratchChain_;
    Ref<SceneObject> selected_;
    CanvasBatch batch_;
};

} // namespace engine
