// The tutorial in the game scene: a level file's steps shown in order, the taps they refuse with
// their log lines, the boosters held off while it runs, and level 1 from a fresh install.

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/GameManager.h"
#include "gameplay/TutorialController.h"
#include "gameplay/boosters/PowerUpButton.h"
#include "meta/UserDataService.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace scenes;
using engine::Vector2;

namespace {

// A step cell, drawn beside the page as designers do.
LevelCell TutorialCell(std::string id, std::string data) {
    LevelCell cell;
    cell.id = std::move(id);
    cell.shape = "tutorial";
    cell.at = {6.5f, 5};
    // The fields are split by semicolons: first the id of the piece to tap, then the text, then
    // the seconds after which the step moves on by itself (0 waits for the tap), and last the
    // text's height.
    cell.With("tutorialData", std::move(data));
    return cell;
}

// A plank held by b1 and b2, two free holes low on the board, and the steps after the pieces.
std::string Stage(const std::vector<std::string>& steps) {
    std::vector<LevelCell> cells = {BarCell("p1", {0, 2}, 4), BoltCell("b1", {-1.65f, 2}),
                                    BoltCell("b2", {1.65f, 2}), HoleCell("h1", {-3, -4}),
                                    HoleCell("h2", {3, -4})};
    // The cells are named tut1, tut2 and so on, in the order the steps are to be shown.
    for (size_t i = 0; i < steps.size(); ++i)
        cells.push_back(TutorialCell("tut" + std::to_string(i + 1), steps[i]));
    return LevelDocument(cells);
}

// The pick-and-place lesson: b2 first, then h1, whose text plate lies over h1 itself so that its
// tap has to reach the board through it.
const std::vector<std::string> kLesson = {"b2;Tap the screw;0;0;-3", "h1;Now the hole;0;0;-4"};

// A step shows this long after it became current.
constexpr double kShowSeconds = TutorialController::kLeadIn + 0.1;

class TutorialFlowTest : public ::testing::Test {
protected:
    // Called by each test and not from SetUp, because the steps differ. It returns with the first
    // step already on screen, which takes the lead-in and 0.1 seconds more.
    void Start(const std::vector<std::string>& steps = kLesson) {
        fixture = std::make_unique<GameFixture>(GameFixtureOptions::OneStage(Stage(steps)));
        ASSERT_TRUE(fixture->RunUntilPlaying());
        fixture->RunFor(kShowSeconds);
    }

    GameManager& Game() { return fixture->game(); }
    TutorialController& Tutorial() { return *Game().tutorialController; }
    Bolt& BoltOf(const char* id) { return *fixture->PieceAs<Bolt>(id); }
    // Gives the text even while it is hidden, which is why TextShown is a separate check.
    const std::string& Text() { return Tutorial().txtTut->text; }
    bool TextShown() { return Tutorial().txtTut->gameObject().activeInHierarchy(); }
    bool HandShown() { return Tutorial().hand->gameObject().activeInHierarchy(); }
    bool OverlaysShown() {
        return Tutorial().uiGameplayOverlay->activeInHierarchy() &&
               Tutorial().tutorialOverlay->activeInHierarchy();
    }
    // The hand's fingertip is on the piece.
    bool HandOn(const char* id) {
        // Compared in x and y alone, since the hand's depth does not matter for where it points.
        const engine::Vector3 at = Tutorial().hand->position();
        return HandShown() && Vector2::Distance({at.x, at.y}, fixture->WorldPoint(id)) < 0.01f;
    }
    size_t Warnings(const char* line) { return fixture->log().Count(line); }
    // Runs the few frames a tap needs but not the next step's lead-in, so a test that wants that
    // step on screen runs kShowSeconds afterwards.
    void Tap(const char* id) {
        fixture->TapPiece(id);
        fixture->Frames(GameFixture::kFramesAfterTap);
    }

    std::unique_ptr<GameFixture> fixture;
};

} // namespace

