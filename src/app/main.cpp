// Boltwood's entry point: the game window, a screenshot taken offscreen, or the headless demo.

#include "app/HeadlessDemo.h"
#include "app/Options.h"
#include "app/RunScript.h"
#include "app/StoreBuild.h"

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlScreenshot.h"
#include "engine/core/Assets.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Settings.h"
#include "framework/StorageDataBase.h"
#include "meta/LogReporter.h"
#include "platform/Reachability.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

// Returns the process's exit status: 1 if the window cannot be opened, 0 once the game has run.
int RunWindow(const AppOptions& o, SceneSetUp scene) {
    engine::SdlBackendOptions window;
    window.width = o.width;
    window.height = o.height;
    window.renderDriver = o.renderer;
    std::string error;
    std::unique_ptr<engine::SdlBackend> backend = engine::SdlBackend::Create(window, &error);
    if (!backend) {
        std::fprintf(stderr, "boltwood: cannot open the game window: %s\n", error.c_str());
        return 1;
    }
    engine::EngineOptions engineOptions;
    // The engine gets a plain pointer while this function keeps ownership. The backend is declared
    // before the engine and so is destroyed after it; swapping them would leave the engine with a
    // dead backend.
    engineOptions.backend = backend.get();
    engine::Engine game(engineOptions);
    scene(game);
    // Without a number of seconds no timer is added, and the window stays until the game is quit.
    if (o.seconds) AddQuitTimer(game, *o.seconds);
    backend->Run(game);
    return 0;
}

int RunScreenshot(const AppOptions& options, SceneSetUp scene) {
    engine::ScreenshotOptions shot;
    // Dereferenced unchecked, so callers must make sure a path was given, as main does.
    shot.path = *options.screenshot;
    shot.frames = options.frames;
    shot.width = options.width;
    shot.height = options.height;
    if (!options.taps.empty() || !options.opened.empty()) {
        // The old set-up is copied into `base` before `scene` is replaced. Capturing `scene` by
        // reference would make the new function call itself without end. The input is added after
        // the base set-up, when the scene it acts on exists.
        scene = [base = scene, &options](engine::Engine& e) {
            base(e);
            AddScriptedInput(e, options.taps, options.opened);
        };
    }
    std::string error;
    if (!engine::RenderScreenshot(shot, scene, &error)) {
        std::fprintf(stderr, "boltwood: no screenshot: %s\n", error.c_str());
        return 1;
    }
    std::printf("Wrote %s (%d x %d, after %d frames)\n", shot.path.c_str(), shot.width, shot.height,
                shot.frames);
    return 0;
}

// Preferences, stored data and the log file in the data folder.
void UseDataFolder(const std::string& dir) {
    // The log, the preferences and the stored data all live in this folder, so a failure here
    // skips all three and the run goes on.
    if (!engine::DataFolder::Ensure(dir)) {
        engine::Debug::LogWarning("The data folder '{}' cannot be created; nothing will be kept",
                                  dir);
        return;
    }
    engine::Log::AddSink(std::make_shared<engine::FileSink>(dir + "/boltwood.log"));
    engine::PlayerPrefs::Use(std::make_shared<engine::Preferences>(dir + "/prefs.json"));
    RArereruza::StorageDataBase::SetDataFolder(dir);
}

} // namespace

int main(int argc, char** argv) {
    // The log viewer holds what was logged before a tester opens it.
    LogReporter::Install();
    const CommandLine line = ReadCommandLine(argc, argv, std::cout, std::cerr);
    // A set status ends the run before the data folder is touched.
    if (line.exitStatus) return *line.exitStatus;
    const AppOptions& options = line.options;
    engine::Log::SetStderrLevel(ConsoleLevel(options));
    // Without its assets the game would draw an empty window and exit as if all went well.
    if (!engine::Assets::Found()) {
        std::fprintf(stderr, "boltwood: %s\n", engine::Assets::NotFoundReport().c_str());
        // Differs from the 1 of a failed window or screenshot, so a script can tell the cases
        // apart.
        return 2;
    }

    const std::string dir = engine::DataFolder::Resolve(options.dataDir);
    UseDataFolder(dir);
    // Has to come before the scene is set up, because screens such as the settings popup read the
    // current settings while they are being built.
    engine::Settings::Use(std::make_shared<const engine::Settings>(engine::Settings::Load(
        engine::Assets::Path("config/settings.json"), dir + "/settings.json", options.settings)));
    InstallTestStore(dir);

    if (options.offline) {
        // Installed before any mode starts, so the game is offline from its first check.
        auto network = std::make_shared<platform::DesktopReachability>();
        network->SetOffline(true);
        platform::Reachability::Use(network);
    }

    int status = 0;
    // Headless wins if a screenshot is asked for too, and lasts 4 seconds unless told otherwise.
    // The window is what remains when neither is set.
    if (options.headless)
        status = RunHeadlessDemo(options.seconds.value_or(4), stdout);
    else if (options.screenshot)
        status = RunScreenshot(options, SetUpOf(options));
    else
        status = RunWindow(options, SetUpOf(options));
    // Reached by all three modes, failed ones included, because they return a status instead of
    // exiting.
    engine::PlayerPrefs::Save();
    return status;
}
