// The level tool's designer checks and its search: validate warns about what draw.io saves but
// the game drops or misplaces and plays the moves file beside a stage; solve finds a win that
// replays, says when a stage cannot be won and when its bound stopped it; render --labels and
// curve write their pictures.

#include "engine/render/PngImage.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kTool = BOLTWOOD_BINARY_DIR "/tools/leveltool/leveltool";
const fs::path kSource = BOLTWOOD_SOURCE_DIR;

// Inside this namespace it hides the global ReadAll of ToolRun.h. A file that cannot be opened
// reads as empty text rather than as an error, so callers that need the file must check for
// content.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the parent folders first, so tests can write straight into a nested assets tree. The
// stream is a temporary that closes at the end of the statement, so the text is on disk before a
// tool is started.
void WriteAll(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The shared clean stage: two planks on two layers, three bolts, two holes.
std::string SmallStage() {
    return ReadAll(kSource / "tests/support/levels/small.drawio");
}

// The small stage with more cells before the end of its root.
std::string WithCells(const std::string& cells) {
    // The search text includes the six spaces of indentation, so it depends on how small.drawio is
    // laid out. If it is not found, insert throws std::out_of_range instead of giving back an
    // unchanged stage.
    std::string document = SmallStage();
    document.insert(document.find("      </root>"), cells);
    return document;
}

// One piece cell; `attributes` go on the element, `parent` is the cell's container.
std::string Cell(const std::string& id, const std::string& shape, const std::string& attributes,
                 int x, int y, int width, int height, const std::string& parent = "1",
                 const std::string& element = "object") {
    // The attributes go in as raw XML, so the caller writes the quotes. x and y are the top left
    // corner, not the centre: a 40 by 40 hole at 1000, 600 has its centre at 1020, 620, which is
    // the point the off-the-board warning reports.
    std::ostringstream xml;
    xml << "        <" << element << " label=\"\" id=\"" << id << "\" shape=\"" << shape << "\" "
        << attributes << ">\n"
        << "          <mxCell style=\"rounded=1;\" vertex=\"1\" parent=\"" << parent << "\">\n"
        << "            <mxGeometry x=\"" << x << "\" y=\"" << y << "\" width=\"" << width
        << "\" height=\"" << height << "\" as=\"geometry\" />\n"
        << "          </mxCell>\n"
        << "        </" << element << ">\n";
    return xml.str();
}

// Added to failed checks, so that a failure shows what the tool printed and not just the mismatch.
std::string Describe(const ToolRun& run) {
    return "exit " + std::to_string(run.status) + "\nstdout:\n" + run.out + "stderr:\n" + run.err;
}

// The base makes a new folder before each test and removes it afterwards, so tests can reuse names
// such as stage.drawio, and a moves file left by one solve is not seen by another test.
class LevelToolSolveTest : public ToolFixture<> {
protected:
    LevelToolSolveTest() : ToolFixture(kTool, "leveltool-solve") {}

    // A shipped stage copied into the test's folder, so what solve writes stays there.
    fs::path Shipped(const std::string& stage) {
        const fs::path copy = Temp(stage + ".drawio");
        fs::copy_file(kSource / "assets/levels" / (stage + ".drawio"), copy,
                      fs::copy_options::overwrite_existing);
        return copy;
    }
};

// A warning leaves validate's exit status at 0, while an error makes it 1. In the table below
// BarWithoutDeep is the error, and its expected line has no "warning: " in front.
struct LintCase {
    const char* name;
    std::string document;
    int status;           // validate's exit status
    const char* expected; // a line of its output, after "FILE: "
};

// GoogleTest finds this through the argument's type when it describes a parameter. Without it, the
// description would be a dump of the struct's bytes.
void PrintTo(const LintCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture supplies the folder and the tool, and the second base supplies GetParam, so the
// cases run with the same set-up as the plain tests.
class LevelToolLintTest : public LevelToolSolveTest,
                          public ::testing::WithParamInterface<LintCase> {};

TEST_P(LevelToolLintTest, NamesTheCellAndWhatIsWrong) {
    const LintCase& c = GetParam();
    const fs::path file = Temp("stage.drawio");
    WriteAll(file, c.document);
    const ToolRun run = Tool({"validate", file.string()});
    EXPECT_EQ(run.status, c.status) << Describe(run);
    // The expected text is looked for as a part of the output, so a case may stop short of the end
    // of the line, and other messages beside it do not fail the test.
    EXPECT_NE(run.out.find(file.string() + ": " + c.expected), std::string::npos) << Describe(run);
}

// The group cell draw.io writes around grouped shapes.
const std::string kGroup =
    "        <mxCell id=\"g1\" value=\"\" style=\"group\" vertex=\"1\" connectable=\"0\" "
    "parent=\"1\">\n"
    "          <mxGeometry x=\"600\" y=\"880\" width=\"120\" height=\"120\" as=\"geometry\" />\n"
    "        </mxCell>\n";

// Each document is the clean stage plus the faulty cell (Grouped adds the container as well), so
// the message can be put down to that cell. The case names become part of the test names, so they
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Documents, LevelToolLintTest,
    ::testing::Values(
        LintCase{"UserObject",
                 WithCells(Cell("b9", "bolt", "placeholders=\"1\"", 700, 1000, 40, 40, "1",
                                "UserObject")),
                 0,
                 "warning: cell \"b9\" shape \"bolt\": draw.io saved this piece as a UserObject"},
        LintCase{"Grouped", WithCells(kGroup + Cell("h9", "hole", "", 40, 40, 40, 40, "g1")), 0,
                 "warning: cell \"h9\" shape \"hole\": it sits inside the group or container "
                 "\"g1\""},
        LintCase{"OverlappingPlanks", WithCells(Cell("p9", "Bar", "deep=\"1\"", 300, 510, 300, 70)),
                 0,
                 "warning: cell \"p9\" shape \"Bar\": it overlaps plank \"p1\" on the same layer "
                 "(deep 1) by 60 units"},
        LintCase{"HolesTooClose", WithCells(Cell("h9", "hole", "", 210, 1080, 40, 40)), 0,
                 "warning: cell \"h9\" shape \"hole\": it is 30 units from \"h2\""},
        LintCase{"HoleOffTheBoard", WithCells(Cell("h9", "hole", "", 1000, 600, 40, 40)), 0,
                 "warning: cell \"h9\" shape \"hole\": it is off the board (centre at 1020, 620"},
        LintCase{"ColourThatDoesNotParse",
                 WithCells(Cell("p9", "Bar", "deep=\"3\" color=\"reddish\"", 264, 200, 400, 70)), 0,
                 "warning: cell \"p9\" shape \"Bar\": color \"reddish\" is not a colour"},
        LintCase{"BarWithoutDeep", WithCells(Cell("p9", "Bar", "", 264, 200, 400, 70)), 1,
                 "cell \"p9\" shape \"Bar\": a plank shape with no deep"}),
    [](const ::testing::TestParamInfo<LintCase>& c) { return std::string(c.param.name); });

// The control for the cases above: if the clean stage had warnings of its own, a match there could
// not be put down to the added cell.
TEST_F(LevelToolSolveTest, TheCleanStageHasNoWarnings) {
    const fs::path file = Temp("stage.drawio");
    WriteAll(file, SmallStage());
    const ToolRun run = Tool({"validate", file.string()});
    EXPECT_EQ(run.status, 0) << Describe(run);
    EXPECT_EQ(run.out.find("warning:"), std::string::npos) << Describe(run);
}

TEST_F(LevelToolSolveTest, BadXmlGivesTheLineAndColumn) {
    const fs::path file = Temp("stage.drawio");
    WriteAll(file, "<mxfile>\n  <diagram>\n    <mxGraphModel>\n  </diagram>\n</mxfile>\n");
    const ToolRun run = Tool({"validate", file.string()});
    EXPECT_EQ(run.status, 1) << Describe(run);
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(\(line 4, column \d+\))")))
        << Describe(run);
}

// A moves file played beside the shipped stage 1_2, with the start of the complaint it should
// bring.
struct MovesCase {
    const char* name;
    const char* moves;
    const char* expected; // after "FILE: MOVESFILE: "
};

void PrintTo(const MovesCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelToolMovesTest : public LevelToolSolveTest,
                           public ::testing::WithParamInterface<MovesCase> {};

TEST_P(LevelToolMovesTest, ValidatePlaysTheMovesFileBesideTheStage) {
    const MovesCase& c = GetParam();
    const fs::path stage = Shipped("1_2");
    // The list is found by its name: the stage's name with .moves.json in place of .drawio, in the
    // same folder. Nothing on the command line mentions it.
    const fs::path moves = Temp("1_2.moves.json");
    WriteAll(moves, c.moves);
    const ToolRun run = Tool({"validate", stage.string()});
    // The stage itself is a shipped one, so the failure comes from the list. A list with legal
    // steps that does not end in a win fails as well.
    EXPECT_EQ(run.status, 1) << Describe(run);
    EXPECT_NE(run.out.find(stage.string() + ": " + moves.string() + ": " + c.expected),
              std::string::npos)
        << Describe(run);
}

// Steps are counted from 1, so the unknown bolt b77, the first entry of its list, is reported as
// step 1. The wait of 0.5 s is a legal step, so that case gets as far as the verdict on the whole
// list, whereas 1e30 is refused at the step itself.
INSTANTIATE_TEST_SUITE_P(
    Lists, LevelToolMovesTest,
    ::testing::Values(
        MovesCase{"BoltThatDoesNotExist", R"([{"bolt": "b77"}, {"hole": "h1"}])",
                  "step 1: \"b77\" is no piece of this stage"},
        MovesCase{"HoleNamedAsBolt", R"([{"bolt": "h1"}])", "step 1: \"h1\" is not a bolt"},
        MovesCase{"HoleWithoutABolt", R"([{"hole": "h1"}])",
                  "step 1: no bolt is picked up to go into hole \"h1\""},
        MovesCase{"ListThatDoesNotWin", R"([{"wait": 0.5}])", "the list does not win the stage"},
        MovesCase{"WaitLongerThanAStage", R"([{"wait": 1e30}])",
                  "step 1: a wait of 1e+30 s is longer than a stage lasts"},
        MovesCase{"NotAList", R"({"bolt": "b1"})", ""}),
    [](const ::testing::TestParamInfo<MovesCase>& c) { return std::string(c.param.name); });

// "won in 5 moves (9 s of play), 43 states tried, 10 of 10 first moves lead to a win" of a line.
std::string Finding(const std::string& out, const std::string& file) {
    // The result starts with the file's path and stops before " lead to a win", so whatever the
    // tool prints after that does not count in a comparison. A line without the phrase comes back
    // whole, and a file that is not mentioned gives an empty string.
    const size_t at = out.find(file + ": ");
    if (at == std::string::npos) return {};
    const std::string line = out.substr(at, out.find('\n', at) - at);
    const size_t end = line.find(" lead to a win");
    return end == std::string::npos ? line : line.substr(0, end);
}

TEST_F(LevelToolSolveTest, SolveFindsWinsOnShippedStagesThatReplayAndWorkersAgree) {
    const std::vector<fs::path> stages{Shipped("1_1"), Shipped("1_2"), Shipped("4_1")};
    std::vector<std::string> args{"solve", "--jobs", "3"};
    for (const fs::path& stage : stages)
        args.push_back(stage.string());
    const ToolRun side = Tool(args);
    ASSERT_EQ(side.status, 0) << Describe(side);
    // args[2] is the value after --jobs. The same stages are solved again by one worker, this time
    // as a dry run, to show that the number of workers does not change the finding.
    args[2] = "1";
    args.push_back("--dry-run");
    const ToolRun alone = Tool(args);
    ASSERT_EQ(alone.status, 0) << Describe(alone);
    for (const fs::path& stage : stages) {
        SCOPED_TRACE(stage.string());
        const std::string found = Finding(side.out, stage.string());
        // This check is needed beside the comparison: if neither run mentioned the stage, both
        // findings would be empty and would compare equal.
        EXPECT_NE(found.find(": won in "), std::string::npos) << Describe(side);
        EXPECT_EQ(found, Finding(alone.out, stage.string()));
        fs::path moves = stage;
        // The last extension alone is replaced, which turns 1_1.drawio into 1_1.moves.json, the
        // name validate looks for.
        moves.replace_extension(".moves.json");
        EXPECT_NE(side.out.find("wrote " + moves.string()), std::string::npos) << Describe(side);
        EXPECT_TRUE(fs::exists(moves));
    }
    // Validate plays each written list beside its stage: every step legal, the stage won.
    std::vector<std::string> check{"validate"};
    for (const fs::path& stage : stages)
        check.push_back(stage.string());
    const ToolRun replay = Tool(check);
    EXPECT_EQ(replay.status, 0) << Describe(replay);
}

// Decisions (bolt picks and turbine taps) of a moves file or of a found list.
int Decisions(const std::string& moves) {
    // Counts the quoted keys in the text without parsing it. A hole is the second half of a bolt's
    // move and is not counted, so [{"bolt": "b1"}, {"hole": "h1"}] gives 1. Empty text gives 0.
    int count = 0;
    for (const char* tap : {"\"bolt\"", "\"turbine\""})
        for (size_t at = moves.find(tap); at != std::string::npos; at = moves.find(tap, at + 1))
            ++count;
    return count;
}

// Stages whose first branch runs deep (many bolts, a turbine, keys): the search has to leave
// it and still find a list not much longer than the shipped one.
TEST_F(LevelToolSolveTest, SolveWinsDeepStagesWithAListNearTheShippedOne) {
    const std::vector<std::string> names{"10_1", "12_2"};
    // The time bound keeps a search that does not leave a bad branch from running on; it would
    // then end without a win, and the status check below would fail.
    std::vector<std::string> args{"solve", "--jobs", "2", "--max-seconds", "100"};
    for (const std::string& name : names)
        args.push_back(Shipped(name).string());
    const ToolRun run = Tool(args);
    ASSERT_EQ(run.status, 0) << Describe(run);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string found = ReadAll(Temp(name + ".moves.json"));
        const int shipped = Decisions(ReadAll(kSource / "assets/levels" / (name + ".moves.json")));
        // A moves file that was not written reads as empty and counts 0, which would pass the
        // upper limit below, so a list must first be shown to exist.
        EXPECT_GT(Decisions(found), 0) << Describe(run);
        // The search need not match the shipped list, just stay within three times its decisions:
        // against a shipped list of 10, up to 30 would pass.
        EXPECT_LE(Decisions(found), 3 * shipped) << found;
    }
}

TEST_F(LevelToolSolveTest, SolveTakesACatalogueForItsStagesInPlayOrder) {
    // 4_1 stands before 1_1 on purpose: sorting by name would give the opposite order, so the
    // output can show that the catalogue's order is kept. The stages are found in assets/levels,
    // next to the catalogue's own config folder.
    WriteAll(Temp("assets/config/catalogue.json"),
             R"({"levels": [{"name": "4_1"}, {"name": "1_1"}]})");
    fs::create_directories(Temp("assets/levels"));
    for (const char* stage : {"4_1", "1_1"})
        fs::copy_file(kSource / "assets/levels" / (std::string(stage) + ".drawio"),
                      Temp("assets/levels/" + std::string(stage) + ".drawio"));
    const ToolRun run =
        Tool({"solve", Temp("assets/config/catalogue.json").string(), "--dry-run", "-j", "2"});
    ASSERT_EQ(run.status, 0) << Describe(run);
    // With two workers the second stage may be finished first, so comparing the positions checks
    // the order of the report and not the order of finishing.
    const size_t first = run.out.find(Temp("assets/levels/4_1.drawio").string() + ": won in ");
    const size_t second = run.out.find(Temp("assets/levels/1_1.drawio").string() + ": won in ");
    ASSERT_NE(first, std::string::npos) << Describe(run);
    ASSERT_NE(second, std::string::npos) << Describe(run);
    EXPECT_LT(first, second) << Describe(run);
}

// A stage that is lost from the start: the search can go through all it can reach and give a
// definite answer, unlike the bounded search in the next test.
TEST_F(LevelToolSolveTest, SolveSaysPlainlyWhenAStageCannotBeWon) {
    // A plank held by a bolt and a locked bolt that no key opens, and one hole.
    const std::string document =
        "<mxfile><diagram name=\"Level\" id=\"page-1\"><mxGraphModel><root>\n"
        "        <mxCell id=\"0\" />\n        <mxCell id=\"1\" parent=\"0\" />\n" +
        Cell("p1", "Bar", "deep=\"1\"", 264, 500, 400, 70) +
        Cell("b1", "bolt", "", 279, 515, 40, 40) + Cell("b2", "bolt-lock", "", 609, 515, 40, 40) +
        Cell("h1", "hole", "", 444, 1080, 40, 40) + "</root></mxGraphModel></diagram></mxfile>\n";
    // The plank covers x 264 to 664 and y 500 to 570, and the bolts have their centres at 299, 535
    // and 629, 535, so both hold it. b2 stays locked, which leaves b1 into h1 as the one first
    // move, hence "0 of 1" below.
    const fs::path file = Temp("locked.drawio");
    WriteAll(file, document);
    const ToolRun run = Tool({"solve", file.string()});
    EXPECT_EQ(run.status, 1) << Describe(run);
    EXPECT_NE(run.out.find(file.string() + ": cannot be won: every state reachable"),
              std::string::npos)
        << Describe(run);
    EXPECT_NE(run.out.find("(2 states tried, 0 of 1 first moves lead to a win)"), std::string::npos)
        << Describe(run);
    // Without a win there is no list to write, and a leftover file would be played by the next
    // validate.
    EXPECT_FALSE(fs::exists(Temp("locked.moves.json")));
}

TEST_F(LevelToolSolveTest, SolveReportsTheBoundRatherThanNoWin) {
    const fs::path stage = Shipped("1_2");
    // Stage 1_2 can be won, as the test of shipped stages shows, so a bound of 3 states stops the
    // search before it has an answer. The exit status is 1 here too, so the wording alone tells
    // the two outcomes apart.
    const ToolRun run = Tool({"solve", stage.string(), "--max-states", "3"});
    EXPECT_EQ(run.status, 1) << Describe(run);
    EXPECT_NE(run.out.find(stage.string() + ": no win found before the search bound (3 states "
                                            "tried"),
              std::string::npos)
        << Describe(run);
    // "Cannot be won" is a claim about all reachable states, which a search cut short must not
    // make.
    EXPECT_EQ(run.out.find("cannot be won"), std::string::npos) << Describe(run);
}

TEST_F(LevelToolSolveTest, RenderLabelsWritesTheIdsOverThePieces) {
    // The same stage is drawn twice at the same size, with --labels as the one difference, so a
    // changed pixel comes from the labels.
    const fs::path plain = Temp("plain.png"), labelled = Temp("labelled.png");
    const std::string stage = (kSource / "tests/support/levels/small.drawio").string();
    ASSERT_EQ(
        Tool({"render", stage, "-o", plain.string(), "--width", "270", "--height", "480"}).status,
        0);
    const ToolRun run = Tool({"render", stage, "-o", labelled.string(), "--width", "270",
                              "--height", "480", "--labels"});
    ASSERT_EQ(run.status, 0) << Describe(run);
    const auto a = engine::PngImage::Load(plain.string());
    const auto b = engine::PngImage::Load(labelled.string());
    ASSERT_TRUE(a && b);
    // Equal sizes must hold before the byte ranges below are compared, as the offsets are worked
    // out from the first picture and used on both.
    ASSERT_EQ(a->width, b->width);
    ASSERT_EQ(a->height, b->height);
    // The labels sit over the pieces: the upper half (the planks) changes, the bottom rows (the
    // backdrop below the board) do not.
    const size_t row = static_cast<size_t>(a->width) * 4;
    // Four bytes a pixel, top row first: at 270 by 480 a row is 1080 bytes and the upper half 1080
    // * 240 = 259200. The ten bottom rows compared further down are the last 10800 bytes.
    const size_t half = row * static_cast<size_t>(a->height / 2);
    EXPECT_NE(std::vector<uint8_t>(a->rgba.begin(), a->rgba.begin() + static_cast<long>(half)),
              std::vector<uint8_t>(b->rgba.begin(), b->rgba.begin() + static_cast<long>(half)));
    EXPECT_EQ(std::vector<uint8_t>(a->rgba.end() - static_cast<long>(row * 10), a->rgba.end()),
              std::vector<uint8_t>(b->rgba.end() - static_cast<long>(row * 10), b->rgba.end()));
}

// The three stages cover the three sources a figure can have: 1_1 has a result, 1_2 has no result
// but a moves file, and 2_1 has a result without a win.
TEST_F(LevelToolSolveTest, CurveDrawsEveryStageFromResultsAndMovesFiles) {
    WriteAll(Temp("assets/config/catalogue.json"),
             R"({"levels": [{"name": "1_1"}, {"name": "1_2"}, {"name": "2_1"}]})");
    WriteAll(Temp("assets/levels/1_2.moves.json"),
             R"([{"bolt": "b1"}, {"hole": "h1"}, {"bolt": "b2"}, {"hole": "h2"}])");
    // The files are given under a folder x that is not in the catalogue's tree, so a result is
    // matched to its stage by name and not by full path.
    WriteAll(Temp("solve.json"),
             R"([{"file": "x/1_1.drawio", "outcome": "won", "decisions": 3, "states": 40},
                 {"file": "x/2_1.drawio", "outcome": "bound hit", "decisions": 0, "states": 900}])");
    const fs::path png = Temp("curve.png");
    const ToolRun run = Tool({"curve", Temp("assets/config/catalogue.json").string(), "--results",
                              Temp("solve.json").string(), "-o", png.string(), "--width", "360",
                              "--height", "640"});
    ASSERT_EQ(run.status, 0) << Describe(run);
    EXPECT_NE(run.out.find("1_1: 3 moves, 40 states tried\n"), std::string::npos) << run.out;
    // The newline straight after "moves" shows that no state count is printed for a stage known
    // from its moves file. The list has four steps but two bolts, so it counts as 2 moves.
    EXPECT_NE(run.out.find("1_2: 2 moves\n"), std::string::npos) << run.out;
    // The 0 decisions of a search that hit its bound must not be shown as a stage won in 0 moves;
    // the states tried are still given.
    EXPECT_NE(run.out.find("2_1: no moves known, 900 states tried\n"), std::string::npos)
        << run.out;
    // Checks that the picture can be read back at the size asked for; what is drawn in it is not
    // compared.
    const auto image = engine::PngImage::Load(png.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 360);
    EXPECT_EQ(image->height, 640);
}

} // namespace
