// Boosters in play: the booster buttons, their first-use explanation, the offer with its
// escalating ticket price, and the time-up popup's two purchases.

#include "engine/core/Preferences.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/VisualStateSwitcher.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/GameManager.h"
#include "gameplay/boosters/Booster.h"
#include "gameplay/boosters/BoosterConfig.h"
#include "gameplay/boosters/BoosterTutorial.h"
#include "gameplay/boosters/ClaimBoosterRewardPopup.h"
#include "gameplay/boosters/PowerUpButton.h"
#include "gameplay/boosters/TimeUp.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/GameService.h"
#include "meta/UserDataService.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"
#include "scenes/game/SampleStages.h"
#include "support/ScreenPress.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace scenes;

namespace {

// A plank on b1 and b2, two free holes and a reward hole "r1" clear of the plank's swing.
std::string Stage() {
    // Both bolts lie on the plank's row, at x -1.65 and 1.65 with y 2, while the holes lie below
    // it. The last argument makes r1 the reward hole. The tests look pieces up by these ids, so
    // renaming one here breaks them.
    return LevelDocument({BarCell("p1", {0, 2}, 4), BoltCell("b1", {-1.65f, 2}),
                          BoltCell("b2", {1.65f, 2}), HoleCell("h1", {-3, -4}),
                          HoleCell("h2", {3, -4}), HoleCell("r1", {0, -2}, true)});
}

// Every booster at the same prices.
std::shared_ptr<BoosterConfigAsset> Catalogue(std::vector<int> prices) {
    // Walks the game's own id list, so each id there gets an entry, with texts built from the id:
    // UNDO gets "how UNDO works", which the first-use test compares word for word.
    auto asset = std::make_shared<BoosterConfigAsset>();
    for (std::string_view id : BoosterConfig::BoosterIds) {
        BoosterConfig& config = asset->configs.emplace_back();
        config.id = std::string(id);
        config.description = "offer " + config.id;
        config.tutotialDescription = "how " + config.id + " works";
        config.iconName = "booster_undo";
        config.icon = engine::Sprites::Get(config.iconName);
        // Copied rather than moved, since the next pass of the loop needs the same list again.
        config.prices = prices;
    }
    return asset;
}

// Frames enough for a popup's show or hide transition to end.
using testsupport::kTransitionFrames;

// A test calls Start before any other helper, because the fixture pointer is null until then and
// the helpers use it unchecked. The ASSERT checks inside the helpers leave only the helper: the
// test body goes on after such a failure.
class BoostersTest : public ::testing::Test {
protected:
    // The stage as both stages, with `seconds` to play; the player has met every booster
    // button before unless `fresh`.
    void Start(float seconds = 120, std::vector<int> prices = {10, 20, 40}, bool fresh = false) {
        GameFixtureOptions options = GameFixtureOptions::OneStage(Stage());
        options.values = SceneValues{seconds, -1};
        // The catalogue and the stored flags go in after the fixture is built and before its first
        // frame, so the buttons start with both in place.
        fixture = std::make_unique<GameFixture>(options);
        GameService::Instance()->SetBoosterConfigAsset(Catalogue(std::move(prices)));
        if (!fresh)
            for (std::string_view id : BoosterConfig::BoosterIds)
                engine::PlayerPrefs::SetInt(PowerUpButton::FIRST_TIME_PREFIX + std::string(id), 1);
        // The buttons read their first-use flags before their first frame.
        fixture->Frames(1);
        // Buttons that are inactive in the hierarchy are left out of the check. For the others
        // firstTime has to equal `fresh`; a mismatch returns at once, before the run to the
        // playing state.
        for (PowerUpButton* button : Buttons()) {
            if (button->gameObject().activeInHierarchy()) {
                ASSERT_EQ(button->firstTime, fresh) << button->id;
            }
        }
        ASSERT_TRUE(fixture->RunUntilPlaying());
    }

    // Looks the manager up on each call instead of keeping a pointer. The retry test depends on
    // this: it calls Game() again after the old manager has been destroyed.
    GameManager& Game() { return fixture->game(); }
    UserDataService& Player() { return *UserDataService::Instance(); }
    GUIManager& Screens() { return *GUIManager::Get(); }
    bool Shown(int id) { return Screens().IsShowed(id); }
    // The pointers are borrowed from the manager's references, so use them at once and don't keep
    // them across a scene load.
    std::vector<PowerUpButton*> Buttons() {
        GameManager& game = fixture->game();
        return {game.retryBtn.get(), game.undoBtn.get(), game.unscrewBtn.get()};
    }

