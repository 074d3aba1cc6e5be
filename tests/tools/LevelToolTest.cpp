// The built level tool run on the shipped levels and the shared fixtures: validate passes clean
// levels and names the cell of every problem, the cipher round trip gives back the document, the
// build step ships every level, and render writes a picture of the asked size.

#include "framework/Encryption.h"
#include "level/LevelConfigAsset.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using RArereruza::Utils::Encryption;

// Runs the built tool through the fixture's Tool call and judges each run by its exit status and
// its two captured output streams. Inputs come from the source tree and results go to Temp paths,
// so a run leaves the sources alone. The tests expect status 0 for success, 1 for content the tool
// refuses and 2 for a wrong command line. Enciphered text is checked with the Encryption class
// linked into the test, so the tool and that class must agree on cipher and password. The build
// step's test runs no tool and reads what the build left in the binary folder.
const std::string kTool = BOLTWOOD_BINARY_DIR "/tools/leveltool/leveltool";
const fs::path kSource = BOLTWOOD_SOURCE_DIR;
const fs::path kFixtures = kSource / "tests/support/levels";

// Tests pass this string to the tool and search the output for the same string, so both must come
// from here to be spelled alike.
std::string Fixture(const std::string& name) {
    return (kFixtures / name).string();
}

// Binary mode keeps the bytes as given. The unnamed stream is closed at the end of the statement,
// so the file is complete before a tool run reads it.
void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A missing folder gives an empty list instead of an exception. Callers assert that the list is
// not empty, because their loops over no levels would pass without checking anything.
std::vector<fs::path> ShippedLevels() {
    std::vector<fs::path> levels;
    const fs::path folder = kSource / "assets/levels";
    if (fs::is_directory(folder))
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".drawio") levels.push_back(entry.path());
    // Directory iteration has no defined order; sorting gives the same order of arguments and
    // failures on each machine.
    std::sort(levels.begin(), levels.end());
    return levels;
}

class LevelToolTest : public ToolFixture<> {
protected:
    LevelToolTest() : ToolFixture(kTool, "leveltool") {}
};

// Gives a failed expectation the whole result of the run, since the status alone does not tell
// what the tool complained about.
std::string Describe(const ToolRun& run) {
    return "exit " + std::to_string(run.status) + "\nstdout:\n" + run.out + "stderr:\n" + run.err;
}

// The (width, height) of a PNG file's header, or (0, 0).
std::pair<uint32_t, uint32_t> PngSize(const std::string& png) {
    // The signature takes bytes 0 to 7, the chunk length 8 to 11 and the chunk type 12 to 15.
    // Width and height follow at 16 and 20, four bytes each, so 24 bytes is the least that can be
    // read without running past the end.
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        png.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    // Reads four bytes, highest first: 0, 0, 1, 64 gives 1 * 256 + 64 = 320. The cast matters
    // where char is signed: a byte of 180 would otherwise be widened as a negative number and set
    // all the higher bits.
    auto word = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = v << 8 | static_cast<uint8_t>(png[at + i]);
        return v;
    };
    return {word(16), word(20)};
}

TEST_F(LevelToolTest, EveryShippedLevelValidates) {
    const std::vector<fs::path> levels = ShippedLevels();
    ASSERT_FALSE(levels.empty()) << "no level in " << (kSource / "assets/levels");
    std::vector<std::string> args{"validate"};
    for (const fs::path& level : levels)
        args.push_back(level.string());
    // One run takes all the levels. Status 0 shows that none failed, and the search below shows
    // that each was really reported.
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 0) << Describe(run);
    for (const fs::path& level : levels)
        EXPECT_NE(run.out.find(level.string() + ": ok, "), std::string::npos) << level;
}

