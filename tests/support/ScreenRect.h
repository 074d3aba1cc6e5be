#pragma once
// Where an interface element lands on the screen, for layout checks.

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace testsupport {

// The element's rectangle on the screen, in pixels from the bottom left.
inline engine::Rect ScreenRect(engine::SceneObject& element) {
    const engine::RectTransform& rect = engine::RectOf(element);
    const engine::Matrix34 toScreen = rect.LocalToScreen();
    const engine::Rect local = rect.rect();
    const engine::Vector3 lo = toScreen.MultiplyPoint({local.xMin(), local.yMin(), 0});
    const engine::Vector3 hi = toScreen.MultiplyPoint({local.xMax(), local.yMax(), 0});
    return engine::Rect::MinMax(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x),
                                std::max(lo.y, hi.y));
}

} // namespace testsupport
