#pragma once
// What a platform back end gives the frame loop: input events, a screen, drawing and sound.

#include "engine/input/Input.h"

#include <vector>

namespace engine {

class Engine;
class RenderDevice;
class AudioDevice;

struct ScreenSize {
    int width = 1080;
    int height = 1920;
    constexpr bool operator==(const ScreenSize&) const = default;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Hands over the events that arrived since the last call.
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    virtual ScreenSize screen() const = 0;
    virtual void Render(Engine& engine) = 0;
    // The window was closed or the platform asked the game to stop.
    virtual bool quitRequested() const { return false; }
    // Where frames are drawn; none when this back end draws nothing.
    virtual RenderDevice* renderDevice() { return nullptr; }
    // Where sound goes; none falls back to the engine's recording device.
    virtual AudioDevice* audioDevice() { return nullptr; }
};

} // namespace engine
