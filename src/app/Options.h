#pragma once
// The program's command line: what `boltwood` runs and with what, read once from argv.

#include "app/ScreenshotScript.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// The scene a run starts from.
enum class StartScene { Boot, Game, Showcase, Demo, Editor, TestBench };

// A tap at a world point on a frame of a screenshot run.
struct ScriptedTap {
    engine::Vector2 world;
    int frame = 0;
};

struct AppOptions {
    StartScene scene = StartScene::Boot;
    int width = 540;
    int height = 960;
    std::string renderer;
    bool offline = false;
    // Ends the run after this many seconds, whatever scenes load.
    std::optional<double> seconds;
    std::optional<std::string> dataDir;
    // "key=value" overrides over the settings files, in order.
    std::vector<std::string> settings;
    // Shows the engine's info lines on stderr too, not only warnings and errors.
    bool verbose = false;
    // The desktop advert network never fills: "ads.noFill=true" after the other overrides.
    bool adsNoFill = false;

    // A level document (any path, plain or enciphered) opened straight into the test bench.
    std::optional<std::string> level;
    // Where the test bench looks documents up by name.
    std::string levelsDir = "_levels/";

    bool headless = false;
    // A screenshot run: the PNG to write after `frames` offscreen frames.
    std::optional<std::string> screenshot;
    int frames = 60;
    std::vector<ScriptedTap> taps;
    std::vector<ScriptedScreen> opened;
};

// Either the options to run with, or the status to exit with at once (0 after --help, 2 for a
// command line that does not read, with CLI11's message on `err`).
struct CommandLine {
    AppOptions options;
    std::optional<int> exitStatus;
};

CommandLine ReadCommandLine(int argc, const char* const* argv, std::ostream& out,
                            std::ostream& err);

// The lowest level the console shows: everything with --verbose, else warnings and errors.
engine::LogLevel ConsoleLevel(const AppOptions& options);