    // The path is the button's place beneath the screen, such as Panel/Use, in the form that
    // Transform's Find takes.
    void Press(int screen, const char* path) {
        testsupport::PressScreenButton(*fixture, screen, path);
    }
    void Press(PowerUpButton* booster) { testsupport::PressBooster(*fixture, booster); }
    // Moves b2 into h1, so there is a move to take back.
    void Move() {
        // The half second lets the bolt arrive before the next step. The check on canUndo then
        // proves that the move was recorded, without which a press on undo would test nothing.
        fixture->Play({PickBolt("b2"), TapHole("h1"), Wait(0.5f)});
        ASSERT_TRUE(Game().undoBtn->canUndo);
    }
    void BuyUndo() {
        // A purchase leaves undos in stock, and a press with stock spends from it without an
        // offer. Emptying the stock first makes the offer appear on each call. The caller needs a
        // move to undo and enough tickets.
        Player().SetBoosterUndo(0);
        Press(Game().undoBtn.get());
        ASSERT_TRUE(Shown(GUIName::GUI_BoosterHandler));
        Press(GUIName::GUI_BoosterHandler, "Panel/Use");
        // A closed offer is the sign that the purchase went through, since one the player can't
        // pay for stays open.
        ASSERT_FALSE(Shown(GUIName::GUI_BoosterHandler));
    }
    // Runs until the time-up popup shows.
    void RunOutOfTime() {
        // The limit is 1800 frames, 30 seconds at 60 frames a second, far beyond the 2 seconds
        // that the callers play with. Reaching it fails the check instead of hanging.
        ASSERT_TRUE(fixture->headless().RunUntil([&] { return Shown(GUIName::GUI_TimeUpHandler); },
                                                 60 * 30));
    }

    std::unique_ptr<GameFixture> fixture;
};

TEST_F(BoostersTest, TicketPricesRiseThroughALevelAndStartAgainOnTheNextExceptRetry) {
    Start();
    // Plenty for the whole test, which spends 10 + 20 + 40 + 40 on the first stage and 10 on the
    // second, 120 in all.
    Player().SetTicket(1000);
    Player().AddBoosterUsedTime("RETRY");
    // Four purchases against three prices: the fourth has no entry of its own and stays at the
    // last one, 40.
    const std::vector<int> expected = {10, 20, 40, 40};
    for (size_t i = 0; i < expected.size(); ++i) {
        Move();
        const int before = Player().Ticket();
        BuyUndo();
        EXPECT_EQ(before - Player().Ticket(), expected[i]) << "undo " << i + 1;
        // The offer is already hidden here but can still be fetched, and its label keeps the price
        // just paid, not the next one.
        const auto* offer = Screens().GetGUI<Booster>(GUIName::GUI_BoosterHandler);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->priceTxt->text, fmt::format("USE ({})", expected[i]));
        // Gives the undo time to bring b2 back, since the next pass picks it up again.
        fixture->RunFor(0.5);
    }

    // Winning the normal stage loads the hard one in place.
    fixture->Play(OnePlankWin());
    ASSERT_TRUE(fixture->RunUntilWon(10));
    ASSERT_TRUE(fixture->RunUntilPlaying(10));
    ASSERT_TRUE(Game().IsHardLevel());
    GameService& service = *GameService::Instance();
    const BoosterConfigAsset& catalogue = *service.boosterConfigAsset();
    // The price follows the number of uses. UNDO was used four times but counts from zero on the
    // new stage, so it costs the first price, 10. RETRY keeps the one use recorded at the top, so
    // it costs the second, 20.
    EXPECT_EQ(service.GetBoosterPrice(catalogue.GetBoosterConfig("UNDO")), 10);
    EXPECT_EQ(service.GetBoosterPrice(catalogue.GetBoosterConfig("RETRY")), 20)
        << "the retry count carries over";
    Move();
    const int before = Player().Ticket();
    BuyUndo();
    EXPECT_EQ(before - Player().Ticket(), 10);
}