TEST_F(TutorialFlowTest, TheStepsGuideThePickAndThePlaceAndThenPlayIsFree) {
    Start();
    EXPECT_TRUE(Game().IsTutorial());
    EXPECT_TRUE(OverlaysShown());
    EXPECT_TRUE(HandOn("b2"));
    EXPECT_TRUE(TextShown());
    EXPECT_EQ(Text(), "Tap the screw");
    EXPECT_EQ(Tutorial().txtTut->transform().localPosition().y, -3);

    Tap("b2");
    EXPECT_TRUE(BoltOf("b2").isSelected);
    fixture->RunFor(kShowSeconds);
    EXPECT_TRUE(HandOn("h1"));
    EXPECT_EQ(Text(), "Now the hole");
    EXPECT_EQ(Tutorial().txtTut->transform().localPosition().y, -4);

    // A tap on empty board does not put the tutorial's bolt down.
    fixture->TapWorld({0, -1});
    fixture->Frames(GameFixture::kFramesAfterTap);
    EXPECT_TRUE(BoltOf("b2").isSelected);
    // The choice is kept in two places, the bolt's own flag and the game's SelectedBolt, and a
    // refused tap has to leave both as they were.
    EXPECT_EQ(Game().SelectedBolt.get(), &BoltOf("b2"));
    EXPECT_GE(Warnings("Donot DeselectCurrentBolt tutorial"), 1u);

    Tap("h1");
    EXPECT_TRUE(Tutorial().Completed);
    EXPECT_FALSE(Game().IsTutorial());
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(TextShown());
    EXPECT_FALSE(OverlaysShown());
    // The tutorial's tap is a real move: b2 now sits at h1.
    EXPECT_LT(Vector2::Distance(fixture->WorldPoint("b2"), fixture->WorldPoint("h1")), 0.01f);

    // Any piece now: b1 into h2 and the plank falls.
    fixture->Play({PickBolt("b1"), TapHole("h2")});
    EXPECT_TRUE(fixture->RunUntilWon(10));
}

struct RefusedTap {
    bool afterThePick; // the tutorial's bolt b2 is picked up first
    const char* tap;
    const char* warning;
};

void PrintTo(const RefusedTap& c, std::ostream* os) {
    *os << c.tap << (c.afterThePick ? " after the pick" : " before the pick");
}

class RefusedTapTest : public TutorialFlowTest, public ::testing::WithParamInterface<RefusedTap> {};

TEST_P(RefusedTapTest, ATapOutsideTheStepIsRefusedWithItsLineAndMovesNothing) {
    const RefusedTap c = GetParam();
    Start();
    // The wait lets the hole's step come on screen. Without it, a tap would meet a step that has
    // not shown yet, a case with a test of its own below.
    if (c.afterThePick) {
        Tap("b2");
        fixture->RunFor(kShowSeconds);
    }
    // Taken after the pick, so that what is compared is the effect of the refused tap alone.
    const std::string text = Text();
    const Vector2 b1 = fixture->WorldPoint("b1"), b2 = fixture->WorldPoint("b2");

    Tap(c.tap);
    // Exactly one line, so the pick before it must not have written the same warning.
    EXPECT_EQ(Warnings(c.warning), 1u);
    EXPECT_FALSE(BoltOf("b1").isSelected);
    EXPECT_EQ(BoltOf("b2").isSelected, c.afterThePick);
    EXPECT_EQ(Game().SelectedBolt.get(), c.afterThePick ? &BoltOf("b2") : nullptr);
    // Compared with exactly 0: a refused tap may not shift a bolt even slightly.
    EXPECT_EQ(Vector2::Distance(fixture->WorldPoint("b1"), b1), 0);
    EXPECT_EQ(Vector2::Distance(fixture->WorldPoint("b2"), b2), 0);
    EXPECT_EQ(Text(), text) << "the step stays";
    EXPECT_FALSE(Tutorial().Completed);
}

// A wrong piece of each kind, before and after the pick. In the second case h1 is the lesson's own
// hole, but it comes too early, as no bolt is held yet.
INSTANTIATE_TEST_SUITE_P(
    Taps, RefusedTapTest,
    ::testing::Values(RefusedTap{false, "b1", "Select difference bolt => skip click"},
                      RefusedTap{false, "h1", "not select bolt yet"},
                      RefusedTap{true, "b1", "SelectedBolt waiting select hole"},
                      RefusedTap{true, "h2", "Select difference hole => skip click"}),
    [](const ::testing::TestParamInfo<RefusedTap>& p) {
        // b1 is tapped in two cases, so the name needs the moment as well to stay unique:
        // "b1BeforeThePick" and "b1AfterThePick".
        return std::string(p.param.tap) + (p.param.afterThePick ? "AfterThePick" : "BeforeThePick");
    });

