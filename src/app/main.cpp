// Boltwood's entry point: the game window, a screenshot taken offscreen, or the headless demo.

#include "app/DemoScene.h"
#include "app/GameBoot.h"
#include "app/HeadlessDemo.h"
#include "app/ScreenshotScript.h"
#include "app/Showcase.h"

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlScreenshot.h"
#include "engine/core/Assets.h"
#include "engine/core/Camera.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Settings.h"
#include "framework/StorageDataBase.h"
#include "meta/LogReporter.h"
#include "platform/Reachability.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Usage() {
    std::printf(
        "usage: boltwood [--data-dir DIR] [--width W] [--height H] [--seconds S] [--scene NAME]\n"
        "                [--renderer NAME] [--offline]\n"
        "       boltwood --screenshot FILE [--frames N] [--width W] [--height H] [--scene NAME]\n"
        "                [--tap X,Y@FRAME]... [--open SCREEN@FRAME]...\n"
        "       boltwood --headless [--seconds S]\n"
        "  every mode also takes --setting KEY=VALUE (repeatable) over "
        "assets/config/settings.json\n"
        "  and the data folder's settings.json\n"
        "  (no mode)          opens the game window (F11 fullscreen, F1 developer panels)\n"
        "  --screenshot FILE  runs N frames offscreen, no display needed, and writes the last as "
        "a\n"
        "                     PNG of the window size\n"
        "  --frames N         frames before the screenshot (default 60)\n"
        "  --open SCREEN@FRAME  with --screenshot: opens a screen on that frame (%s)\n"
        "  --tap X,Y@FRAME    with --screenshot: a tap at world point (X, Y) on that frame, to\n"
        "                     show a picked-up bolt or a move (repeatable)\n"
        "  --width W          window width in pixels (default 540)\n"
        "  --height H         window height in pixels (default 960)\n"
        "  --scene NAME       boot (default: the splash, the loading screen, then the menu or,\n"
        "                     for a new player, play), game (straight into play), showcase\n"
        "                     (every piece and the HUD), or demo (the headless demo's planks)\n"
        "  --offline          the device reports no internet connection\n"
        "  --renderer NAME    raster (software), or an SDL render driver such as opengl;\n"
        "                     the default is the GPU, falling back to raster\n"
        "  --headless         runs the headless engine demo and prints what happened\n"
        "  --seconds S        how long the headless demo runs (default 4); with the window, "
        "closes\n"
        "                     it after S seconds\n"
        "  --data-dir DIR     where preferences and logs live (default: $XDG_DATA_HOME/boltwood)",
        ScriptedScreenNames());
}

// A whole number in [lo, hi], or none.
std::optional<int> ReadInt(const char* text, int lo, int hi) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi) return std::nullopt;
    return static_cast<int>(v);
}

// Asks the engine to stop once the real time since the start reaches the limit.
class QuitAfter : public engine::Component {
public:
    double seconds = 0;
    void Update() override {
        if (engine::Time::realtimeSinceStartupAsDouble() >= seconds) gameObject().engine().Quit();
    }
};

// Taps at world points on given frames, for screenshots of a stage in play.
struct ScriptedTap {
    engine::Vector2 world;
    int frame = 0;
};
class ScriptedTaps : public engine::Component {
public:
    std::vector<ScriptedTap> taps;
    std::vector<ScriptedScreen> opened;
    void Update() override {
        ++frame_;
        engine::Camera* camera = engine::Camera::main();
        for (const ScriptedTap& tap : taps) {
            if (!camera || (tap.frame != frame_ && tap.frame + 1 != frame_)) continue;
            const engine::Vector3 s = camera->WorldToScreenPoint(tap.world);
            engine::InputEvent e;
            e.phase = tap.frame == frame_ ? engine::PointerPhase::Down : engine::PointerPhase::Up;
            e.screen = {s.x, s.y};
            gameObject().engine().QueueInput(e);
        }
    }

private:
    int frame_ = 0;
};

// "X,Y@FRAME", or none.
std::optional<ScriptedTap> ReadTap(const char* text) {
    ScriptedTap tap;
    char tail = 0;
    if (std::sscanf(text, "%f,%f@%d%c", &tap.world.x, &tap.world.y, &tap.frame, &tail) != 3 ||
        tap.frame < 1)
        return std::nullopt;
    return tap;
}

using SceneSetUp = std::function<void(engine::Engine&)>;

int RunWindow(int width, int height, const std::string& renderer, SceneSetUp scene,
              std::optional<double> seconds) {
    engine::SdlBackendOptions options;
    options.width = width;
    options.height = height;
    options.renderDriver = renderer;
    std::string error;
    std::unique_ptr<engine::SdlBackend> backend = engine::SdlBackend::Create(options, &error);
    if (!backend) {
        std::fprintf(stderr, "boltwood: cannot open the game window: %s\n", error.c_str());
        return 1;
    }
    engine::EngineOptions engineOptions;
    engineOptions.backend = backend.get();
    engine::Engine game(engineOptions);
    scene(game);
    if (seconds) game.CreateObject("Quit Timer").AddComponent<QuitAfter>().seconds = *seconds;
    backend->Run(game);
    return 0;
}