TEST_F(LevelToolTest, DrawioSaveFormsBuildTheSamePieces) {
    const ToolRun run =
        Tool({"validate", Fixture("small.drawio"), Fixture("small_compressed.drawio"),
              Fixture("two_pages.drawio"), Fixture("fifty_planks.drawio")});
    ASSERT_EQ(run.status, 0) << Describe(run);
    // The first two searches add a line break, so nothing may follow the counts there. The file
    // with two pages must add its note instead, with the counts of its first page.
    const std::string pieces = ": ok, 2 bars, 3 bolts, 2 holes";
    EXPECT_NE(run.out.find(Fixture("small.drawio") + pieces + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(Fixture("small_compressed.drawio") + pieces + "\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(Fixture("two_pages.drawio") + pieces + " (the first of 2 pages)"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(Fixture("fifty_planks.drawio") + ": ok, 50 bars, 48 bolts, 11 holes"),
              std::string::npos)
        << run.out;
}

TEST_F(LevelToolTest, EachBrokenDocumentFailsNamingItsCell) {
    struct Case {
        const char* file;
        // An empty text leaves only the file name to be checked, for problems that are not tied to
        // a cell.
        const char* expected; // what follows "FILE: "
    };
    const Case cases[] = {
        {"bad_xml.drawio", ""},
        {"wrong_root.drawio", ""},
        {"deep_decimal.drawio", "cell \"p2\" shape \"Bar\": "},
        {"missing_geometry.drawio", "cell \"b2\" shape \"bolt\": "},
        {"short_tutorial.drawio", "cell \"t1\" shape \"tutorial\": "},
        {"unsupported_shape.drawio", "cell \"b2\" shape \"Bolt\": "},
        {"turbine_no_bar.drawio", ""},
        {"duplicate_id.drawio", "cell \"b1\" shape \"bolt\": "},
        {"tutorial_target.drawio", "cell \"t1\" shape \"tutorial\": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ToolRun run = Tool({"validate", Fixture(c.file)});
        EXPECT_EQ(run.status, 1) << Describe(run);
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the output begins with the file and the cell, not merely that it mentions them.
        EXPECT_EQ(run.out.rfind(Fixture(c.file) + ": " + c.expected, 0), 0u) << run.out;
        EXPECT_EQ(run.out.find(": ok, "), std::string::npos) << run.out;
    }
    // The table expects no cell for this file, so its message is checked here on its own.
    const ToolRun turbine = Tool({"validate", Fixture("turbine_no_bar.drawio")});
    EXPECT_NE(turbine.out.find("Cannot find any bar"), std::string::npos) << turbine.out;
}

TEST_F(LevelToolTest, OneBrokenLevelFailsTheRunAndTheOthersAreStillChecked) {
    // The broken level comes first, so the good one's line shows that the tool went on after a
    // failure.
    const ToolRun run = Tool({"validate", Fixture("deep_decimal.drawio"), Fixture("small.drawio")});
    EXPECT_EQ(run.status, 1) << Describe(run);
    EXPECT_NE(run.out.find(Fixture("small.drawio") + ": ok, "), std::string::npos) << run.out;
    // The summary goes to standard error, while the line for each level goes to standard output.
    EXPECT_NE(run.err.find("2 levels checked, 1 with problems"), std::string::npos) << run.err;
}

TEST_F(LevelToolTest, ABrokenPieceTableFailsTheLevelsThatNeedIt) {
    const fs::path assets = Temp("assets");
    fs::create_directories(assets / "config");
    // The temporary assets folder is the real one except for one changed entry in the bar table:
    // sprites are linked and the settings copied. A failure can then be put down to that entry.
    fs::create_directory_symlink(kSource / "assets/sprites", assets / "sprites");
    fs::copy_file(kSource / "assets/config/settings.json", assets / "config/settings.json");
    std::string table = ReadAll(kSource / "assets/config/bar_config.json");
    const std::string polygon = "\"colliderType\": \"Polygon\"";
    // Without this check a reformatted table would make the replace below throw for a position out
    // of range, instead of saying that the text to change is gone. Only the first match is
    // changed.
    ASSERT_NE(table.find(polygon), std::string::npos);
    table.replace(table.find(polygon), polygon.size(), "\"colliderType\": \"Box\"");
    WriteAll(assets / "config/bar_config.json", table);

    const ToolRun run = Tool({"validate", Fixture("small.drawio"), "--assets", assets.string()});
    EXPECT_EQ(run.status, 1) << Describe(run);
    EXPECT_NE(run.out.find("colliderType"), std::string::npos) << run.out;
}

TEST_F(LevelToolTest, EncipherAndDecipherRoundTrip) {
    const std::string original = ReadAll(Fixture("small.drawio"));
    const fs::path sealed = Temp("small.txt"), back = Temp("back.drawio");
    ASSERT_EQ(Tool({"encipher", Fixture("small.drawio"), "-o", sealed.string()}).status, 0);
    const std::string text = ReadAll(sealed);
    // The document is XML, so a single angle bracket would mean that some of it went through as
    // plain text.
    EXPECT_EQ(text.find('<'), std::string::npos);
    // The game's own cipher and password read it.
    EXPECT_EQ(Encryption::Decrypt(text, LevelConfigAsset::ENCRYPT_KEY()), original);

    ToolRun run = Tool({"decipher", sealed.string(), "-o", back.string()});
    ASSERT_EQ(run.status, 0) << Describe(run);
    EXPECT_EQ(ReadAll(back), original);
    // Without -o the result goes to standard output and must match byte for byte, so the tool may
    // add no message or line break of its own there.
    run = Tool({"decipher", sealed.string()});
    EXPECT_EQ(run.out, original);
    // Enciphering the same document again must give the same text, so the cipher's output may not
    // depend on anything that changes between runs.
    EXPECT_EQ(Tool({"encipher", Fixture("small.drawio")}).out, text);

    // Enciphered or not is read from the content, whatever the name says.
    const fs::path misnamed = Temp("enciphered.drawio");
    fs::copy_file(sealed, misnamed);
    run = Tool({"validate", sealed.string(), misnamed.string()});
    EXPECT_EQ(run.status, 0) << Describe(run);
    // Each command refuses input that is already in the form it produces, so a level cannot be
    // enciphered twice by mistake.
    EXPECT_EQ(Tool({"encipher", sealed.string()}).status, 1);
    EXPECT_EQ(Tool({"decipher", Fixture("small.drawio")}).status, 1);
}

TEST_F(LevelToolTest, PasswordOverridesTheSettingAndIsNeverPrinted) {
    const std::string password = "Sesame-4711";
    const fs::path sealed = Temp("other.txt");
    // Each run is kept, the refused ones too, so that the loop at the end can search everything
    // that was printed.
    std::vector<ToolRun> runs;
    runs.push_back(Tool({"encipher", Fixture("small.drawio"), "-o", sealed.string(), "--password",
                         password, "--verbose"}));
    EXPECT_EQ(runs.back().status, 0) << Describe(runs.back());
    EXPECT_EQ(Encryption::Decrypt(ReadAll(sealed), password), ReadAll(Fixture("small.drawio")));

    // With no password given the tool falls back on its setting, which does not open this file. It
    // must fail with nothing on standard output, so that no garbled document reaches a pipe.
    runs.push_back(Tool({"decipher", sealed.string(), "--verbose"}));
    EXPECT_EQ(runs.back().status, 1) << Describe(runs.back());
    EXPECT_EQ(runs.back().out, "");
    runs.push_back(Tool({"validate", sealed.string(), "--verbose"}));
    EXPECT_EQ(runs.back().status, 1) << Describe(runs.back());
    runs.push_back(Tool({"validate", sealed.string(), "--password", password, "--verbose"}));
    EXPECT_EQ(runs.back().status, 0) << Describe(runs.back());
    // The same password given as a setting must work as well as the option does.
    runs.push_back(Tool({"decipher", sealed.string(), "--setting", "levels.password=" + password}));
    EXPECT_EQ(runs.back().status, 0) << Describe(runs.back());

    // Both the password given here and the game's own are looked for, in both streams. Most of the
    // runs use --verbose, where a printed setting would show up.
    for (const ToolRun& run : runs)
        for (const std::string& printed : {run.out, run.err}) {
            EXPECT_EQ(printed.find(password), std::string::npos) << printed;
            EXPECT_EQ(printed.find(LevelConfigAsset::ENCRYPT_KEY()), std::string::npos) << printed;
        }
}

TEST_F(LevelToolTest, BuildShipsEveryLevelEnciphered) {
    const std::vector<fs::path> levels = ShippedLevels();
    ASSERT_FALSE(levels.empty()) << "no level in " << (kSource / "assets/levels");
    for (const fs::path& level : levels) {
        // The name keeps its stem and changes folder and extension: a level a.drawio is expected
        // as content/levels/a.txt. The build must have run before this test.
        const fs::path shipped =
            fs::path(BOLTWOOD_BINARY_DIR) / "content/levels" / (level.stem().string() + ".txt");
        ASSERT_TRUE(fs::exists(shipped)) << shipped;
        EXPECT_EQ(Encryption::Decrypt(ReadAll(shipped), LevelConfigAsset::ENCRYPT_KEY()),
                  ReadAll(level))
            << shipped;
    }
}

TEST_F(LevelToolTest, RenderWritesAPictureOfTheAskedSizeShowingThePieces) {
    const fs::path level = Temp("level.png"), bare = Temp("bare.png");
    ToolRun run = Tool({"render", Fixture("small.drawio"), "-o", level.string(), "--width", "180",
                        "--height", "320"});
    ASSERT_EQ(run.status, 0) << Describe(run);
    EXPECT_EQ(PngSize(ReadAll(level)), std::make_pair(180u, 320u));

    // The same board with no piece on it draws differently.
    std::string empty = ReadAll(Fixture("small.drawio"));
    // Cuts from the first opening tag through the last closing one. The closing tag is 9
    // characters long, so with first at 100 and last at 500 the cut is 409 characters and ends
    // just after the tag. Whatever stands between the objects goes too.
    const size_t first = empty.find("<object"), last = empty.rfind("</object>");
    empty.erase(first, last + 9 - first);
    WriteAll(Temp("empty.drawio"), empty);
    run = Tool({"render", Temp("empty.drawio").string(), "-o", bare.string(), "--width", "180",
                "--height", "320"});
    ASSERT_EQ(run.status, 0) << Describe(run);
    EXPECT_EQ(PngSize(ReadAll(bare)), std::make_pair(180u, 320u));
    EXPECT_NE(ReadAll(bare), ReadAll(level));

    // Render must refuse a broken level as validate does, naming the cell on standard output.
    run = Tool({"render", Fixture("deep_decimal.drawio"), "-o", Temp("bad.png").string(), "--width",
                "180", "--height", "320"});
    EXPECT_EQ(run.status, 1) << Describe(run);
    EXPECT_NE(run.out.find("cell \"p2\""), std::string::npos) << run.out;
}

TEST_F(LevelToolTest, HelpOfEveryCommandHasExamplesAndMistakesAreUsageErrors) {
    // The empty entry stands for the tool's own help, asked for with --help and no command.
    for (const char* command : {"", "encipher", "decipher", "validate", "render"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> args;
        if (*command) args.push_back(command);
        args.push_back("--help");
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.status, 0) << Describe(run);
        EXPECT_NE(run.out.find("Example"), std::string::npos) << run.out;
    }
    // Status 2 sets a wrong command line, here a render without -o, apart from the 1 that a bad
    // level gives.
    EXPECT_EQ(Tool({"render", Fixture("small.drawio")}).status, 2);
    EXPECT_EQ(Tool({}).status, 2);
}

} // namespace
