/*
 * Supplies the default hit test, the whole rectangle, and finds the RectTransform on the same
 * object.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

bool Graphic::Raycast(Vector2 screen, const RectTransform& rect) const {
    return rect.ContainsScreenPoint(screen);
}

} // namespace engine
