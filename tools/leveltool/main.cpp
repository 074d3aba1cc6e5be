// leveltool: enciphers and deciphers level documents, checks them with the game's own builder and
// renders a picture of the built level, for designers and for the build.

#include "DifficultyCurve.h"
#include "LevelCheck.h"
#include "LevelFile.h"
#include "LevelPreview.h"
#include "LevelSolver.h"
#include "Workers.h"

#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "framework/Encryption.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace leveltool;

// One set of values serves all the commands: encipher, decipher, render and curve share input,
// while validate and solve share inputs. This works because main accepts a single command per
// call, so two commands cannot fill the same field.
struct Options {
    std::string assets;
    std::vector<std::string> settings;
    // Left unset unless --password is given; the level password then comes from the settings.
    std::optional<std::string> password;
    bool verbose = false;
    std::string input;
    std::vector<std::string> inputs;
    std::string output;
    PreviewOptions preview;
    SolveOptions solve;
    // 0 stands for "not given", and Solve then uses the number of cores. The option's range starts
    // at 1, so a user cannot enter 0.
    int jobs = 0;
    std::string outDir;
    std::string summary;
    bool dryRun = false;
    // Set in the copies that Solve starts: they print JSON for the parent instead of report lines
    // and write no moves files.
    bool worker = false;
    std::string results;
    CurveOptions curve;
};

// Writes to standard error because standard output may be carrying a document or a worker's JSON.
// Returns 1 so that a command can end with "return Fail(...)".
int Fail(const std::string& file, const std::string& why) {
    std::cerr << "leveltool: " << file << ": " << why << '\n';
    return 1;
}

// The settings the game would read, so that the level password is the game's.
void UseSettings(const Options& options) {
    // Has to come before Assets::Path below, which looks up the settings file under this root.
    if (!options.assets.empty()) engine::Assets::SetRoot(options.assets);
    const std::string file = engine::Assets::Path("config/settings.json");
    // Collects what Load logs, so that errors in the settings reach the user even when the
    // engine's log is not shown. With --verbose the loop below prints nothing, since the log lines
    // are on stderr already.
    engine::ScopedLogCapture log;
    auto settings =
        std::make_shared<engine::Settings>(engine::Settings::Load(file, "", options.settings));
    engine::Settings::Use(settings);
    // Without the settings the built-in password is used, which may not be the game's.
    for (const engine::LogEntry& line : log->entries())
        if (line.level == engine::LogLevel::Error && !options.verbose)
            std::cerr << "leveltool: " << line.text << '\n';
    std::error_code ec;
    // With --password the setting does not matter, so a missing file is not worth a warning.
    // Passing ec makes a failed lookup count as "not there" instead of throwing.
    if (!options.password && !std::filesystem::exists(file, ec))
        std::cerr << "leveltool: warning: no " << file
                  << "; the built-in level password is used (see --assets)\n";
}

// Findings are the command's result, so they go to standard output; the summary line follows only
// for a level that is ok.
void Print(const std::string& file, const LevelReport& report) {
    for (const LevelIssue& issue : report.problems)
        std::cout << FormatIssue(file, issue) << '\n';
    for (const std::string& warning : report.warnings)
        std::cout << file << ": warning: " << warning << '\n';
    if (report.ok()) std::cout << FormatSummary(file, report) << '\n';
}

int Encipher(const Options& options) {
    std::string error;
    auto text = ReadFile(options.input, error);
    if (!text) return Fail(options.input, error);
    // Refuses text that is not a plain document, so running the command twice on its own output
    // cannot wrap a level in a second layer.
    if (KindOf(*text) != LevelFileKind::Plain)
        return Fail(options.input, "is not a draw.io document (it does not begin with \"<\"); is "
                                   "it enciphered already?");
    const std::string sealed =
        RArereruza::Utils::Encryption::Encrypt(*text, LevelPassword(options.password));
    if (!WriteOutput(options.output, sealed, error)) return Fail(options.output, error);
    return 0;
}

