// The level document test bench: a document loaded by name from its folder is played with the
// simple rules to its end, undone and cleared; a name that would leave the folder is refused; any
// path, plain or enciphered, opens straight into play.

#include "support/HeadlessRun.h"

#include "app/TestBenchScene.h"
#include "framework/Encryption.h"
#include "gameplay/Bar.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/editor/XmlGameManager.h"
#include "level/LevelConfigAsset.h"
#include "level/LevelXmlReader.h"
#include "scenes/game/LevelDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A plank pinned by two bolts, and two free holes below it.
std::string PlankDocument() {
    // The heights matter to the tests: bolts sit at y 2 and free holes at y -4, and FreeHoles
    // tells them apart by the sign of y.
    return scenes::LevelDocument(
        {scenes::BarCell("p1", {0, 2}, 4), scenes::BoltCell("b1", {-1.6f, 2}),
         scenes::BoltCell("b2", {1.6f, 2}), scenes::HoleCell("h1", {-2, -4}),
         scenes::HoleCell("h2", {2, -4})});
}

// Binary mode keeps the bytes exactly as given, which enciphered text needs. The stream closes
// within the statement, so the bench can read the file straight after.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class TestBench : public testing::Test {
protected:
    // The folder and its document are written before the scene is set up, and one frame runs
    // before the manager is looked up. Tests may then load by name at once.
    TestBench() {
        std::filesystem::create_directories(folder);
        Write(folder + "plank.drawio", PlankDocument());
        TestBenchOptions options;
        options.levelsFolder = folder;
        SetUpTestBenchScene(run.engine(), options);
        run.headless().Frame();
        bench = FindObjectOfType<XmlGameManager>();
    }

    Vector2 At(const Component& piece) const {
        const Vector3 p = piece.transform().position();
        return {p.x, p.y};
    }
    // The bolts and holes left to right.
    template <class T>
    std::vector<T*> Pieces() const {
        // Sorting by x makes indexes meaningful to the tests: with the plank document, bolt 0 is
        // the one at x -1.6 and hole 0 the one at x -2.
        auto found = FindObjectsOfType<T>();
        std::sort(found.begin(), found.end(), [](T* a, T* b) {
            return a->transform().position().x < b->transform().position().x;
        });
        return found;
    }
    // Presses where the piece is now, not where it was loaded, then runs 40 frames so that a bolt
    // set moving by the tap can arrive before the next check.
    void Tap(const Component& piece) {
        run.headless().PressAtWorld(At(piece));
        run.headless().Frames(40);
    }
    // The free holes: those no bolt stands in.
    std::vector<BoardHole*> FreeHoles() const {
        // The choice goes by height, not by asking a hole whether it is filled. It fits the
        // document as loaded, and a lower hole stays in the list after a bolt has moved into it.
        std::vector<BoardHole*> free;
        for (BoardHole* hole : Pieces<BoardHole>())
            if (hole->transform().position().y < 0) free.push_back(hole);
        return free;
    }

    // This must stay declared above folder, whose initialiser calls run.dataFolder(); members are
    // built in declaration order.
    HeadlessRun run{"testbench"};
    std::string folder = run.dataFolder() + "/levels/";
    XmlGameManager* bench = nullptr;
};

TEST_F(TestBench, PlaysADocumentFromItsFolderToTheEnd) {
    bench->LoadByName("plank.drawio");
    ASSERT_FALSE(bench->isGameFinished) << bench->LogText();
    EXPECT_EQ(bench->LogText(), "Loaded plank.drawio: 1 plank, 2 bolts");
    run.headless().Frames(10);
    // Both lists are taken before any move, so the indexes keep naming the same pieces while the
    // bolts change place.
    const auto bolts = Pieces<Bolt>();
    const auto holes = FreeHoles();
    ASSERT_EQ(bolts.size(), 2u);
    ASSERT_EQ(holes.size(), 2u);

    // A move takes two taps: the first selects the bolt, the second, on a hole, sends it there and
    // ends the selection.
    Tap(*bolts[0]);
    EXPECT_EQ(bench->SelectedBolt.get(), bolts[0]);
    Tap(*holes[0]);
    EXPECT_EQ(bench->SelectedBolt.get(), nullptr);
    EXPECT_LT(Vector2::Distance(At(*bolts[0]), At(*holes[0])), 0.05f) << "screwed into the hole";
    EXPECT_FALSE(bench->isGameFinished) << "the plank hangs on its other bolt";

    // With the second bolt moved as well, nothing pins the plank, and the longer run gives it time
    // to drop and the bench time to notice.
    Tap(*bolts[1]);
    Tap(*holes[1]);
    run.headless().RunFor(4);
    EXPECT_TRUE(bench->isGameFinished);
    EXPECT_NE(bench->LogText().find(XmlGameManager::kCompleted), std::string::npos)
        << bench->LogText();
}