int RunScreenshot(const engine::ScreenshotOptions& options, SceneSetUp scene) {
    std::string error;
    if (!engine::RenderScreenshot(options, scene, &error)) {
        std::fprintf(stderr, "boltwood: no screenshot: %s\n", error.c_str());
        return 1;
    }
    std::printf("Wrote %s (%d x %d, after %d frames)\n", options.path.c_str(), options.width,
                options.height, options.frames);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The log viewer holds what was logged before a tester opens it.
    LogReporter::Install();
    std::optional<std::string> dataDir;
    std::optional<double> seconds;
    bool headless = false;
    engine::ScreenshotOptions shot;
    shot.frames = 60;
    bool screenshot = false;
    int width = 540, height = 960;
    std::string renderer;
    SceneSetUp scene = StartGame;
    bool offline = false;
    std::vector<ScriptedTap> taps;
    std::vector<ScriptedScreen> opened;
    auto fail = [](const std::string& message) {
        std::fprintf(stderr, "boltwood: %s\n", message.c_str());
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--offline") {
            offline = true;
        } else if (arg == "--setting" && hasValue) {
            ++i; // read by Settings::OverridesFromArgs
        } else if (arg.starts_with("--setting=")) {
        } else if (arg == "--data-dir" && hasValue) {
            dataDir = argv[++i];
        } else if (arg == "--seconds" && hasValue) {
            char* end = nullptr;
            const double s = std::strtod(argv[++i], &end);
            if (!end || *end || !(s > 0) || s > 3600)
                return fail("--seconds wants a number of seconds up to 3600");
            seconds = s;
        } else if (arg == "--screenshot" && hasValue) {
            screenshot = true;
            shot.path = argv[++i];
            if (shot.path.empty()) return fail("--screenshot wants a file name");
        } else if (arg == "--open" && hasValue) {
            std::optional<ScriptedScreen> screen = ReadScriptedScreen(argv[++i]);
            if (!screen)
                return fail(std::string("--open wants SCREEN@FRAME, a frame from 1 and one of: ") +
                            ScriptedScreenNames());
            opened.push_back(*screen);
        } else if (arg == "--tap" && hasValue) {
            std::optional<ScriptedTap> tap = ReadTap(argv[++i]);
            if (!tap) return fail("--tap wants X,Y@FRAME, a world point and a frame from 1");
            taps.push_back(*tap);
        } else if (arg == "--frames" && hasValue) {
            auto n = ReadInt(argv[++i], 1, 1000000);
            if (!n) return fail("--frames wants a whole number from 1 to 1000000");
            shot.frames = *n;
        } else if (arg == "--scene" && hasValue) {
            const std::string_view name = argv[++i];
            if (name == "boot")
                scene = StartGame;
            else if (name == "game")
                scene = StartGameScene;
            else if (name == "showcase")
                scene = SetUpShowcase;
            else if (name == "demo")
                scene = SetUpDemoScene;
            else
                return fail("--scene wants boot, game, showcase or demo");
        } else if (arg == "--renderer" && hasValue) {
            renderer = argv[++i];
        } else if ((arg == "--width" || arg == "--height") && hasValue) {
            auto n = ReadInt(argv[++i], 16, 8192);
            if (!n)
                return fail(std::string(arg) + " wants a whole number of pixels from 16 to 8192");
            (arg == "--width" ? width : height) = *n;
        } else {
            std::fprintf(stderr, "boltwood: unknown argument '%s'\n", argv[i]);
            Usage();
            return 2;
        }
    }
    if (headless && screenshot) return fail("--headless and --screenshot do not go together");
    // Without its assets the game would draw an empty window and exit as if all went well.
    if (!engine::Assets::Found()) {
        std::fprintf(stderr, "boltwood: %s\n", engine::Assets::NotFoundReport().c_str());
        return 2;
    }

    const std::string dir = engine::DataFolder::Resolve(dataDir);
    if (engine::DataFolder::Ensure(dir)) {
        engine::Log::AddSink(std::make_shared<engine::FileSink>(dir + "/boltwood.log"));
        engine::PlayerPrefs::Use(std::make_shared<engine::Preferences>(dir + "/prefs.json"));
        RArereruza::StorageDataBase::SetDataFolder(dir);
    } else {
        engine::Debug::LogWarning("The data folder '{}' cannot be created; nothing will be kept",
                                  dir);
    }

    engine::Settings::Use(std::make_shared<const engine::Settings>(
        engine::Settings::Load(engine::Assets::Path("config/settings.json"), dir + "/settings.json",
                               engine::Settings::OverridesFromArgs(argc, argv))));

    if (offline) {
        auto network = std::make_shared<platform::DesktopReachability>();
        network->SetOffline(true);
        platform::Reachability::Use(network);
    }

    int status = 0;
    if (headless) {
        status = RunHeadlessDemo(seconds.value_or(4), stdout);
    } else if (screenshot) {
        shot.width = width;
        shot.height = height;
        if (!taps.empty() || !opened.empty()) {
            scene = [base = scene, taps, opened](engine::Engine& e) {
                base(e);
                engine::SceneObject& holder = e.CreateObject("Scripted Taps");
                e.DontDestroyOnLoad(holder); // the game loads its scene after this set-up
                holder.AddComponent<ScriptedTaps>().taps = taps;
                holder.AddComponent<ScriptedScreens>().screens = opened;
            };
        }
        status = RunScreenshot(shot, scene);
    } else {
        status = RunWindow(width, height, renderer, scene, seconds);
    }
    engine::PlayerPrefs::Save();
    return status;
}