int Decipher(const Options& options) {
    std::string error;
    auto text = ReadFile(options.input, error);
    if (!text) return Fail(options.input, error);
    // A plain document is refused rather than copied through, which tells the user that the wrong
    // file was named.
    if (KindOf(*text) == LevelFileKind::Plain)
        return Fail(options.input, "is a plain document already");
    // The qualifier is needed: inside this function the bare name finds the command itself, which
    // hides the one in leveltool.
    auto plain = leveltool::Decipher(*text, LevelPassword(options.password), error);
    if (!plain) return Fail(options.input, error);
    if (!WriteOutput(options.output, *plain, error)) return Fail(options.output, error);
    return 0;
}

// Where a stage's moves file goes: beside the document, or in `dir`.
std::string MovesPath(const std::string& dir, const std::string& file) {
    std::filesystem::path path(file);
    // The suffixes are tried once each, in the order listed: "levels/3_1.drawio" becomes "3_1" and
    // then "levels/3_1.moves.json". A name with some other extension keeps it. StageOf strips the
    // same suffixes, so change both together.
    std::string stem = path.filename().string();
    for (const char* suffix : {".drawio", ".txt", ".xml"})
        if (stem.ends_with(suffix)) stem.resize(stem.size() - std::string_view(suffix).size());
    // A bare file name has an empty parent path, so its moves file lands in the current folder.
    const std::filesystem::path folder =
        dir.empty() ? path.parent_path() : std::filesystem::path(dir);
    return (folder / (stem + ".moves.json")).string();
}

// The problems of the moves file beside a stage, when it has one: a file that does not parse, a
// step that is not legal when played, a list that does not win.
std::vector<std::string> CheckMovesFile(const std::string& file, const std::string& document) {
    const std::string path = MovesPath({}, file);
    std::error_code ec;
    // Having no moves file is not a problem: such a stage is checked by building it alone.
    if (!std::filesystem::exists(path, ec)) return {};
    std::string error;
    auto text = ReadFile(path, error);
    if (!text) return {path + ": " + error};
    auto moves = ParseLevelMoves(*text);
    if (!moves) return {path + ": " + moves.problem().Text()};
    // Uses the default of 20 s for the last planks to leave. The solve command has no option for
    // this value and so works with the same one; if one is added, lists found with a longer wait
    // could fail here.
    std::vector<std::string> problems = CheckMoves(document, *moves, SolveOptions{}.finishSeconds);
    for (std::string& line : problems)
        line = path + ": " + line;
    return problems;
}

// Checks all the files even after one fails, and returns 1 if at least one had a problem. A file
// that cannot be read or deciphered counts as failed as well.
int Validate(const Options& options) {
    const std::string password = LevelPassword(options.password);
    int failed = 0;
    for (const std::string& file : options.inputs) {
        std::string error;
        auto text = ReadFile(file, error);
        // Stays empty if either reading or deciphering fails, and error then holds the reason from
        // whichever step it was. One test below covers both.
        std::optional<std::string> plain;
        if (text) plain = PlainDocument(*text, password, error);
        if (!plain) {
            std::cout << file << ": " << error << '\n';
            ++failed;
            continue;
        }
        LevelReport report = CheckLevel(*plain);
        // A stage that builds is played with its moves file.
        if (report.ok())
            for (std::string& line : CheckMovesFile(file, *plain))
                report.problems.push_back({{}, {}, std::move(line)});
        Print(file, report);
        // Asked a second time because the moves file may have added problems to a report that was
        // ok above.
        if (!report.ok()) ++failed;
    }
    // The totals go to standard error, so standard output holds just the lines about the levels
    // and can be piped or compared.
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
    // The options are const here, so the output path is filled in on a copy.
    PreviewOptions preview = options.preview;
    preview.path = options.output;
    LevelReport report;
    // When no picture can be made, the problems in the report are printed first, as they may
    // explain the failure, and then the error itself.
    if (!RenderPreview(*plain, preview, report, error)) {
        for (const LevelIssue& issue : report.problems)
            std::cout << FormatIssue(options.input, issue) << '\n';
        return Fail(options.output, error);
    }
    Print(options.input, report);
    std::cout << "Wrote " << options.output << " (" << preview.width << " x " << preview.height
              << ")\n";
    // A picture can be written for a level that has problems; the exit code still reports them, so
    // a build script should not take the PNG's existence as success.
    return report.ok() ? 0 : 1;
}

