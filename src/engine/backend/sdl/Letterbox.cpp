/*
 * Computes the centred view for a window size, and turns window points into view points by taking
 * off the view's corner and flipping y.
 */
#include "engine/backend/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::Fit(int outputWidth, int outputHeight, int aspectWidth, int aspectHeight) {
    Letterbox box;
    // Without a usable size or aspect the whole output becomes the view, with no bars.
    if (outputWidth <= 0 || outputHeight <= 0 || aspectWidth <= 0 || aspectHeight <= 0) {
        box.view = {0, 0, std::max(outputWidth, 0), std::max(outputHeight, 0)};
        return box;
    }
    const long long w = outputWidth, h = outputHeight;
    int viewW = outputWidth, viewH = outputHeight;
    // Compares the two aspects by cross-multiplying in 64 bits, without rounding. For 1920 × 1080
    // at 9:16, 30720 > 9720, so the width becomes 607.5, rounded to 608, and the view starts at x
    // = 656.
    if (w * aspectHeight > h * aspectWidth)
        viewW = static_cast<int>(std::llround(static_cast<double>(h * aspectWidth) / aspectHeight));
    else
        viewH = static_cast<int>(std::llround(static_cast<double>(w * aspectHeight) / aspectWidth));
    // A bar of a pixel or two would only look like a drawing fault; the view takes it.
    if (outputWidth - viewW <= 2) viewW = outputWidth;
    if (outputHeight - viewH <= 2) viewH = outputHeight;
    // In a very thin output the rounded side can be 0; the view keeps at least one pixel.
    viewW = std::clamp(viewW, 1, outputWidth);
    viewH = std::clamp(viewH, 1, outputHeight);
    box.view = {(outputWidth - viewW) / 2, (outputHeight - viewH) / 2, viewW, viewH};
    return box;
}

std::optional<Vector2> Letterbox::ToView(Vector2 output) const {
    const float x = output.x - static_cast<float>(view.x);
    const float y = output.y - static_cast<float>(view.y);
    if (x < 0 || y < 0 || x >= static_cast<float>(view.width) ||
        y >= static_cast<float>(view.height))
        return std::nullopt;
    return Vector2{x, static_cast<float>(view.height) - y};
}

// Unlike ToView, this can return x equal to the full width and y equal to 0.
Vector2 Letterbox::ToViewClamped(Vector2 output) const {
    const float x =
        std::clamp(output.x - static_cast<float>(view.x), 0.0f, static_cast<float>(view.width));
    const float y =
        std::clamp(output.y - static_cast<float>(view.y), 0.0f, static_cast<float>(view.height));
    return {x, static_cast<float>(view.height) - y};
}

} // namespace engine
