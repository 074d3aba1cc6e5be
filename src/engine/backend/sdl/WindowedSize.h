#pragma once
// The size a window had before it went fullscreen, to give it back when fullscreen ends. Without
// a window manager (and on SDL's offscreen driver) SDL leaves the window at the desktop's size
// after fullscreen and sends no resize, so the view would be laid out for an output far larger
// than the window's real pixels until the player resized it.

#include "engine/app/Backend.h"

#include <optional>

namespace engine {

class WindowedSize {
public:
    // Before the window goes fullscreen, with its size then; a second call while still
    // fullscreen keeps the first size, which is the windowed one.
    void Enter(ScreenSize current) {
        if (!kept_) kept_ = current;
    }
    // When fullscreen ends: the size to give the window back, once.
    std::optional<ScreenSize> Leave() {
        std::optional<ScreenSize> size = kept_;
        kept_.reset();
        return size;
    }
    // Fullscreen was refused after Enter: nothing to give back.
    void Cancel() { kept_.reset(); }

private:
    std::optional<ScreenSize> kept_;
};

} // namespace engine