// One stage's search as the line a worker prints and its parent reads.
nlohmann::json ResultJson(const std::string& file, const SolveResult& result) {
    nlohmann::json moves = nlohmann::json::array();
    // LevelMovesToJson gives text, which is parsed again so that the moves nest as JSON rather
    // than as one quoted string. If that fails, the list stays an empty array.
    if (auto parsed = engine::ParseJson(LevelMovesToJson(result.moves))) moves = *parsed;
    // These keys are read in two other places: ResultFromJson takes a worker's line apart, and
    // Curve reads "file", "outcome", "decisions" and "states" from the summary. Rename a key in
    // all of them at once.
    return {{"file", file},
            {"outcome", std::string(OutcomeName(result.outcome))},
            {"moves", moves},
            {"decisions", DecisionCount(result.moves)},
            {"states", result.statesTried},
            {"firstMoves", result.firstMoves},
            {"winningFirstMoves", result.winningFirstMoves},
            {"boundHit", result.boundHit},
            {"playSeconds", result.playSeconds},
            {"realSeconds", result.realSeconds},
            {"error", result.error}};
}

// The worker's line back into a result; a broken one when the worker died or wrote nonsense.
SolveResult ResultFromJson(const std::string& text, int status) {
    // Starts out as Broken, so the early return below has to fill in nothing but the error.
    SolveResult result;
    auto json = engine::ParseJson(text, "worker");
    // A negative status is the mark of RunWorkers for a child that did not start or was ended by a
    // signal. With any other status the process exited by itself but printed no JSON object.
    if (!json || !json->is_object()) {
        result.error = status < 0 ? "the worker crashed" : "the worker gave no result";
        return result;
    }
    const nlohmann::json& j = *json;
    // A missing key or one of the wrong type gives an empty text here and 0 in number below, so an
    // incomplete line yields a partial result instead of an exception.
    auto text_of = [&](const char* key) {
        return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
    };
    auto number = [&](const char* key) {
        return j.contains(key) && j[key].is_number() ? j[key].get<double>() : 0.0;
    };
    // A name that matches none of the outcomes leaves the result Broken.
    const std::string outcome = text_of("outcome");
    for (auto o : {SolveResult::Outcome::Won, SolveResult::Outcome::Unwinnable,
                   SolveResult::Outcome::BoundHit, SolveResult::Outcome::Broken})
        if (OutcomeName(o) == outcome) result.outcome = o;
    // ParseLevelMoves takes text, so the nested list is written out again first, the reverse of
    // ResultJson. "decisions" is not read back, since it can be counted from the moves.
    if (j.contains("moves"))
        if (auto moves = ParseLevelMoves(engine::DumpJson(j["moves"]))) result.moves = *moves;
    // Counts pass through a double without loss: --max-states allows at most 10000000, far below
    // the 2^53 up to which doubles hold whole numbers exactly.
    result.statesTried = static_cast<int>(number("states"));
    result.firstMoves = static_cast<int>(number("firstMoves"));
    result.winningFirstMoves = static_cast<int>(number("winningFirstMoves"));
    // The type test must come before the value is used, because converting a JSON value that is
    // not a boolean throws.
    result.boundHit = j.contains("boundHit") && j["boundHit"].is_boolean() && j["boundHit"];
    result.playSeconds = number("playSeconds");
    result.realSeconds = number("realSeconds");
    result.error = text_of("error");
    return result;
}