TEST_F(TestBench, UndoPutsTheBoltBackAndClearEmptiesTheBench) {
    bench->LoadByName("plank.drawio");
    run.headless().Frames(10);
    Bolt& bolt = *Pieces<Bolt>()[0];
    const Vector2 start = At(bolt);
    Tap(bolt);
    Tap(*FreeHoles()[0]);
    // The move from (-1.6, 2) to (-2, -4) covers about 6 units. Requiring more than 1 ensures that
    // the undo check below cannot pass merely because the bolt never left.
    ASSERT_GT(Vector2::Distance(At(bolt), start), 1.f);

    bench->Undo();
    run.headless().Frames(60);
    EXPECT_LT(Vector2::Distance(At(bolt), start), 0.05f);

    bench->Clear();
    run.headless().Frame();
    // The flag is also true on an empty bench, so it does not by itself mean that a level was won;
    // the empty log tells the two apart.
    EXPECT_TRUE(bench->isGameFinished);
    EXPECT_EQ(bench->LogText(), "");
    EXPECT_TRUE(FindObjectsOfType<Bar>(true).empty());
    EXPECT_EQ(bench->levelLoader->transform().childCount(), 0u);
}

TEST_F(TestBench, AMissingDocumentAndABrokenOneAreShownInTheLog) {
    bench->LoadByName("nothere.drawio");
    EXPECT_EQ(bench->LogText(), "Cannot find file: nothere.drawio");
    // The file exists but its tags are left open, so the lookup succeeds and the failure comes
    // from reading it. The log must then hold a new message in place of the earlier one.
    Write(folder + "broken.drawio", "<mxfile><diagram>");
    bench->LoadByName("broken.drawio");
    EXPECT_TRUE(bench->isGameFinished);
    EXPECT_FALSE(bench->LogText().empty());
    EXPECT_EQ(bench->LogText().find("Cannot find file"), std::string::npos) << "cleared first";
}

// The name is a std::string and not a C string because one case carries a zero byte inside it.
struct UnsafeCase {
    const char* label;
    std::string name;
};

// GoogleTest finds this overload by the argument's type and prints the label in place of the raw
// bytes of the struct.
void PrintTo(const UnsafeCase& c, std::ostream* os) {
    *os << c.label;
}

class TestBenchNameTest : public TestBench, public testing::WithParamInterface<UnsafeCase> {};

TEST_P(TestBenchNameTest, ANameThatLeavesTheFolderIsRefusedAndNothingIsBuilt) {
    // A real document just outside the folder, which the name would reach.
    Write(run.dataFolder() + "/outside.drawio", PlankDocument());
    std::string name = GetParam().name;
    // ABSOLUTE is a marker: the data folder is known only once the fixture has been built, so the
    // real path cannot be written in the list of cases.
    if (name == "ABSOLUTE") name = run.dataFolder() + "/outside.drawio";
    bench->LoadByName(name);
    run.headless().Frame();
    EXPECT_TRUE(FindObjectsOfType<Bar>().empty());
    EXPECT_TRUE(bench->isGameFinished);
    // The wording is checked because a name that was merely not found would also leave the bench
    // empty, but with a different message.
    EXPECT_NE(bench->LogText().find("is not a document name"), std::string::npos)
        << bench->LogText();
}

// The Nul case passes its length, 14: 12 characters of plank.drawio, the zero byte and the x.
// Without the length the string would end at the zero byte and become the name of a document that
// does exist.
INSTANTIATE_TEST_SUITE_P(Names, TestBenchNameTest,
                         testing::Values(UnsafeCase{"ParentFolder", "../outside.drawio"},
                                         UnsafeCase{"Absolute", "ABSOLUTE"},
                                         UnsafeCase{"Empty", ""},
                                         UnsafeCase{"Subfolder", "levels/plank.drawio"},
                                         UnsafeCase{"Backslash", "..\\outside.drawio"},
                                         UnsafeCase{"Nul", std::string("plank.drawio\0x", 14)}),
                         [](const testing::TestParamInfo<UnsafeCase>& p) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and requires them to be unique, so the labels are single
                             // words.
                             return std::string(p.param.label);
                         });

struct FormCase {
    const char* label;
    bool enciphered;
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.label;
}

class TestBenchPathTest : public TestBench, public testing::WithParamInterface<FormCase> {};

// Both forms use the same path and LoadPath is given no flag, so it has to tell plain from
// enciphered text by itself. The extension gives no hint either.
TEST_P(TestBenchPathTest, AnyPathOpensStraightIntoPlay) {
    const std::string path = run.dataFolder() + "/anywhere.txt";
    Write(path, GetParam().enciphered ? RArereruza::Utils::Encryption::Encrypt(
                                            PlankDocument(), LevelConfigAsset::ENCRYPT_KEY())
                                      : PlankDocument());
    bench->LoadPath(path);
    run.headless().Frame();
    EXPECT_FALSE(bench->isGameFinished) << bench->LogText();
    // One plank and two bolts are what PlankDocument describes, so these counts show that the text
    // was read whole in either form.
    EXPECT_EQ(FindObjectsOfType<Bar>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Bolt>().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Forms, TestBenchPathTest,
                         testing::Values(FormCase{"Plain", false}, FormCase{"Enciphered", true}),
                         [](const testing::TestParamInfo<FormCase>& p) {
                             return std::string(p.param.label);
                         });

} // namespace
