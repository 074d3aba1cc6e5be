/*
 * Renders a scene without a window and saves the last frame. It checks the options, builds an
 * offscreen back end and an engine that draws through it, then steps a manual clock by hand before
 * each frame. Each failure returns false through one helper, which fills the error text when the
 * caller gave a place for it.
 */
#include "engine/backend/sdl/SdlScreenshot.h"

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"

namespace engine {

bool RenderScreenshot(const ScreenshotOptions& options, const std::function<void(Engine&)>& setUp,
                      std::string* error) {
    std::string why;
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };
    if (options.path.empty()) return fail("no file to write the screenshot to");
    if (options.frames < 1 || options.frames > 1000000)
        return fail("the number of frames must be between 1 and 1000000");
    SdlBackendOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.offscreen = true;
    windowOptions.vsync = false;
    windowOptions.maxFramesPerSecond = 0;
    std::unique_ptr<SdlBackend> backend = SdlBackend::Create(windowOptions, &why);
    if (!backend) return fail(why);
    auto clock = std::make_shared<ManualClock>();
    EngineOptions engineOptions;
    engineOptions.clock = clock;
    engineOptions.backend = backend.get();
    engineOptions.randomSeed = options.randomSeed;
    // Goes before the back end it draws through.
    auto engine = std::make_unique<Engine>(engineOptions);
    if (setUp) setUp(*engine);
    constexpr double kFrameTime = 1.0 / 60.0;
    for (int i = 0; i < options.frames; ++i) {
        // The clock moves before the frame runs, so the first frame already sees 1/60 s and a run
        // of 60 frames ends at about one second.
        clock->Advance(kFrameTime);
        engine->RunFrame(kFrameTime);
    }
    if (!backend->SaveScreenshot(options.path, &why)) return fail(why);
    engine->ApplicationQuit();
    return true;
}

} // namespace engine