// Turns a file that cannot be read or deciphered into a Broken result with the reason, so one bad
// file does not end a run over many stages. Runs in the worker when there are several jobs,
// otherwise in the calling process.
SolveResult SolveFile(const Options& options, const std::string& file) {
    std::string error;
    auto text = ReadFile(file, error);
    std::optional<std::string> plain;
    if (text) plain = PlainDocument(*text, LevelPassword(options.password), error);
    if (!plain) {
        SolveResult result;
        result.error = error;
        return result;
    }
    return SolveStage(*plain, options.solve);
}

// Only 1 takes the singular: 0 gives "0 moves", 1 gives "1 move".
std::string Plural(int n, std::string_view one, std::string_view many) {
    return fmt::format("{} {}", n, n == 1 ? one : many);
}

// The report line of one stage.
std::string Describe(const std::string& file, const SolveResult& r) {
    const std::string tried = Plural(r.statesTried, "state", "states") + " tried";
    const std::string first =
        fmt::format("{} of {} first moves lead to a win", r.winningFirstMoves, r.firstMoves);
    // Broken leaves the switch for the return at the end, the one line that shows the result's
    // error text.
    switch (r.outcome) {
        // A won stage can have hit the bound too. The note then warns that some first moves may be
        // unexplored, so the count of winning ones may be too low. Play time is rounded up: 11.2 s
        // is reported as 12.
        case SolveResult::Outcome::Won:
            return fmt::format("{}: won in {} ({} s of play), {}, {}{}, {:.1f} s", file,
                               Plural(DecisionCount(r.moves), "move", "moves"),
                               std::ceil(r.playSeconds), tried, first,
                               r.boundHit ? " (search bound hit)" : "", r.realSeconds);
        case SolveResult::Outcome::Unwinnable:
            return fmt::format("{}: cannot be won: every state reachable with the stage's named "
                               "bolts, holes and turbines was tried ({}, {}), {:.1f} s",
                               file, tried, first, r.realSeconds);
        case SolveResult::Outcome::BoundHit:
            return fmt::format("{}: no win found before the search bound ({}, {}); raise "
                               "--max-states or --max-seconds, {:.1f} s",
                               file, tried, first, r.realSeconds);
        case SolveResult::Outcome::Broken:
            break;
    }
    return fmt::format("{}: cannot be played: {}", file, r.error);
}

// The stage documents of a catalogue (levels/<name>.drawio beside its config/ folder), in play
// order; none with `error` when it is not a catalogue.
std::vector<std::string> CatalogueStages(const std::string& file, std::string& error) {
    // Callers must test error, not the list: a catalogue whose "levels" is empty gives no stages
    // and no error.
    auto text = ReadFile(file, error);
    if (!text) return {};
    auto json = engine::ParseJson(*text, file);
    if (!json || !json->is_object() || !json->contains("levels") || !(*json)["levels"].is_array()) {
        error = "is not a catalogue (no \"levels\" list)";
        return {};
    }
    // Goes up twice, from the file to its folder and from there to the folder above:
    // assets/config/level_catalogue.json leads to assets/levels.
    const std::filesystem::path levels =
        std::filesystem::path(file).parent_path().parent_path() / "levels";
    std::vector<std::string> stages;
    for (const nlohmann::json& level : (*json)["levels"])
        if (level.is_object() && level.contains("name") && level["name"].is_string())
            stages.push_back((levels / (level["name"].get<std::string>() + ".drawio")).string());
    return stages;
}

