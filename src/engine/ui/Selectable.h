#pragma once
// The base of widgets the player presses (buttons, toggles, input fields): interactable or not
// (also through canvas groups above it), and a colour tint of its target graphic per state.

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    // Seconds of real time to blend into a new state's colour.
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // What the tint goes on; the graphic on the same object when none is set.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Interactable, enabled, active, and no canvas group above it forbids it.
    bool IsInteractable() const;
    State currentState() const;
    bool isPointerDown() const { return pointerDown_; }
    bool isPointerInside() const { return pointerInside_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Color TargetTint(State s) const;
    void ApplyTint(bool instant);

    bool interactable_ = true;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    Color fromTint_ = Color::white();
    Color toTint_ = Color::white();
    float fadeElapsed_ = 0;
    bool fading_ = false;
};

} // namespace engine
