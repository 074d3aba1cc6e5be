#pragma once
// Where the game's fixed-aspect view sits inside a window of any shape, and how window points map
// into it. Pure arithmetic, so the mapping is tested without a window.

#include "engine/app/Backend.h"
#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

#include <optional>

namespace engine {

struct Letterbox {
    // The view inside the output, in output pixels (top-left origin).
    RectInt view;

    // The largest rectangle of aspect `width : height` centred in an output of the given size;
    // bars fill the rest (left and right in a wide window, top and bottom in a tall one). A bar
    // that would be two pixels or less is left to the view.
    static Letterbox Fit(int outputWidth, int outputHeight, int aspectWidth = 9,
                         int aspectHeight = 16);

    ScreenSize screen() const { return {view.width, view.height}; }
    // An output point (top-left origin, y down) as a view point with the origin at the bottom
    // left; none when it falls on a bar.
    std::optional<Vector2> ToView(Vector2 output) const;
    // As ToView, but a point on a bar is pulled onto the nearest view edge.
    Vector2 ToViewClamped(Vector2 output) const;
};

} // namespace engine