// Takes the options by value because the list of inputs is replaced by its expanded form. From
// then on the inputs, the runs and the results share one index, which is what ties a result to its
// file.
int Solve(Options options) {
    // A catalogue stands for its stages.
    std::vector<std::string> files;
    for (const std::string& input : options.inputs) {
        // The ending alone decides: a .json input is read as a catalogue, anything else is taken
        // as a level file.
        if (!input.ends_with(".json")) {
            files.push_back(input);
            continue;
        }
        std::string error;
        const std::vector<std::string> stages = CatalogueStages(input, error);
        if (!error.empty()) return Fail(input, error);
        files.insert(files.end(), stages.begin(), stages.end());
    }
    options.inputs = std::move(files);
    // Standard output must hold nothing but the JSON here, since the parent parses the whole of
    // it. The exit code is 0 even for a stage without a win, because the outcome travels inside
    // the JSON.
    if (options.worker) {
        for (const std::string& file : options.inputs)
            std::cout << engine::DumpJson(ResultJson(file, SolveFile(options, file))) << '\n';
        return 0;
    }
    // hardware_concurrency may return 0 when the number is not known; max turns that into one
    // core.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // No more jobs than stages: 8 cores and 3 stages give 3 jobs. A single stage gives 1 and an
    // empty list 0, and both take the branch without workers.
    const int jobs = std::min<int>(options.jobs > 0 ? options.jobs : cores,
                                   static_cast<int>(options.inputs.size()));
    std::vector<SolveResult> results(options.inputs.size());
    const std::string self = SelfPath();
    // Solves the stages one after another in this process when there is nothing to run side by
    // side, or when the program cannot find its own file to start copies of it.
    if (jobs <= 1 || self.empty()) {
        for (size_t i = 0; i < options.inputs.size(); ++i)
            results[i] = SolveFile(options, options.inputs[i]);
    } else {
        // The same options, one stage per worker.
        std::vector<WorkerRun> runs;
        for (const std::string& file : options.inputs) {
            WorkerRun run;
            // Passes on what affects the search and the reading of the level. The output folder,
            // the summary and the dry run stay with the parent, which writes the files. A new
            // search option has to be added here as well, or workers will use its default.
            // Formatting with "{}" gives the shortest text that reads back as the same number.
            run.arguments = {"solve",
                             "--worker",
                             file,
                             "--max-states",
                             std::to_string(options.solve.maxStates),
                             "--max-seconds",
                             fmt::format("{}", options.solve.maxSeconds),
                             "--settle",
                             fmt::format("{}", options.solve.settleSeconds)};
            if (!options.assets.empty())
                run.arguments.insert(run.arguments.end(), {"--assets", options.assets});
            if (options.password)
                run.arguments.insert(run.arguments.end(), {"--password", *options.password});
            // The flag is repeated for each setting because the option takes one value per use.
            for (const std::string& setting : options.settings)
                run.arguments.insert(run.arguments.end(), {"--setting", setting});
            runs.push_back(std::move(run));
        }
        std::cerr << "leveltool: solving " << runs.size() << " stages, " << jobs << " at a time\n";
        // Blocks until the last worker is done, so no report line appears before then.
        RunWorkers(self, runs, jobs);
        for (size_t i = 0; i < runs.size(); ++i)
            results[i] = ResultFromJson(runs[i].output, runs[i].status);
    }

    int failed = 0;
    nlohmann::json summary = nlohmann::json::array();
    for (size_t i = 0; i < results.size(); ++i) {
        const std::string& file = options.inputs[i];
        const SolveResult& result = results[i];
        std::string line = Describe(file, result);
        // Moves are written for a win alone; a stage without one leaves a moves file from an
        // earlier run as it was. With --dry-run the report and the summary still appear.
        if (result.outcome == SolveResult::Outcome::Won && !options.dryRun) {
            const std::string path = MovesPath(options.outDir, file);
            std::string error;
            if (WriteOutput(path, LevelMovesToJson(result.moves), error))
                line += "; wrote " + path;
            else
                line += "; " + path + ": " + error;
        }
        std::cout << line << '\n';
        // An unwinnable stage, a search that hit its bound and a broken stage all count, and one
        // of them is enough for exit code 1.
        if (result.outcome != SolveResult::Outcome::Won) ++failed;
        summary.push_back(ResultJson(file, result));
    }
    // Written once all the stages are reported, and it lists those without a win too, so the curve
    // can still show how many states were tried for them.
    if (!options.summary.empty()) {
        std::string error;
        if (!WriteOutput(options.summary, engine::DumpJson(summary, 2) + "\n", error))
            return Fail(options.summary, error);
    }
    return failed ? 1 : 0;
}