TEST_F(BoostersTest, ShortOfTicketsTheOfferSpendsNothingAndStaysOpen) {
    // A single price of 30 against 25 tickets leaves the player 5 short.
    Start(120, {30});
    Player().SetTicket(25);
    Move();
    Player().SetBoosterUndo(0);
    Press(Game().undoBtn.get());
    ASSERT_TRUE(Shown(GUIName::GUI_BoosterHandler));
    auto* offer = Screens().GetGUI<Booster>(GUIName::GUI_BoosterHandler);
    EXPECT_EQ(offer->priceTxt->text, "USE (30)");
    EXPECT_EQ(offer->ticketTxt->text, "25");
    EXPECT_EQ(offer->titleTxt->text, "UNDO");
    EXPECT_FALSE(offer->watchBtn->activeSelf()) << "no advert to watch";

    const engine::Vector2 bolt = fixture->WorldPoint("b2");
    // Pressed directly on the component so that the test counts the frames itself: two to be in
    // the middle of the shake, then a full transition for it to end.
    offer->transform().Find("Panel/Use")->gameObject().GetComponent<engine::Button>()->Press();
    fixture->Frames(2);
    EXPECT_TRUE(engine::Tweens::IsTweening(&offer->priceTxt->transform())) << "the price shakes";
    fixture->Frames(kTransitionFrames);
    // The shake has to give the label its own scale back, or repeated presses would leave it the
    // wrong size.
    EXPECT_EQ(offer->priceTxt->transform().localScale(), engine::Vector3(1, 1, 1));
    EXPECT_TRUE(Shown(GUIName::GUI_BoosterHandler));
    EXPECT_EQ(Player().Ticket(), 25);
    EXPECT_EQ(Player().boosterUndo(), 0);
    EXPECT_TRUE(Game().isPaused) << "play waits for the offer's answer";
    // Comparing x is enough: the bolt is in h1 at x -3, and an undo would have taken it back to
    // 1.65.
    EXPECT_EQ(fixture->WorldPoint("b2").x, bolt.x) << "nothing was undone";
    // A refused purchase must not count as a use, because the count sets the next price.
    EXPECT_EQ(Player().GetBoosterUsedTime("UNDO"), 0);

    // Closing declines: play resumes and nothing changed.
    Press(GUIName::GUI_BoosterHandler, "Panel/Close");
    EXPECT_FALSE(Shown(GUIName::GUI_BoosterHandler));
    EXPECT_FALSE(Game().isPaused);
    EXPECT_EQ(Player().Ticket(), 25);
    // The declined offer costs the player nothing, not even the chance to undo this move later.
    EXPECT_TRUE(Game().undoBtn->canUndo);
}

TEST_F(BoostersTest, ABoughtUndoTakesBackTheMoveAndLeavesTwoInStock) {
    Start();
    Player().SetTicket(100);
    // Read before the move, so that it is the place the undo has to return the bolt to.
    const engine::Vector2 start = fixture->WorldPoint("b2");
    Move();
    BuyUndo();
    fixture->RunFor(0.5);
    EXPECT_FALSE(Game().isPaused);
    // Buying also performs the undo straight away, with no second press, and two more remain in
    // stock.
    EXPECT_EQ(Player().boosterUndo(), 2);
    EXPECT_EQ(Player().Ticket(), 90);
    EXPECT_LT(engine::Vector2::Distance(fixture->WorldPoint("b2"), start), 1e-3f);
    EXPECT_FALSE(Game().undoBtn->canUndo) << "the only move was taken back";
    EXPECT_EQ(Game().undoBtn->amountTxt->text, "2");
    // The badge is the parent of the amount text, so its visibility is read from the parent. The
    // unscrew test reads the same place and expects it hidden at zero.
    EXPECT_TRUE(Game().undoBtn->amountTxt->transform().parent()->gameObject().activeSelf())
        << "the stock badge shows";

    // The stock pays for the next one without an offer.
    Move();
    Press(Game().undoBtn.get());
    EXPECT_FALSE(Shown(GUIName::GUI_BoosterHandler));
    // The stock goes from 2 to 1 and the tickets stay at 90, so this undo was paid for from stock.
    EXPECT_EQ(Player().boosterUndo(), 1);
    EXPECT_EQ(Player().Ticket(), 90);
}

