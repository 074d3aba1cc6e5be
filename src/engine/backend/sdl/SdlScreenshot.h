#pragma once
// Screenshot mode: a scene run offscreen for a number of frames at a fixed 1/60 s on a manual
// clock, its last frame written as a PNG of the window size. Needs no display.

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Engine;

struct ScreenshotOptions {
    std::string path;
    int frames = 1;
    int width = 540;
    int height = 960;
    uint64_t randomSeed = 12345;
};

// `setUp` builds the scene on the engine before the first frame. False, with `error` saying
// why, when the options are out of range, SDL cannot start or the file cannot be written.
bool RenderScreenshot(const ScreenshotOptions& options, const std::function<void(Engine&)>& setUp,
                      std::string* error = nullptr);

} // namespace engine
