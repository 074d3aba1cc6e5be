/*
 * Records a rest scale and alpha in Awake, tweens away from them on press and back to them on
 * click or exit. Targets are computed from the rest values, not from the current look, so repeated
 * or interrupted presses do not drift.
 */
#include "gui/EffectButtonCtrl.h"

#include "engine/tween/Tweens.h"
#include "gui/AudioController.h"
#include "meta/GameService.h"

void EffectButtonCtrl::Awake() {
    if (!objBtnScale) objBtnScale = &transform();
    if (!graphicColor) graphicColor = GetComponent<engine::Graphic>();
    // Running tweens are stopped before the rest values are read below, so that they do not go on
    // changing the look afterwards.
    if (engine::Graphic* graphic = graphicColor.get()) engine::DOKill(*graphic);
    engine::DOKill(*objBtnScale);

    if (scaleOption.useFixedValue) {
        currentScale = scaleOption.fixedValue;
        objBtnScale->SetLocalScale(currentScale);
    } else {
        currentScale = objBtnScale->localScale();
    }
    if (!useConstantAlpha && graphicColor) currentA = graphicColor->color().a;
}

void EffectButtonCtrl::OnPointerDown(engine::PointerEventData&) {
    AudioController::BtnPress();
    GameService::DoHaptic();
    if (engine::Transform* scaled = objBtnScale.get()) {
        engine::DOKill(*scaled);
        // With a rest scale of 1 and the default scaleAdd, x and y go to 0.9 and z stays at 1.
        engine::DOScale(*scaled, currentScale + scaleAdd, duration);
    }
    if (engine::Graphic* graphic = graphicColor.get(); useAlpha && graphic)
        engine::DOFade(*graphic, currentA * 0.5f, duration);
}

void EffectButtonCtrl::OnPointerClick(engine::PointerEventData&) {
    Release();
}

void EffectButtonCtrl::OnPointerExit(engine::PointerEventData&) {
    Release();
}

// May run twice for one press, on click and then on exit; the second run aims at the same rest
// values.
void EffectButtonCtrl::Release() {
    if (engine::Transform* scaled = objBtnScale.get()) {
        engine::DOKill(*scaled);
        engine::DOScale(*scaled, currentScale, duration);
    }
    if (engine::Graphic* graphic = graphicColor.get(); useAlpha && graphic)
        engine::DOFade(*graphic, currentA, duration);
}
