// leveltool: enciphers and deciphers level documents, checks them with the game's own builder and
// renders a picture of the built level, for designers and for the build.

#include "LevelCheck.h"
#include "LevelFile.h"
#include "LevelPreview.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "framework/Encryption.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace leveltool;

// One object serves all the commands: encipher, decipher and render fill `input`, validate fills
// `inputs`. Sharing works because a run has a single command.
struct Options {
    std::string assets;
    std::vector<std::string> settings;
    // Optional, so that leaving out --password differs from giving an empty one.
    std::optional<std::string> password;
    bool verbose = false;
    std::string input;
    std::vector<std::string> inputs;
    std::string output;
    PreviewOptions preview;
};

// Returns the exit status, so a command can report and leave in one statement. Standard error
// keeps the message out of a document being written to standard output.
int Fail(const std::string& file, const std::string& why) {
    std::cerr << "leveltool: " << file << ": " << why << '\n';
    return 1;
}

// The settings the game would read, so that the level password is the game's.
void UseSettings(const Options& options) {
    // Comes before the Path call, which looks the settings file up under this root.
    if (!options.assets.empty()) engine::Assets::SetRoot(options.assets);
    const std::string file = engine::Assets::Path("config/settings.json");
    engine::ScopedLogCapture log;
    auto settings =
        std::make_shared<engine::Settings>(engine::Settings::Load(file, "", options.settings));
    engine::Settings::Use(settings);
    // Without the settings the built-in password is used, which may not be the game's.
    for (const engine::LogEntry& line : log->entries())
        if (line.level == engine::LogLevel::Error && !options.verbose)
            std::cerr << "leveltool: " << line.text << '\n';
    // The overload with an error code does not throw; a path that cannot be examined counts as
    // absent. With --password the warning would be beside the point, so it is left out.
    std::error_code ec;
    if (!options.password && !std::filesystem::exists(file, ec))
        std::cerr << "leveltool: warning: no " << file
                  << "; the built-in level password is used (see --assets)\n";
}

void Print(const std::string& file, const LevelReport& report) {
    for (const LevelIssue& issue : report.problems)
        std::cout << FormatIssue(file, issue) << '\n';
    for (const std::string& warning : report.warnings)
        std::cout << file << ": warning: " << warning << '\n';
    // Warnings do not stop a level from being ok, so a summary can follow them. A level with
    // problems gets no summary line.
    if (report.ok()) std::cout << FormatSummary(file, report) << '\n';
}

int Encipher(const Options& options) {
    std::string error;
    auto text = ReadFile(options.input, error);
    if (!text) return Fail(options.input, error);
    // Enciphering twice would give a file that deciphers to more enciphered text instead of a
    // document.
    if (KindOf(*text) != LevelFileKind::Plain)
        return Fail(options.input, "is not a draw.io document (it does not begin with \"<\"); is "
                                   "it enciphered already?");
    // The text is enciphered just as it was read, with any byte-order mark still in front.
    const std::string sealed =
        RArereruza::Utils::Encryption::Encrypt(*text, LevelPassword(options.password));
    if (!WriteOutput(options.output, sealed, error)) return Fail(options.output, error);
    return 0;
}

int Decipher(const Options& options) {
    std::string error;
    auto text = ReadFile(options.input, error);
    if (!text) return Fail(options.input, error);
    if (KindOf(*text) == LevelFileKind::Plain)
        return Fail(options.input, "is a plain document already");
    // The qualifier is needed: inside this function the plain name finds the command itself, which
    // hides the library function.
    auto plain = leveltool::Decipher(*text, LevelPassword(options.password), error);
    if (!plain) return Fail(options.input, error);
    if (!WriteOutput(options.output, *plain, error)) return Fail(options.output, error);
    return 0;
}

// Goes through every file even after failures, so one run lists all the problems. With three
// files, one missing and one having two problems, `failed` ends at 2, since it counts files and
// not problems, and the status is 1.
int Validate(const Options& options) {
    const std::string password = LevelPassword(options.password);
    int failed = 0;
    for (const std::string& file : options.inputs) {
        std::string error;
        auto text = ReadFile(file, error);
        std::optional<std::string> plain;
        if (text) plain = PlainDocument(*text, password, error);
        // `error` holds the reason of whichever step failed, reading or deciphering, as the second
        // runs only after the first succeeded.
        if (!plain) {
            std::cout << file << ": " << error << '\n';
            ++failed;
            continue;
        }
        // Each call builds on an engine of its own, so pieces of one level never meet those of the
        // next.
        const LevelReport report = CheckLevel(*plain);
        Print(file, report);
        if (!report.ok()) ++failed;
    }
    // The tally goes to standard error, leaving only the per-file lines on standard output.
    std::cerr << "leveltool: " << options.inputs.size()
              << (options.inputs.size() == 1 ? " level" : " levels") << " checked, " << failed
              << " with problems\n";
    return failed ? 1 : 0;
}

int Render(const Options& options) {
    std::string error;
    auto text = ReadFile(options.input, error);
    if (!text) return Fail(options.input, error);
    auto plain = PlainDocument(*text, LevelPassword(options.password), error);
    if (!plain) return Fail(options.input, error);
    // A copy, because the options are const and the picture's path arrives in `output`, shared
    // with the other commands.
    PreviewOptions preview = options.preview;
    preview.path = options.output;
    LevelReport report;
    if (!RenderPreview(*plain, preview, report, error)) {
        // The level may have been built before drawing or writing failed, so its problems are
        // still listed ahead of the failure.
        for (const LevelIssue& issue : report.problems)
            std::cout << FormatIssue(options.input, issue) << '\n';
        return Fail(options.output, error);
    }
    Print(options.input, report);
    std::cout << "Wrote " << options.output << " (" << preview.width << " x " << preview.height
              << ")\n";
    // A level with problems still leaves a picture behind, but the status is 1, so a build script
    // notices.
    return report.ok() ? 0 : 1;
}