// The stage name of a level file: its name without the folder and the extension.
std::string StageOf(const std::string& file) {
    // This name is the key that joins solve results to the catalogue: "assets/levels/3_1.drawio"
    // and "content/levels/3_1.txt" both give "3_1".
    std::string stem = std::filesystem::path(file).filename().string();
    for (const char* suffix : {".drawio", ".txt", ".xml"})
        if (stem.ends_with(suffix)) stem.resize(stem.size() - std::string_view(suffix).size());
    return stem;
}

// Joins three sources by stage name: the catalogue gives the order, the solve results give moves
// and states, and the moves files fill in where the results have no win. Bad input as a whole ends
// the command, while single entries in the wrong form are skipped.
int Curve(const Options& options) {
    std::string error;
    auto text = ReadFile(options.input, error);
    if (!text) return Fail(options.input, error);
    auto catalogue = engine::ParseJson(*text, options.input);
    if (!catalogue) return Fail(options.input, catalogue.problem().Text());
    if (!catalogue->is_object() || !catalogue->contains("levels") ||
        !(*catalogue)["levels"].is_array())
        return Fail(options.input, "has no \"levels\" list");
    // Solve results by stage name.
    std::map<std::string, std::pair<std::optional<int>, int>> solved;
    if (!options.results.empty()) {
        auto results = ReadFile(options.results, error);
        if (!results) return Fail(options.results, error);
        auto json = engine::ParseJson(*results, options.results);
        if (!json || !json->is_array())
            return Fail(options.results, "is not the list that solve --summary writes");
        for (const nlohmann::json& entry : *json) {
            if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string())
                continue;
            // Stays empty unless the stage was won, so that the count of 0 from a failed search is
            // not drawn as a win in no moves.
            std::optional<int> moves;
            if (entry.value("outcome", std::string()) == OutcomeName(SolveResult::Outcome::Won) &&
                entry.contains("decisions") && entry["decisions"].is_number_integer())
                moves = entry["decisions"].get<int>();
            const int states = entry.contains("states") && entry["states"].is_number_integer()
                                   ? entry["states"].get<int>()
                                   : 0;
            // If two entries name the same stage, the later one replaces the earlier.
            solved[StageOf(entry["file"].get<std::string>())] = {moves, states};
        }
    }
    // The catalogue's stages lie in levels/ beside its config/ folder.
    const std::filesystem::path levels =
        std::filesystem::path(options.input).parent_path().parent_path() / "levels";
    std::vector<CurvePoint> points;
    const nlohmann::json& list = (*catalogue)["levels"];
    for (size_t i = 0; i < list.size(); ++i) {
        // A skipped entry still uses up its index, so the stages after it keep their hard mark.
        if (!list[i].is_object() || !list[i].contains("name") || !list[i]["name"].is_string())
            continue;
        CurvePoint point;
        point.stage = list[i]["name"].get<std::string>();
        // Counting from 0, the odd places are the hard ones: the second, fourth and sixth entries
        // of the catalogue.
        point.hard = i % 2 == 1;
        if (auto found = solved.find(point.stage); found != solved.end()) {
            point.moves = found->second.first;
            point.states = found->second.second;
        }
        // Falls back to the stage's moves file when the results give no win or do not list the
        // stage. DecisionCount leaves out the waits, so the number is of the same kind as
        // "decisions" in the results. A file that is missing or does not parse leaves the point
        // without moves.
        if (!point.moves) {
            std::string ignored;
            if (auto moves = ReadFile((levels / (point.stage + ".moves.json")).string(), ignored))
                if (auto parsed = ParseLevelMoves(*moves)) point.moves = DecisionCount(*parsed);
        }
        points.push_back(std::move(point));
    }
    CurveOptions curve = options.curve;
    curve.path = options.output;
    if (!DrawCurve(points, curve, error)) return Fail(options.output, error);
    // Prints the figures behind the picture as text, in the same order.
    for (const CurvePoint& p : points)
        std::cout << p.stage << ": "
                  << (p.moves ? Plural(*p.moves, "move", "moves") : std::string("no moves known"))
                  << (p.states ? fmt::format(", {} states tried", *p.states) : std::string())
                  << '\n';
    std::cout << "Wrote " << options.output << " (" << curve.width << " x " << curve.height
              << ")\n";
    return 0;
}