TEST_F(BoostersTest, ABoughtUnscrewArmsUnscrewModeAndLeavesNoStock) {
    Start();
    Player().SetTicket(100);
    // Picks b1 up first, so that the press on the booster has a selected bolt to put down.
    fixture->TapPiece("b1");
    ASSERT_TRUE(Game().SelectedBolt);
    Press(Game().unscrewBtn.get());
    ASSERT_TRUE(Shown(GUIName::GUI_BoosterHandler));
    EXPECT_TRUE(Game().isPaused);
    EXPECT_FALSE(Game().SelectedBolt) << "the picked-up bolt was put down";
    Press(GUIName::GUI_BoosterHandler, "Panel/Use");
    // The purchase only arms the mode; the bolt is removed by a later tap. What was bought is
    // spent on arming, hence the empty stock below.
    EXPECT_TRUE(Game().unsrcew);
    EXPECT_FALSE(Game().isPaused);
    EXPECT_EQ(Player().boosterUnscrew(), 0);
    EXPECT_EQ(Player().Ticket(), 90);
    EXPECT_FALSE(Game().unscrewBtn->amountTxt->transform().parent()->gameObject().activeSelf());

    // While it waits for its bolt the booster entries do nothing.
    Player().SetBoosterUndo(3);
    // Called on the manager rather than through the buttons, so the entries themselves have to
    // refuse. The unscrew stock is zero, which would otherwise bring up the offer again.
    Game().OnUndoBtnClicked();
    Game().Unscrew();
    EXPECT_EQ(Player().boosterUndo(), 3);
    EXPECT_FALSE(Shown(GUIName::GUI_BoosterHandler));

    // The next tap on a bolt takes it out of the board.
    fixture->TapPiece("b1");
    // The removed piece can no longer be looked up after these frames, so Piece gives null.
    fixture->Frames(2);
    EXPECT_FALSE(Game().unsrcew);
    EXPECT_EQ(fixture->Piece("b1"), nullptr);
}

TEST_F(BoostersTest, TheFirstTapExplainsTheBoosterAndOnlyTheSecondUsesIt) {
    Start(120, {10, 20, 40}, true);
    // A reference is enough here, as this test never loads another scene.
    UndoButton& undo = *Game().undoBtn;
    ASSERT_TRUE(undo.firstTime);
    // Having nothing to undo outranks the first-use look: firstTime is already true, yet the
    // button shows FirstTime only after the move.
    EXPECT_EQ(undo.visualState->currentState(), "Disable") << "nothing to undo yet";
    Move();
    EXPECT_EQ(undo.visualState->currentState(), "FirstTime");
    // One undo in stock separates the two taps: the first has to leave it at 1 and the second has
    // to take it to 0.
    Player().SetBoosterUndo(1);
    const engine::Vector2 moved = fixture->WorldPoint("b2");

    Press(&undo);
    ASSERT_TRUE(Shown(GUIName::GUI_BoosterTutorialHandler));
    auto* explanation = Screens().GetGUI<BoosterTutorial>(GUIName::GUI_BoosterTutorialHandler);
    EXPECT_EQ(explanation->titleTxt->text, "UNDO");
    EXPECT_EQ(explanation->descriptionTxt->text, "how UNDO works");
    // The key is written out in full instead of using the prefix constant, so a changed prefix,
    // which would make stored flags unreadable, fails here.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("first_time_UNDO"), 1);
    EXPECT_FALSE(undo.firstTime);
    EXPECT_EQ(undo.visualState->currentState(), "Normal");
    EXPECT_EQ(Player().boosterUndo(), 1) << "the explanation uses nothing";
    const float left = Game().targetTime;
    fixture->RunFor(1);
    EXPECT_TRUE(Game().isPaused);
    // Exact equality is meant: a whole second passes and the clock may not lose even one frame.
    EXPECT_EQ(Game().targetTime, left) << "the clock waits for the explanation";
    EXPECT_EQ(fixture->WorldPoint("b2").x, moved.x);

    Press(GUIName::GUI_BoosterTutorialHandler, "Panel/Ok");
    EXPECT_FALSE(Shown(GUIName::GUI_BoosterTutorialHandler));
    EXPECT_FALSE(Game().isPaused);

    Press(&undo);
    fixture->RunFor(0.5);
    EXPECT_FALSE(Shown(GUIName::GUI_BoosterTutorialHandler));
    EXPECT_EQ(Player().boosterUndo(), 0);
    EXPECT_NE(fixture->WorldPoint("b2").x, moved.x) << "the second tap undid the move";

    // With the stock gone the next tap offers it.
    Move();
    // The single undo was spent by the second tap, and the explanation does not come back, so the
    // offer is next.
    Press(&undo);
    EXPECT_TRUE(Shown(GUIName::GUI_BoosterHandler));
}

