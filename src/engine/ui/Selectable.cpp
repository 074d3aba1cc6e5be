/*
 * Tracks pointer and interactable state and fades a graphic's tint to match. Pointer events and
 * Update both lead to ApplyTint, which works out the target colour and starts a fade when it
 * changes; Update then advances the fade in unscaled time, so it continues while game time is
 * paused.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

// The order sets priority: disabled beats the rest, and a press held outside the element shows
// Normal until the pointer returns.
Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_ && pointerInside_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

Color Selectable::TargetTint(State s) const {
    Color c = colors.normalColor;
    if (s == State::Highlighted) c = colors.highlightedColor;
    if (s == State::Pressed) c = colors.pressedColor;
    if (s == State::Disabled) c = colors.disabledColor;
    const float k = colors.colorMultiplier;
    // A multiplier of 2 takes 0.78 to 1.56, which is held at 1.
    return {Mathf::Clamp01(c.r * k), Mathf::Clamp01(c.g * k), Mathf::Clamp01(c.b * k),
            Mathf::Clamp01(c.a * k)};
}

void Selectable::ApplyTint(bool instant) {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    const Color target =
        transition == Transition::ColorTint ? TargetTint(currentState()) : Color::white();
    // Without this, the call from each Update would restart a running fade.
    if (target == toTint_ && !instant) return;
    if (instant || colors.fadeDuration <= 0) {
        fromTint_ = toTint_ = target;
        fading_ = false;
        g->SetTint(target);
        return;
    }
    // Starting from the tint now shown avoids a jump when the state changes in mid-fade.
    fromTint_ = g->tint();
    toTint_ = target;
    fadeElapsed_ = 0;
    fading_ = true;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    ApplyTint(true);
}

void Selectable::OnDisable() {
    // Clears the flags in case the matching up or exit event does not arrive while disabled.
    pointerDown_ = pointerInside_ = false;
    if (Graphic* g = targetGraphic.get()) g->SetTint(Color::white());
    fromTint_ = toTint_ = Color::white();
    fading_ = false;
}

void Selectable::Update() {
    // Polled because SetInteractable and canvas groups do not call ApplyTint themselves.
    ApplyTint(false);
    if (!fading_) return;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    fadeElapsed_ += Time::unscaledDeltaTime();
    const float t = Mathf::Clamp01(fadeElapsed_ / colors.fadeDuration);
    g->SetTint(Color::Lerp(fromTint_, toTint_, t));
    if (t >= 1) fading_ = false;
}

void Selectable::OnPointerDown(PointerEventData&) {
    pointerDown_ = true;
    ApplyTint(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyTint(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyTint(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyTint(false);
}

} // namespace engine