// Options every command takes.
void AddCommonOptions(CLI::App& command, Options& options) {
    // These are added to the commands and not to the program, so they are given after the
    // command's name: "leveltool solve --assets DIR". All the commands write to the same fields.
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

// Declares the commands, parses the arguments into one Options, loads the settings and runs the
// chosen command. Exit codes: 0 when all went well, 1 when a command failed or found problems, 2
// when the command line was wrong.
int main(int argc, char** argv) {
    CLI::App app{"Level documents for Boltwood: encipher and decipher them as the game ships "
                 "them, check them with the game's own builder, and render a picture of a built "
                 "level. Plain draw.io files (compressed pages and several pages included) and "
                 "enciphered .txt files are told apart by their content."};
    // Requires exactly one command, which is why the end of main can treat render as the case that
    // is left.
    app.require_subcommand(1);
    app.footer("Examples:\n"
               "  leveltool validate assets/levels/*.drawio\n"
               "  leveltool render assets/levels/3_1.drawio -o /tmp/3_1.png\n"
               "  leveltool encipher assets/levels/3_1.drawio -o build/dev/content/levels/3_1.txt\n"
               "  leveltool decipher build/dev/content/levels/3_1.txt -o /tmp/3_1.drawio\n"
               "Run 'leveltool COMMAND --help' for a command's options.");
    // The parser keeps references to these fields and fills them during parse, so the object must
    // stay in place until then.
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
    // There is no check that the files exist, unlike for the single-file commands: Validate
    // reports a missing one as a failure of that file and goes on with the rest.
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
    render->add_option("-o,--output", options.output, "PNG file to write")->required();
    // The default shown in the help is read from the field at this point, so changing it in
    // PreviewOptions changes the help as well.
    render->add_option("--width", options.preview.width, "Picture width in pixels")
        ->check(CLI::Range(16, 8192))
        ->capture_default_str();
    render->add_option("--height", options.preview.height, "Picture height in pixels")
        ->check(CLI::Range(16, 8192))
        ->capture_default_str();
    render->add_flag("--labels", options.preview.labels,
                     "Write each cell's id over its piece, for writing moves by hand");
    render->footer("Examples:\n"
                   "  leveltool render assets/levels/3_2.drawio -o /tmp/3_2.png --labels\n"
                   "  leveltool render assets/levels/3_2.drawio -o /tmp/3_2.png\n"
                   "  leveltool render assets/levels/3_2.drawio -o /tmp/small.png --width 540 "
                   "--height 960");

    CLI::App* solve = app.add_subcommand(
        "solve", "Searches for a winning list of taps by playing each stage headless with the "
                 "game's own code, writes it as the stage's moves file and reports the shortest "
                 "list found, the states tried and how many first moves lead to a win; stages "
                 "run side by side, one process per core");
    // Missing files are let through here too; SolveFile turns them into a Broken result, and the
    // other stages are still solved.
    solve
        ->add_option("FILE", options.inputs,
                     "Plain or enciphered level files, or a catalogue (.json) for all its stages")
        ->required();
    solve
        ->add_option("--max-states", options.solve.maxStates,
                     "Stop a stage's search after this many distinct states")
        ->check(CLI::Range(1, 10000000))
        ->capture_default_str();
    solve
        ->add_option("--max-seconds", options.solve.maxSeconds,
                     "Stop a stage's search after this many seconds of real time")
        ->check(CLI::Range(0.1, 1e7))
        ->capture_default_str();
    solve
        ->add_option("--settle", options.solve.settleSeconds,
                     "Most seconds of play after each move, while something still moves")
        ->check(CLI::Range(0.1, 30.0))
        ->capture_default_str();
    // Without this option the field keeps its 0, which Solve reads as one job per core, though not
    // more than there are stages.
    solve->add_option("-j,--jobs", options.jobs, "Stages searched at once (default: one per core)")
        ->check(CLI::Range(1, 1024));
    solve->add_option("--out-dir", options.outDir,
                      "Folder for the moves files (default: beside each document)");
    solve->add_option("--summary", options.summary,
                      "Also write every stage's result as JSON, for the curve command");
    solve->add_flag("--dry-run", options.dryRun, "Write no moves files");
    // How a parent process hands one stage to a worker; not for people.
    solve->add_flag("--worker", options.worker)->group("");
    solve->footer("Examples:\n"
                  "  leveltool solve assets/levels/3_1.drawio --out-dir /tmp/moves\n"
                  "  leveltool solve assets/levels/*.drawio --dry-run --summary /tmp/solve.json\n"
                  "  leveltool solve assets/config/level_catalogue.json --out-dir /tmp/moves");

    CLI::App* curve = app.add_subcommand(
        "curve", "Draws the difficulty curve of a catalogue as a PNG: per stage in play order, "
                 "the shortest winning list (from solve results, else the moves file) and the "
                 "states the search tried");
    curve
        ->add_option("CATALOGUE", options.input,
                     "The catalogue, e.g. "
                     "assets/config/level_catalogue.json")
        ->required()
        ->check(CLI::ExistingFile);
    curve->add_option("-o,--output", options.output, "PNG file to write")->required();
    curve->add_option("--results", options.results, "What solve --summary wrote");
    curve->add_option("--width", options.curve.width, "Picture width in pixels")
        ->check(CLI::Range(180, 8192))
        ->capture_default_str();
    curve->add_option("--height", options.curve.height, "Picture height in pixels")
        ->check(CLI::Range(320, 8192))
        ->capture_default_str();
    curve->footer("Example:\n"
                  "  leveltool solve assets/levels/*.drawio --dry-run --summary /tmp/solve.json\n"
                  "  leveltool curve assets/config/level_catalogue.json --results /tmp/solve.json "
                  "-o docs/difficulty-curve.png");

    // A new command has to join this list to get the common options, and needs a line of its own
    // in the dispatch at the end.
    for (CLI::App* command : {encipher, decipher, validate, render, solve, curve})
        AddCommonOptions(*command, options);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // The parser throws for --help as well, with exit code 0. Here app.exit prints the help or
        // the error message, and its various error codes are folded into 2, apart from the 1 that
        // the commands return.
        const int status = app.exit(e);
        return status == 0 ? 0 : 2;
    }

    // Must come before UseSettings, so that --verbose also shows what the engine logs while
    // loading the settings.
    engine::Log::SetStderr(options.verbose);
    // Must run before the commands, because they ask for the level password and it may come from
    // these settings.
    UseSettings(options);
    if (encipher->parsed()) return Encipher(options);
    if (decipher->parsed()) return Decipher(options);
    if (validate->parsed()) return Validate(options);
    if (solve->parsed()) return Solve(options);
    if (curve->parsed()) return Curve(options);
    return Render(options);
}