TEST_F(TutorialFlowTest, AHoleTappedBeforeItsStepShowsWaitsForTheStep) {
    Start();
    Tap("b2");
    // Straight on to h1, before its step has shown: refused, the bolt stays picked up.
    Tap("h1");
    // The early tap gets the same line as a wrong hole, although h1 is the right one.
    EXPECT_EQ(Warnings("Select difference hole => skip click"), 1u);
    EXPECT_TRUE(BoltOf("b2").isSelected);
    // Once the lead-in has passed, the very same tap is accepted.
    fixture->RunFor(kShowSeconds);
    Tap("h1");
    EXPECT_TRUE(Tutorial().Completed) << "the lesson does not hang on a move it missed";
    EXPECT_LT(Vector2::Distance(fixture->WorldPoint("b2"), fixture->WorldPoint("h1")), 0.01f);
}

TEST_F(TutorialFlowTest, AStepWithATimerMovesOnByItself) {
    Start({"p1;Planks fall when nothing holds them;2;0;2", "b2;Tap the screw;0;0;-3"});
    EXPECT_EQ(Text(), "Planks fall when nothing holds them");
    EXPECT_TRUE(HandOn("p1"));
    // Start leaves the step about 0.1 seconds on screen, so this makes about 1.9 of its 2 seconds
    // and the text must still be there.
    fixture->RunFor(1.8);
    EXPECT_EQ(Text(), "Planks fall when nothing holds them");

    // The first 0.2 seconds carry it past the 2 seconds, to about 2.1, and the rest covers the
    // next step's lead-in.
    fixture->RunFor(0.2 + kShowSeconds);
    EXPECT_EQ(Text(), "Tap the screw");
    EXPECT_TRUE(HandOn("b2"));
    EXPECT_FALSE(Tutorial().Completed) << "the last step waits for its tap";
}

TEST_F(TutorialFlowTest, BoostersDoNothingWhileItRuns) {
    Start();
    UserDataService& player = *UserDataService::Instance();
    // Stock of both, so that a booster which did work would show as a smaller number.
    player.SetBoosterUnscrew(3);
    player.SetBoosterUndo(3);
    for (PowerUpButton* button :
         std::vector<PowerUpButton*>{Game().unscrewBtn.get(), Game().undoBtn.get()}) {
        ASSERT_NE(button, nullptr);
        // Marks the button as already met, so that the press is not spent on its explanation.
        button->firstTime = false;
        button->gameObject().GetComponent<engine::Button>()->Press();
    }
    // Called directly as well, past the buttons: the game's own entry points have to refuse, not
    // just what is on screen.
    Game().Unscrew();
    Game().OnUndoBtnClicked();
    fixture->Frames(2);
    EXPECT_FALSE(Game().unsrcew);
    // Still running, so no offer or explanation has opened over the lesson either.
    EXPECT_FALSE(Game().isPaused);
    EXPECT_EQ(player.boosterUnscrew(), 3);
    EXPECT_EQ(player.boosterUndo(), 3);

    Tap("b2");
    fixture->RunFor(kShowSeconds);
    Tap("h1");
    ASSERT_FALSE(Game().IsTutorial());
    Game().Unscrew();
    EXPECT_TRUE(Game().unsrcew) << "the same entry works once the tutorial is over";
    // One of the three is taken as soon as the mode is entered, before any bolt is chosen.
    EXPECT_EQ(player.boosterUnscrew(), 2);
}

TEST(ShippedTutorialTest, LevelOneFromAFreshInstallTeachesTheFirstMove) {
    GameFixtureOptions options;
    options.shippedCatalogue = true;
    GameFixture game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    TutorialController& tutorial = *game.game().tutorialController;
    auto handAt = [&](const char* id) {
        const engine::Vector3 at = tutorial.hand->position();
        return tutorial.hand->gameObject().activeInHierarchy() &&
               Vector2::Distance({at.x, at.y}, game.WorldPoint(id)) < 0.01f;
    };
    // Gives an empty string while the text is hidden, so comparing with "" at the end checks that
    // it has gone.
    auto text = [&] {
        return tutorial.txtTut->gameObject().activeInHierarchy() ? tutorial.txtTut->text
                                                                 : std::string();
    };

    game.RunFor(kShowSeconds);
    EXPECT_TRUE(handAt("b1"));
    EXPECT_EQ(text(), "Tap the screw to pick it up");

    game.TapPiece("b1");
    // Long enough for the tap to take effect and for the next step's lead-in to pass.
    game.RunFor(kShowSeconds);
    EXPECT_TRUE(handAt("h1"));
    EXPECT_EQ(text(), "Now tap an empty hole to screw it in");

    game.TapPiece("h1");
    game.Frames(GameFixture::kFramesAfterTap);
    EXPECT_TRUE(tutorial.Completed);
    EXPECT_EQ(text(), "");
    // No further tap is made: the one move the tutorial teaches is enough to win this stage.
    EXPECT_TRUE(game.RunUntilWon(10));
}