TEST_F(BoostersTest, RetryFromTheTimeUpPopupAlwaysGoesThroughTheOffer) {
    Start(2);
    Player().SetTicket(100);
    // Retries in stock are there to show that this path does not draw on them: the count is still
    // 3 after the purchase.
    Player().SetBoosterReplay(3);
    RunOutOfTime();
    auto* timeUp = Screens().GetGUI<TimeUp>(GUIName::GUI_TimeUpHandler);
    // Both labels read 10 because the catalogue gives every booster the same list and neither has
    // been used yet.
    EXPECT_EQ(timeUp->retryPriceTxt->text, "10");
    EXPECT_EQ(timeUp->addTimePriceTxt->text, "10");

    Press(GUIName::GUI_TimeUpHandler, "Panel/Retry");
    ASSERT_TRUE(Shown(GUIName::GUI_BoosterHandler)) << "even with retries in stock";
    EXPECT_EQ(Player().boosterReplay(), 3);
    // Declining keeps the time-up popup.
    Press(GUIName::GUI_BoosterHandler, "Panel/Close");
    EXPECT_TRUE(Shown(GUIName::GUI_TimeUpHandler));

    Press(GUIName::GUI_TimeUpHandler, "Panel/Retry");
    Press(GUIName::GUI_BoosterHandler, "Panel/Use");
    EXPECT_FALSE(Shown(GUIName::GUI_TimeUpHandler));
    EXPECT_EQ(Player().Ticket(), 90);
    EXPECT_EQ(Player().boosterReplay(), 3);
    // The stage is played again from its start.
    const engine::Ref<GameManager> before = GameManager::instance;
    // A Ref tests false once its object is destroyed, so the condition waits for the old manager
    // to go and a new one to take its place. Checking the instance alone could pass at once with
    // the old one.
    ASSERT_TRUE(
        fixture->headless().RunUntil([&] { return !before && GameManager::instance; }, 60 * 10));
    ASSERT_TRUE(fixture->RunUntilPlaying(10));
    EXPECT_EQ(fixture->StoredLevel(), 0);
    // The stage lasts 2 seconds, so more than 1 left means that the clock was set anew.
    EXPECT_GT(Game().targetTime, 1);
}

TEST_F(BoostersTest, BuyingTimeAtTimeUpResumesWithSixtySecondsAndFreezesTheLevelTimer) {
    Start(2);
    Player().SetTicket(100);
    RunOutOfTime();
    // Time-up marks the game as finished, and the purchase has to clear this mark for play to go
    // on.
    EXPECT_TRUE(Game().isGameFinished);
    Press(GUIName::GUI_TimeUpHandler, "Panel/AddTime");
    ASSERT_TRUE(Shown(GUIName::GUI_BoosterHandler));
    Press(GUIName::GUI_BoosterHandler, "Panel/Use");
    EXPECT_FALSE(Shown(GUIName::GUI_TimeUpHandler));
    EXPECT_FALSE(Game().isGameFinished);
    EXPECT_TRUE(Game().hasUsedBonusTime);
    EXPECT_EQ(Player().Ticket(), 90);
    // The clock is set to 60; the lower bound leaves room for the frames that run before this
    // check.
    EXPECT_GT(Game().targetTime, 59);
    EXPECT_LE(Game().targetTime, 60);

    // All three clocks are read together before the wait. Over the next 2 seconds timer stays put,
    // playTime gains 2 and targetTime loses 2, within 0.05, which is three frames.
    const float timer = Game().timer, playTime = Game().playTime, left = Game().targetTime;
    fixture->RunFor(2);
    EXPECT_EQ(Game().timer, timer) << "the level timer stays where the time ran out";
    EXPECT_NEAR(Game().playTime - playTime, 2, 0.05);
    EXPECT_NEAR(left - Game().targetTime, 2, 0.05);
}

