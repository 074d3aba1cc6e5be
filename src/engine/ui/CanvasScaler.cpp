/*
 * Works out a canvas's scale from the screen size and the reference resolution: a fixed factor,
 * the smaller or larger side ratio, or a blend of both. Sizes of zero or less give a scale of 1.
 * On enabling, it has an active canvas on the same object update at once.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::MatchWidthOrHeightScale(ScreenSize screen, Vector2 reference, float match) {
    if (screen.width <= 0 || screen.height <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    const float logWidth = std::log2(static_cast<float>(screen.width) / reference.x);
    const float logHeight = std::log2(static_cast<float>(screen.height) / reference.y);
    // Blending logarithms lets opposite ratios cancel: 2 by width and 0.5 by height at match 0.5
    // average 1 and -1 to 0, so the scale is 1, not 1.25.
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(match)));
}

float CanvasScaler::ScaleFactorFor(ScreenSize screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (screen.width <= 0 || screen.height <= 0 || referenceResolution.x <= 0 ||
        referenceResolution.y <= 0)
        return 1;
    const float byWidth = static_cast<float>(screen.width) / referenceResolution.x;
    const float byHeight = static_cast<float>(screen.height) / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            // The smaller ratio keeps the whole reference area on the screen.
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    return MatchWidthOrHeightScale(screen, referenceResolution, matchWidthOrHeight);
}

float CanvasScaler::MatchForScreen(ScreenSize screen) {
    if (screen.height <= 0) return 0;
    // The comparison is strict, so a screen of exactly 9:16, such as 1080x1920, matches the width.
    return static_cast<float>(screen.width) / static_cast<float>(screen.height) > 0.5625f ? 1.0f
                                                                                          : 0.0f;
}

void CanvasScaler::OnEnable() {
    if (Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled())
        canvas->UpdateForScreen(gameObject().engine().screen());
}

} // namespace engine
