/*
 * Turns argv into an AppOptions, or into an exit status when the run should end at once. Most
 * options are bound straight to the struct; the scene, taps, screens and store failure arrive as
 * text in locals and are converted once parsing has succeeded. The tap and screen checks call the
 * same readers as that conversion, so text that parsed can be read again without a test. The steps
 * after parsing are ordered: --level overrides the scene, and the shortcut flags add their
 * settings behind those given with --setting.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>

namespace {

// "X,Y@FRAME" with a frame from 1, or none.
std::optional<ScriptedTap> ReadTap(const std::string& text) {
    ScriptedTap tap;
    char tail = 0;
    // The extra %c catches leftovers: "1.5,-2@30" fills three fields and passes, "1.5,-2@30x"
    // fills four and is refused, and "1.5,-2" fills only two. Comparing with 3 therefore rejects
    // both missing and trailing text.
    if (std::sscanf(text.c_str(), "%f,%f@%d%c", &tap.world.x, &tap.world.y, &tap.frame, &tail) !=
            3 ||
        tap.frame < 1)
        return std::nullopt;
    return tap;
}

// Wraps a yes-or-no test as a CLI11 check, where an empty result means the text is accepted and
// anything else is the error message. Both values are captured by copy because the validators
// outlive this call. `valid` is a plain function pointer, so only lambdas without captures fit.
CLI::Validator Reads(bool (*valid)(const std::string&), const std::string& what) {
    return CLI::Validator(
        [valid, what](std::string& text) { return valid(text) ? std::string() : what; }, "");
}

const CLI::Validator kTap = Reads([](const std::string& t) { return ReadTap(t).has_value(); },
                                  "wants X,Y@FRAME, a world point and a frame from 1");

const CLI::Validator kScreen =
    Reads([](const std::string& t) { return ReadScriptedScreen(t).has_value(); },
          std::string("wants SCREEN@FRAME, a frame from 1 and one of: ") + ScriptedScreenNames());

const CLI::Validator kSeconds = Reads(
    [](const std::string& t) {
        char* end = nullptr;
        const double s = std::strtod(t.c_str(), &end);
        // Something must have been read and nothing may follow it, so "4s" is refused while "1e3"
        // gives 1000. The range test also turns away "nan", which is not above 0, and "inf", which
        // is over the limit.
        return end != t.c_str() && *end == '\0' && s > 0 && s <= 3600;
    },
    "wants a number of seconds above 0, up to 3600");

const std::map<std::string, StartScene>& Scenes() {
    static const std::map<std::string, StartScene> scenes = {
        {"boot", StartScene::Boot},         {"game", StartScene::Game},
        {"showcase", StartScene::Showcase}, {"demo", StartScene::Demo},
        {"editor", StartScene::Editor},     {"testbench", StartScene::TestBench}};
    return scenes;
}

std::vector<std::string> SceneNames() {
    // Listed by hand to keep the order of the help text, since the map would sort the names. A
    // name added here needs an entry in Scenes() as well, or the lookup after parsing throws.
    return {"boot", "game", "showcase", "demo", "editor", "testbench"};
}

// The options of every mode, bound to `o`.
void AddOptions(CLI::App& app, AppOptions& o, std::string& scene, std::vector<std::string>& taps,
                std::vector<std::string>& screens, std::string& storeFail) {
    app.add_option("--scene", scene,
                   "Where the run starts: boot (the splash, the loading screen, then the menu or, "
                   "for a new player, play), game (straight into play for the stored stage), "
                   "showcase (every piece and the HUD), demo (the headless demo's planks), editor "
                   "(the level editor) or testbench (the level document test bench)")
        ->check(CLI::IsMember(SceneNames()))
        ->type_name("NAME")
        ->capture_default_str();
    app.add_option("--width", o.width, "Window or picture width in pixels")
        ->check(CLI::Range(16, 8192))
        ->capture_default_str();
    app.add_option("--height", o.height, "Window or picture height in pixels")
        ->check(CLI::Range(16, 8192))
        ->capture_default_str();
    app.add_option("--renderer", o.renderer,
                   "raster (the software renderer) or an SDL render driver such as opengl "
                   "(default: the GPU, falling back to raster)")
        ->type_name("NAME");
    // A missing file is refused while parsing, before any scene is chosen.
    app.add_option("--level", o.level,
                   "Opens a level document (any path, plain or enciphered with the level "
                   "password) straight into play on the test bench")
        ->check(CLI::ExistingFile)
        ->type_name("FILE");
    app.add_option("--levels-dir", o.levelsDir,
                   "Where the test bench's LOAD looks documents up by name")
        ->type_name("DIR")
        ->capture_default_str();
    app.add_flag("--offline", o.offline, "The device reports no internet connection");
    // Bound to an optional, so leaving the option out stays distinct from any number given.
    app.add_option("--seconds", o.seconds,
                   "Ends the run after S seconds whatever scenes load: closes the window, or "
                   "how long the headless demo runs (default 4)")
        ->check(kSeconds)
        ->type_name("S");
    app.add_option("--data-dir", o.dataDir,
                   "Where preferences, settings and the log live (default: $BOLTWOOD_DATA_DIR, "
                   "else $XDG_DATA_HOME/boltwood, else ~/.local/share/boltwood)")
        ->type_name("DIR");
    // One value per use, so that what follows stays an option.
    app.add_option("--setting", o.settings,
                   "Overrides one setting over assets/config/settings.json and the data "
                   "folder's settings.json; repeatable")
        ->allow_extra_args(false)
        ->type_name("KEY=VALUE");
    // Goes to a local string rather than into the settings, because it becomes a "key=value" entry
    // only after all --setting values are in.
    app.add_option("--store-fail", storeFail,
                   "Every purchase in the test store fails with REASON (the setting "
                   "store.failReason)")
        ->check(CLI::IsMember(
            {"UserCancelled", "NetworkUnavailable", "DuplicateTransaction", "ProductUnavailable"}))
        ->type_name("REASON");
    app.add_flag("--verbose", o.verbose,
                 "Also shows the log's info lines on stderr (the log file always has them)");
    app.add_flag("--ads-no-fill", o.adsNoFill,
                 "The desktop advert network has no advert to show (the setting ads.noFill)");

    CLI::Option* headless = app.add_flag("--headless", o.headless,
                                         "Runs the headless engine demo and prints what happened");
    CLI::Option* screenshot =
        app.add_option("--screenshot", o.screenshot,
                       "Runs the frames offscreen (no display needed) at a fixed 1/60 s and "
                       "writes the last as a PNG of the window size")
            ->type_name("FILE")
            ->check(CLI::Validator(
                [](std::string& t) { return t.empty() ? "wants a file name" : ""; }, ""));
    // The two run modes cannot be combined; giving both is a parse error and ends with status 2.
    headless->excludes(screenshot);
    app.add_option("--frames", o.frames, "With --screenshot: frames before the picture")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--tap", taps,
                   "With --screenshot: a tap at world point (X, Y) on that frame, to show a "
                   "picked-up bolt or a move; repeatable")
        ->allow_extra_args(false)
        ->check(kTap)
        ->type_name("X,Y@FRAME");
    app.add_option("--open", screens,
                   std::string("With --screenshot: opens a screen on that frame (") +
                       ScriptedScreenNames() + "); repeatable")
        ->allow_extra_args(false)
        ->check(kScreen)
        ->type_name("SCREEN@FRAME");
}

} // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv, std::ostream& out,
                            std::ostream& err) {
    CLI::App app{"Boltwood: planks pinned to a board by screws. With no mode it opens the game "
                 "window (F11 fullscreen, F1 developer panels)."};
    app.footer("Examples:\n"
               "  boltwood --scene game --offline\n"
               "  boltwood --level my_level.drawio\n"
               "  boltwood --scene testbench --levels-dir assets/levels\n"
               "  boltwood --scene game --screenshot pause.png --frames 200 --open pause@150\n"
               "  boltwood --setting sdk.eventLogHost=http://127.0.0.1:8787 --verbose");
    CommandLine line;
    // Set before AddOptions, because capture_default_str copies the current value into the help as
    // the default.
    std::string scene = "boot";
    std::vector<std::string> taps, screens;
    std::string storeFail;
    AddOptions(app, line.options, scene, taps, screens, storeFail);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help through the same exception as real errors. exit() prints the help
        // to `out` or the message to `err`, and returns 0 for help or a code such as 105 for a
        // failed check; every code other than 0 becomes 2.
        const int status = app.exit(e, out, err);
        line.exitStatus = status == 0 ? 0 : 2;
        // The options are only partly filled here: the scene, taps and screens have not been
        // converted. Callers must look at exitStatus before using them.
        return line;
    }
    // The IsMember check has already limited the name, so the lookup finds it.
    line.options.scene = Scenes().at(scene);
    // Wins even over an explicit choice: "--scene game --level my_level.drawio" starts on the test
    // bench.
    if (line.options.level) line.options.scene = StartScene::TestBench;
    // Overrides are kept in order, so this entry comes after any store.failReason given with
    // --setting.
    if (!storeFail.empty()) line.options.settings.push_back("store.failReason=" + storeFail);
    if (line.options.adsNoFill) line.options.settings.emplace_back("ads.noFill=true");
    // Dereferenced without a test because kTap accepted each text through the same ReadTap.
    for (const std::string& tap : taps)
        line.options.taps.push_back(*ReadTap(tap));
    for (const std::string& screen : screens)
        line.options.opened.push_back(*ReadScriptedScreen(screen));
    return line;
}

engine::LogLevel ConsoleLevel(const AppOptions& options) {
    return options.verbose ? engine::LogLevel::Log : engine::LogLevel::Warning;
}