TEST_F(BoostersTest, ABoughtRewardHoleBecomesAnOrdinaryHoleWithoutPausingPlay) {
    Start();
    Player().SetTicket(100);
    // The same pointer is checked before and after the purchase: the hole is changed in place, not
    // replaced by another piece.
    auto* hole = fixture->PieceAs<BoardHole>("r1");
    ASSERT_TRUE(hole->Reward);
    fixture->TapPiece("r1");
    fixture->Frames(kTransitionFrames);
    ASSERT_TRUE(Shown(GUIName::GUI_BoosterHandler));
    // The undo and unscrew offers pause the game, but this one leaves it running.
    EXPECT_FALSE(Game().isPaused);
    Press(GUIName::GUI_BoosterHandler, "Panel/Use");
    EXPECT_FALSE(hole->Reward);
    // A hole with no icon object passes as well as one whose icon is hidden.
    EXPECT_FALSE(hole->rewardIcon && hole->rewardIcon->activeSelf());
    EXPECT_EQ(Player().Ticket(), 90);

    // It takes a bolt like any other hole.
    fixture->Play({PickBolt("b2"), TapHole("r1"), Wait(0.5f)});
    EXPECT_LT(engine::Vector2::Distance(fixture->WorldPoint("b2"), fixture->WorldPoint("r1")),
              0.05f);
}

TEST_F(BoostersTest, ABoosterMissingFromTheCatalogueLeavesPlayRunning) {
    Start();
    auto catalogue = Catalogue({10});
    // Only UNDO is taken out. This catalogue replaces the full one that Start installed.
    std::erase_if(catalogue->configs, [](const BoosterConfig& c) { return c.id == "UNDO"; });
    GameService::Instance()->SetBoosterConfigAsset(catalogue);
    Move();
    Player().SetBoosterUndo(0);
    Press(Game().undoBtn.get());
    // A pause without a popup would leave the player nothing to press to end it, so neither may
    // happen.
    EXPECT_FALSE(Shown(GUIName::GUI_BoosterHandler));
    EXPECT_FALSE(Game().isPaused);
    EXPECT_TRUE(fixture->log().Contains("[GameService] Cannot offer the booster UNDO"));
}

TEST_F(BoostersTest, TheClaimPopupShowsOneSlotPerKnownBoosterAndAnswersOnClaim) {
    Start();
    // A count instead of a flag, so that a second call of the callback would show.
    int closed = 0;
    ClaimBoosterRewardPopup::Data data;
    data.boosterIds = {"UNDO", "NOT_A_BOOSTER"};
    // Amounts pair with ids by position: 3 goes with UNDO, 1 with the unknown id.
    data.boosterAmounts = {3, 1};
    data.OnClose = [&] { ++closed; };
    Screens().ShowGUI(GUIName::GUI_ClaimBoosterRewardPopupHandler, {data});
    fixture->Frames(kTransitionFrames);
    auto* popup =
        Screens().GetGUI<ClaimBoosterRewardPopup>(GUIName::GUI_ClaimBoosterRewardPopupHandler);
    // Two ids against three slots covers a known id, an unknown id and no id at all. The size
    // check also guards the indexing below.
    ASSERT_EQ(popup->boosterSlots.size(), 3u);
    EXPECT_TRUE(popup->boosterSlots[0]->activeSelf());
    EXPECT_EQ(popup->boosterAmounts[0]->text, "x3");
    EXPECT_FALSE(popup->boosterSlots[1]->activeSelf()) << "no entry for that id";
    EXPECT_FALSE(popup->boosterSlots[2]->activeSelf()) << "no id for that slot";
    Press(GUIName::GUI_ClaimBoosterRewardPopupHandler, "Panel/Claim");
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Shown(GUIName::GUI_ClaimBoosterRewardPopupHandler));
    const std::vector<std::string> sounds = fixture->SoundsPlayed();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "reward-claim"), sounds.end());
}

} // namespace
