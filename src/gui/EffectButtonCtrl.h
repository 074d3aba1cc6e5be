#pragma once
// Press feedback for a button: the click sound and a haptic tap on press, the button shrinking
// (and optionally fading to half its alpha) while held, and back when released or left.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

// A rest scale fixed in the button's set-up instead of the scale it has.
struct ScaleOption {
    engine::Vector3 fixedValue{1, 1, 1};
    bool useFixedValue = false;
};

class EffectButtonCtrl : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerClickHandler,
                         public engine::IPointerExitHandler {
public:
    // What shrinks; its own transform when none.
    engine::Ref<engine::Transform> objBtnScale;
    // What fades; its own graphic when none.
    engine::Ref<engine::Graphic> graphicColor;
    // Seconds of each tween.
    float duration = 0.2f;
    ScaleOption scaleOption;
    // Rest scale.
    engine::Vector3 currentScale{1, 1, 1};
    bool useAlpha = false;
    // Keep currentA as set instead of reading the graphic's alpha.
    bool useConstantAlpha = false;
    // Rest alpha.
    float currentA = 1;
    // Added to the rest scale while pressed.
    engine::Vector3 scaleAdd{-0.1f, -0.1f, 0};

    void UpdateCurrentAlpha(float alpha) { currentA = alpha; }

    void Awake() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

private:
    // Back to the rest scale and alpha.
    void Release();
};
