/*
 * Pointer clicks and direct Press calls share one IsInteractable check before onClick.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

} // namespace engine
