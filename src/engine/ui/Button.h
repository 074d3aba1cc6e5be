#pragma once
// A button: raises onClick when a press is released over it while it is interactable.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    // Clicks it as a tap would (when it is interactable).
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace engine