// Options every command takes.
void AddCommonOptions(CLI::App& command, Options& options) {
    command
        .add_option("--password", options.password,
                    "Level password instead of the setting levels.password (never printed)")
        ->type_name("TEXT");
    command
        .add_option("--assets", options.assets,
                    "The game's assets folder (default: found beside the program or above it)")
        ->check(CLI::ExistingDirectory);
    // One value per use, so that the files after it stay files.
    command
        .add_option("--setting", options.settings,
                    "Overrides one setting, KEY=VALUE, as the game's --setting does; repeatable")
        ->allow_extra_args(false)
        ->type_name("KEY=VALUE");
    command.add_flag("--verbose", options.verbose, "Also show the engine's log lines on stderr");
}

} // namespace

// Declares the commands, parses, applies the log and settings options, then runs the chosen
// command. The status is 0 for success, 1 when a command fails or a level has problems, and 2 for
// a wrong command line.
int main(int argc, char** argv) {
    CLI::App app{"Level documents for Boltwood: encipher and decipher them as the game ships "
                 "them, check them with the game's own builder, and render a picture of a built "
                 "level. Plain draw.io files (compressed pages and several pages included) and "
                 "enciphered .txt files are told apart by their content."};
    // Exactly one command must be given; the last return of this function relies on it.
    app.require_subcommand(1);
    app.footer("Examples:\n"
               "  leveltool validate assets/levels/*.drawio\n"
               "  leveltool render assets/levels/3_1.drawio -o /tmp/3_1.png\n"
               "  leveltool encipher assets/levels/3_1.drawio -o build/dev/content/levels/3_1.txt\n"
               "  leveltool decipher build/dev/content/levels/3_1.txt -o /tmp/3_1.drawio\n"
               "Run 'leveltool COMMAND --help' for a command's options.");
    // The parser keeps references to these fields and writes into them during the parse, so the
    // object has to outlive it.
    Options options;

    CLI::App* encipher =
        app.add_subcommand("encipher", "Enciphers a plain draw.io document with the level "
                                       "password, as the build does for the game");
    encipher->add_option("IN", options.input, "Plain draw.io document")
        ->required()
        ->check(CLI::ExistingFile);
    encipher->add_option("-o,--output", options.output,
                         "Where the enciphered text goes (default: standard output)");
    encipher->footer("Example:\n"
                     "  leveltool encipher assets/levels/1_1.drawio -o /tmp/1_1.txt");

    CLI::App* decipher = app.add_subcommand(
        "decipher", "Deciphers a shipped level back into the draw.io document it was made from");
    decipher->add_option("IN", options.input, "Enciphered level text")
        ->required()
        ->check(CLI::ExistingFile);
    decipher->add_option("-o,--output", options.output,
                         "Where the document goes (default: standard output)");
    decipher->footer("Examples:\n"
                     "  leveltool decipher build/dev/content/levels/1_1.txt -o /tmp/1_1.drawio\n"
                     "  leveltool decipher old.txt --password 'an older password' | less");

    CLI::App* validate = app.add_subcommand(
        "validate", "Builds each level headless with the game's own reader and piece table and "
                    "lists every problem as FILE: cell \"ID\" shape \"SHAPE\": REASON; exits 1 "
                    "when any level has one");
    // No existence check here, unlike the other commands: a missing file becomes one failed line
    // in Validate instead of ending the run before any level is checked.
    validate->add_option("FILE", options.inputs, "Plain or enciphered level files")->required();
    validate->footer("Examples:\n"
                     "  leveltool validate assets/levels/*.drawio\n"
                     "  leveltool validate build/dev/content/levels/*.txt");

    CLI::App* render = app.add_subcommand(
        "render", "Writes a PNG picture of the built level: the board with its planks, bolts, "
                  "holes and items as the game draws them, before anything moves");
    render->add_option("FILE", options.input, "Plain or enciphered level file")
        ->required()
        ->check(CLI::ExistingFile);
    // Required, since a picture has no standard output default as the text commands do.
    render->add_option("-o,--output", options.output, "PNG file to write")->required();
    // The help shows the value the field holds at this moment, 1080, so the default lives only in
    // PreviewOptions.
    render->add_option("--width", options.preview.width, "Picture width in pixels")
        ->check(CLI::Range(16, 8192))
        ->capture_default_str();
    render->add_option("--height", options.preview.height, "Picture height in pixels")
        ->check(CLI::Range(16, 8192))
        ->capture_default_str();
    render->footer("Examples:\n"
                   "  leveltool render assets/levels/3_2.drawio -o /tmp/3_2.png\n"
                   "  leveltool render assets/levels/3_2.drawio -o /tmp/small.png --width 540 "
                   "--height 960");

    // These are added to each command and not to `app`, so they are written after the command's
    // name.
    for (CLI::App* command : {encipher, decipher, validate, render})
        AddCommonOptions(*command, options);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help arrives as an exception too, with status 0. Every other parse error
        // becomes 2, which keeps it apart from the 1 of a failed level.
        const int status = app.exit(e);
        return status == 0 ? 0 : 2;
    }

    engine::Log::SetStderr(options.verbose);
    // Must run before any command, because the level password may come from these settings.
    UseSettings(options);
    if (encipher->parsed()) return Encipher(options);
    if (decipher->parsed()) return Decipher(options);
    if (validate->parsed()) return Validate(options);
    // Reached only for render, as the other three commands have returned by now.
    return Render(options);
}
