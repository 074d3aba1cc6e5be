#pragma once
// A UI canvas: the root of a tree of UI elements drawn over the world. Canvases stack by sorting
// order (higher on top; among equal orders the one enabled later is on top). A canvas inside
// another canvas is drawn as part of it.

#include "engine/app/Backend.h"
#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class RectTransform;

enum class RenderMode {
    // World space is screen pixels.
    ScreenSpaceOverlay,
    // Covers the screen as seen through `worldCamera`, so an element's world position is a world
    // point of that camera (a piece can fly to a HUD icon); without a camera, as an overlay.
    ScreenSpaceCamera,
};

class Canvas : public Component {
public:
    int sortingOrder = 0;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    // Where the canvas plane sits in front of its camera, in world units.
    float planeDistance = 100;

    // Screen pixels per canvas unit: set by a CanvasScaler on the same object each layout pass,
    // else whatever was set (1 by default).
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f) { scaleFactor_ = f > 0 ? f : 1; }
    // Sprite pixels per canvas unit at 100 pixels per unit (sliced borders, native sizes).
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v > 0 ? v : 100; }

    // Not inside another active canvas.
    bool isRootCanvas() const;
    // The canvas rectangle's size in canvas units: the screen divided by the scale factor.
    Vector2 size() const;
    RectTransform& rectTransform() const;
    // World space to screen pixels (origin bottom left), as of the last layout pass.
    const Matrix34& worldToScreen() const { return worldToScreen_; }

    // Sizes and places the canvas for the screen (the event system runs it every frame).
    void UpdateForScreen(ScreenSize screen);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1;
    float referencePixelsPerUnit_ = 100;
    Vector2 size_{1080, 1920};
    Matrix34 worldToScreen_;
    RectTransform* rect_ = nullptr;
};

} // namespace engine
