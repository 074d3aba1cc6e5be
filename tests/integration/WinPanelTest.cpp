// The win panel through the game scene: the check mark and the congratulation with its time text,
// the sticker card with the level's sticker stamping in and its boosters credited, the progression
// screen, the ticket claim and the booster reward popup, the next level, the progression rule, and
// tickets left unclaimed across a restart of the game.

#include "meta/win/WinPanel.h"
#include "app/AdsBuild.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/gui/GUIHandlerBase.h"
#include "gameplay/GameManager.h"
#include "gameplay/boosters/ClaimBoosterRewardPopup.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/GameService.h"
#include "meta/UserDataService.h"
#include "meta/pets/PetConfigAsset.h"
#include "meta/win/CardItem.h"
#include "meta/win/ProgressionConfigAsset.h"
#include "meta/win/StickerItem.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/SampleStages.h"
#include "support/ScreenRect.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <stdlib.h>

using namespace scenes;
using RArereruza::GUI::GUIStatus;

namespace {

// Turns the seconds of RunUntil into a frame limit, so 3 seconds become 180 frames.
constexpr int kFramesPerSecond = 60;

// Ranges (1-5, 30 tickets) and (6-12, 50 tickets).
std::shared_ptr<ProgressionConfigAsset> TwoRanges() {
    auto ranges = std::make_shared<ProgressionConfigAsset>();
    ranges->progressions = {{"first", 1, 5, 30}, {"second", 6, 12, 50}};
    return ranges;
}

// Group 1 gets the meadow background and any other group the forest one, so both names must exist
// among the looks built in Cards.
CardRewardConfig Row(int group, int level, std::string sticker, std::vector<Reward> rewards) {
    CardRewardConfig row;
    row.group = group;
    row.level = level;
    row.stickerBackground = group == 1 ? "meadow" : "forest";
    row.stickerPet = std::move(sticker);
    row.rewards = std::move(rewards);
    return row;
}

// A card of four stickers for levels 1-4 (level 3 gives "undo:2;Unscrew") and one of three for
// levels 5-7 (level 5 gives two undos).
std::shared_ptr<PetConfigAsset> Cards() {
    auto cards = std::make_shared<PetConfigAsset>();
    for (const char* id : {"meadow", "forest"}) {
        CardConfig look;
        look.id = id;
        look.background = engine::Sprites::Get(std::string("card_") + id);
        look.hiddenSticker = engine::Sprites::Get("card_sticker_hidden");
        cards->cardConfigs.push_back(look);
    }
    for (const char* id : {"cat", "dog", "bird", "paw", "fox", "panda", "chick"}) {
        StickerConfig sticker;
        sticker.id = id;
        sticker.sticker = engine::Sprites::Get(std::string("sticker_") + id);
        cards->stickerConfigs.push_back(sticker);
    }
    // The reward types and ids come in mixed case, "booster" and "Booster", "undo" and "Unscrew",
    // and the tests expect all of them to be credited. Levels from 8 on have no row, so they award
    // no sticker.
    cards->cardRewardConfigs = {
        Row(1, 1, "cat", {}),
        Row(1, 2, "dog", {}),
        Row(1, 3, "bird", {{"booster", "undo", 2}, {"Booster", "Unscrew", 1}}),
        Row(1, 4, "paw", {}),
        Row(2, 5, "fox", {{"booster", "undo", 2}}),
        Row(2, 6, "panda", {}),
        Row(2, 7, "chick", {}),
    };
    return cards;
}

class WinPanelTest : public ::testing::Test {
protected:
    // A catalogue of `levels` one-plank levels with the hard stage of `level` loaded.
    void Start(int level, int levels = 14) {
        GameFixtureOptions options;
        // Each level has two stages, the normal one at an even index and the hard one right after
        // it, so 14 levels need 28 entries.
        options.stages.assign(static_cast<size_t>(2 * levels), OnePlankStage());
        options.values = SceneValues{120, -1};
        // Level 3 gives 2 * (3 - 1) + 1 = 5, the hard stage of the third level.
        options.startIndex = 2 * (level - 1) + 1;
        fixture_ = std::make_unique<GameFixture>(options);
        ASSERT_TRUE(fixture_->RunUntilPlaying());
        // Must come before the win, which works out the tickets and the sticker rewards from these
        // tables.
        Inject();
    }
    void Inject() {
        game().progressionConfigAsset = TwoRanges();
        GameService::Instance()->SetPetConfigAsset(Cards());
    }

    GameFixture& fixture() { return *fixture_; }
    // Asks the fixture on each call, because going on to the next level loads the scene anew and
    // replaces the manager. A reference kept from before such a load must not be used.
    GameManager& game() { return fixture_->game(); }
    WinPanel& panel() { return *game().WinPanel; }
    UserDataService& player() { return *UserDataService::Instance(); }

    void RunFor(double seconds) { fixture_->RunFor(seconds); }
    // Returns false when the limit runs out first. The default of 10 seconds is 600 frames.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        return fixture_->headless().RunUntil(done, static_cast<int>(seconds * kFramesPerSecond));
    }
    // The hard stage is won after `seconds` of play; true once the congratulation shows.
    bool WinHardStage(float seconds) {
        // Set right before the win, so this is the time the congratulation reports, whatever was
        // really played.
        game().timer = seconds;
        game().ForceWin();
        return RunUntil([&] { return panel().congratsGO->activeSelf(); }, 3);
    }
    bool BoosterPopupOpen() {
        const GUIStatus status =
            GUIManager::Get()->Handler(GUIName::GUI_ClaimBoosterRewardPopupHandler)->status;
        // A popup still opening counts as open, so the tests need not wait for it to settle.
        return status == GUIStatus::Showing || status == GUIStatus::Showed;
    }
    size_t Played(const std::string& clip) {
        const auto sounds = fixture_->SoundsPlayed();
        return static_cast<size_t>(std::count(sounds.begin(), sounds.end(), clip));
    }
    // Paths are relative to the win panel's root. It throws rather than asserts, because gtest's
    // fatal assertions need a function returning void; gtest reports the exception as a failure of
    // the test.
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* found = fixture_->engine().Find("Win Panel/" + path);
        if (!found) throw std::runtime_error("no " + path);
        return *found;
    }
    void Continue() { fixture_->TapUI(Find("Congrats/Panel/Continue")); }
    void Claim() { fixture_->TapUI(Find("Reward Popup/Panel/Claim")); }

private:
    std::unique_ptr<GameFixture> fixture_;
};

// ---- congratulation -----------------------------------------------------------------------

struct TimeCase {
    const char* name;
    float seconds;
    const char* text;
};

// gtest finds this by argument-dependent lookup and prints the case name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const TimeCase& c, std::ostream* out) {
    *out << c.name;
}

class WinPanelTimeTest : public WinPanelTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(WinPanelTimeTest, AHardWinShowsTheCongratulationWithTheTimeTaken) {
    // Level 13 lies beyond both ranges and all card rows, so no sticker card joins the time text.
    Start(13);
    game().timer = GetParam().seconds;
    game().ForceWin();
    RunFor(0.1);
    EXPECT_TRUE(panel().gameObject().activeSelf());
    EXPECT_TRUE(panel().checkGO->activeSelf()) << "the check mark first";
    EXPECT_FALSE(panel().congratsGO->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return panel().congratsGO->activeSelf(); }, 3));
    EXPECT_FALSE(panel().checkGO->activeSelf());
    EXPECT_EQ(panel().timeText->text, GetParam().text);
    EXPECT_EQ(Played("level-win"), 1u);
    EXPECT_FALSE(panel().cardItem->gameObject().activeSelf()) << "level 13 awards no sticker";
}

// Seconds round half to even: 59.5 gives 60 and 58.5 gives 58. Minutes are split off by the
// unrounded time, so 59.5 stays "60 SECONDS" while 60 becomes "1 MINUTE 0 SECONDS"; 125.4 is 2
// minutes and 5.4 seconds, shown as 5.
INSTANTIATE_TEST_SUITE_P(
    Times, WinPanelTimeTest,
    ::testing::Values(TimeCase{"HalfUpToEven", 59.5f, "YOU TOOK 60 SECONDS"},
                      TimeCase{"HalfDownToEven", 58.5f, "YOU TOOK 58 SECONDS"},
                      TimeCase{"Short", 3.2f, "YOU TOOK 3 SECONDS"},
                      TimeCase{"MinuteAndSeconds", 125.4f, "YOU TOOK 2 MINUTE 5 SECONDS"},
                      TimeCase{"WholeMinute", 60.f, "YOU TOOK 1 MINUTE 0 SECONDS"}),
    [](const ::testing::TestParamInfo<TimeCase>& p) { return p.param.name; });

TEST_F(WinPanelTest, ANormalWinShowsTheCheckMarkAndReloadsIntoTheHardStage) {
    GameFixtureOptions options = GameFixtureOptions::OneStage(OnePlankStage());
    // A fixture of its own, which hides the accessor of the same name. Start is not called, so
    // fixture_ is null here and game(), panel() and the other helpers must not be used.
    GameFixture fixture(options);
    ASSERT_TRUE(fixture.RunUntilPlaying());
    fixture.Play(OnePlankWin());
    ASSERT_TRUE(fixture.RunUntilWon(10));
    // Held over the reload: the last checks read this same panel once the hard stage is playing.
    WinPanel& shown = *fixture.game().WinPanel;
    fixture.RunFor(0.1);
    EXPECT_TRUE(shown.gameObject().activeSelf());
    EXPECT_TRUE(shown.checkGO->activeSelf());
    EXPECT_FALSE(shown.congratsGO->activeSelf());
    ASSERT_TRUE(fixture.RunUntilPlaying(10));
    EXPECT_TRUE(fixture.game().IsHardLevel());
    EXPECT_FALSE(shown.checkGO->activeSelf());
    EXPECT_FALSE(shown.congratsGO->activeSelf()) << "no congratulation after a normal stage";
}

TEST_F(WinPanelTest, TheCardShowsItsGroupAndTheLevelsStickerStampsIn) {
    Start(3);
    ASSERT_TRUE(WinHardStage(20));
    fixture().Frames(1);
    CardItem& card = *panel().cardItem;
    ASSERT_TRUE(card.gameObject().activeSelf());
    EXPECT_EQ(card.background->sprite, engine::Sprites::Get("card_meadow"));
    ASSERT_TRUE(card.rows[0]->activeSelf() && card.rows[1]->activeSelf());
    // The two rows of two laid end to end, so index i is the sticker of level i + 1.
    const std::vector<StickerItem*> stickers = {
        card.stickersRow1[0].get(), card.stickersRow1[1].get(), card.stickersRow2[0].get(),
        card.stickersRow2[1].get()};
    EXPECT_FALSE(stickers[0]->isHidden) << "level 1's sticker is collected";
    EXPECT_FALSE(stickers[1]->isHidden);
    EXPECT_TRUE(stickers[2]->isHidden) << "this level's sticker waits for its stamp";
    EXPECT_TRUE(stickers[2]->stampIcon->gameObject().activeSelf());
    EXPECT_TRUE(stickers[3]->isHidden) << "level 4 is not reached";
    EXPECT_EQ(stickers[3]->hiddenImage->sprite, engine::Sprites::Get("card_sticker_hidden"));

    // With the frame already run this is about 0.47 s after the congratulation showed, just short
    // of the effect at 0.5 s. The steps after it reach about 0.57, 0.82 and 0.92 s, so changing
    // one of them shifts all the later checks.
    RunFor(0.45);
    EXPECT_FALSE(stickers[2]->stampFX->activeSelf());
    RunFor(0.1);
    EXPECT_TRUE(stickers[2]->stampFX->activeSelf()) << "the effect after 0.5 s";
    EXPECT_TRUE(stickers[2]->isHidden);
    EXPECT_EQ(Played("stamp"), 0u);
    RunFor(0.25);
    EXPECT_TRUE(stickers[2]->isHidden) << "0.8 s";
    RunFor(0.1);
    EXPECT_FALSE(stickers[2]->isHidden) << "0.9 s: stamped";
    EXPECT_TRUE(stickers[2]->stickerImage->gameObject().activeSelf());
    EXPECT_FALSE(stickers[2]->stampIcon->gameObject().activeSelf());
    EXPECT_EQ(Played("stamp"), 1u);
    EXPECT_FLOAT_EQ(panel().canvasGroupCardItem->alpha(), 1) << "faded in";
}

TEST_F(WinPanelTest, TheCardsBoostersAreCreditedInUpperCaseAtOnce) {
    Start(3);
    ASSERT_TRUE(WinHardStage(20));
    fixture().Frames(1);
    // Read before continue is pressed: the credit belongs to the win, not to the popup that shows
    // it later.
    EXPECT_EQ(player().boosterUndo(), 2);
    EXPECT_EQ(player().boosterUnscrew(), 1);
    ASSERT_EQ(panel().stickerRewards.size(), 2u);
    // The panel keeps the id as the table spells it; the popup's data has it in upper case.
    EXPECT_EQ(panel().stickerRewards[1].value, "Unscrew");
}

TEST_F(WinPanelTest, AGroupOfThreeShowsOneRow) {
    Start(6);
    ASSERT_TRUE(WinHardStage(20));
    fixture().Frames(1);
    CardItem& card = *panel().cardItem;
    EXPECT_EQ(card.background->sprite, engine::Sprites::Get("card_forest"));
    EXPECT_TRUE(card.rows[0]->activeSelf());
    // Three stickers fit the first row, whereas the card of four splits into two rows of two.
    EXPECT_FALSE(card.rows[1]->activeSelf());
    EXPECT_TRUE(card.stickersRow1[0]->gameObject().activeSelf());
    EXPECT_TRUE(card.stickersRow1[1]->gameObject().activeSelf());
    EXPECT_EQ(player().boosterUndo(), 0) << "level 6 gives no boosters";
}

// ---- continue -------------------------------------------------------------------------------

TEST_F(WinPanelTest, ContinueInsideARangeShowsTheProgressAndThenTheBoosterPopup) {
    Start(3);
    ASSERT_TRUE(WinHardStage(20));
    RunFor(1);
    Continue();
    EXPECT_FALSE(panel().congratsGO->activeSelf());
    engine::CanvasGroup& screen = *panel().LevelCompleteScreen;
    EXPECT_TRUE(screen.gameObject().activeSelf());
    EXPECT_EQ(panel().txtTicked->text, "3/5");
    EXPECT_EQ(panel().txtTickedAmount->text, "X30");
    EXPECT_EQ(panel().txtStickerProgress->text, "2/4") << "one fewer than collected at first";
    EXPECT_TRUE(panel().unlockStickerGroup->activeSelf());

    // By 0.8 s after continue the fade and both bars have ended, and the sticker counter has gone
    // from 2/4 to 3/4.
    RunFor(0.8);
    EXPECT_FLOAT_EQ(screen.alpha(), 1);
    EXPECT_NEAR(panel().progress->fillAmount(), 3.f / 5, 1e-4);
    EXPECT_TRUE(panel().tickedBox->activeSelf());
    EXPECT_FLOAT_EQ(panel().stickerProgress->fillAmount(), 3.f / 4);
    EXPECT_EQ(panel().txtStickerProgress->text, "3/4");

    RunFor(0.85); // 1.65 s after continue
    // The checks at 1.65 and 1.8 s close in on the opening of the booster popup from both sides.
    EXPECT_FALSE(panel().rewardPopup->activeSelf()) << "the range is not finished";
    EXPECT_FALSE(BoosterPopupOpen());
    RunFor(0.15); // 1.8 s
    EXPECT_TRUE(BoosterPopupOpen()) << "1.75 s after continue";
    auto* popup = GUIManager::Get()->GetGUI<ClaimBoosterRewardPopup>(
        GUIName::GUI_ClaimBoosterRewardPopupHandler);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->data(), nullptr);
    // The ids arrive in upper case and in the order of the level's row; boosterAmounts runs
    // parallel to them.
    EXPECT_EQ(popup->data()->boosterIds, (std::vector<std::string>{"UNDO", "UNSCREW"}));
    EXPECT_EQ(popup->data()->boosterAmounts, (std::vector<int>{2, 1}));
    EXPECT_EQ(player().boosterUndo(), 2) << "the popup only shows what was credited";
}

TEST_F(WinPanelTest, TheTicketRewardPopupStaysClearOfTheAdvertBanner) {
    // Level 5's hard stage ends the first range, so the ticket popup opens after continue.
    Start(5);
    ASSERT_TRUE(WinHardStage(20));
    RunFor(1);
    Continue();
    ASSERT_TRUE(RunUntil([&] { return panel().rewardPopup->activeSelf(); }, 3));
    RunFor(1); // the pop-in has settled
    const engine::ScreenSize screen = fixture().engine().screen();
    // The canvas matches the screen's height, so canvas units scale with it.
    const float bannerTop = adsbuild::kBannerHeight * static_cast<float>(screen.height) / 1920;
    const engine::Rect frame = testsupport::ScreenRect(Find("Reward Popup/Panel"));
    const engine::Rect claim = testsupport::ScreenRect(Find("Reward Popup/Panel/Claim"));
    // Screen y grows upward from the bottom edge, where the banner lies, so the lowest edge of
    // each rectangle must be at or above the banner's top.
    EXPECT_GE(frame.yMin(), bannerTop) << "the panel's frame";
    EXPECT_GE(claim.yMin(), bannerTop) << "the claim button";
    EXPECT_LE(frame.yMax(), static_cast<float>(screen.height)) << "nor off the top";
}

TEST_F(WinPanelTest, TheLastLevelOfARangePaysItsTicketsOnceOnTheClaim) {
    Start(5);
    ASSERT_TRUE(WinHardStage(20));
    // The win only sets the tickets aside, in the game and in the player's record; the balance
    // stays 0 until the claim.
    EXPECT_EQ(game().tickedToClaim, 30);
    EXPECT_EQ(player().UnClaimedTicket(), 30);
    RunFor(1);
    Continue();
    EXPECT_EQ(panel().txtTicked->text, "5/5");
    // Just short of the 1.05 s at which the popup opens; the next step goes just past it.
    RunFor(1.0);
    EXPECT_FALSE(panel().rewardPopup->activeSelf());
    RunFor(0.1); // 0.25 + 0.8 s after continue
    ASSERT_TRUE(panel().rewardPopup->activeSelf());
    // Level 5 also gives two undos, so a booster popup is due. This wait goes well past the 1.75 s
    // at which level 3 showed its popup.
    RunFor(2);
    EXPECT_FALSE(BoosterPopupOpen()) << "the tickets wait to be claimed first";
    EXPECT_EQ(player().Ticket(), 0);

    Claim();
    EXPECT_EQ(player().Ticket(), 30);
    EXPECT_EQ(player().UnClaimedTicket(), 0);
    EXPECT_FALSE(panel().rewardPopup->activeSelf());
    EXPECT_EQ(Played("reward-claim"), 1u);
    EXPECT_TRUE(BoosterPopupOpen()) << "after the claim";
    // The range's mark in the record is what makes a later win of it worth nothing.
    EXPECT_EQ(player().UserData().progressionClaimed, std::vector<int32_t>{1});
    game().ClaimTicked();
    EXPECT_EQ(player().Ticket(), 30) << "a second press pays nothing";

    // The same level's hard stage won again pays nothing.
    engine::PlayerPrefs::SetInt(GameManager::CURRENT_LEVEL, 9);
    // The stored index, moved on by the win, has been put back to 9 = 2 * (5 - 1) + 1, so this
    // reload starts level 5's hard stage again.
    game().ReloadLevel();
    ASSERT_TRUE(fixture().RunUntilPlaying());
    ASSERT_TRUE(WinHardStage(20));
    EXPECT_EQ(game().tickedToClaim, 0);
    EXPECT_EQ(player().UnClaimedTicket(), 0);
    RunFor(1);
    Continue();
    EXPECT_FALSE(panel().LevelCompleteScreen->gameObject().activeSelf())
        << "a claimed range is no longer in progress: continue goes on";
    EXPECT_EQ(player().Ticket(), 30);
}

TEST_F(WinPanelTest, ContinueOutsideARangeGoesStraightToTheNextLevel) {
    Start(13);
    ASSERT_TRUE(WinHardStage(20));
    // The win has stored the next index already, before continue: 25 was level 13's hard stage,
    // and 26 is level 14's normal one.
    EXPECT_EQ(fixture().StoredLevel(), 26);
    RunFor(1);
    // A Ref turns false when its object is destroyed, which a plain reference could not show.
    const engine::Ref<GameManager> old(&game());
    Find("Congrats/Panel/Continue").GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(panel().LevelCompleteScreen->gameObject().activeSelf()) << "no progress shown";
    EXPECT_FALSE(panel().gameObject().activeSelf()) << "the panel goes";
    EXPECT_TRUE(GUIManager::Get()->IsShowed(GUIName::GUI_LoadingHandler))
        << "the loading screen comes";
    ASSERT_TRUE(fixture().RunUntilPlaying());
    EXPECT_FALSE(old) << "a new load of the game scene";
    EXPECT_EQ(game().DisplayLevel(), 14);
    EXPECT_FALSE(game().IsHardLevel());
}

// ---- the progression rule -------------------------------------------------------------------

struct ProgressionCase {
    const char* name;
    int level;
    bool hard;
    // Ranges already paid, by the number the player's record uses: 1 is the first range.
    std::vector<int32_t> claimed;
    // The first says that the level lies in an unpaid range, the second that this stage also ends
    // that range.
    bool inProgress, isClear;
    int current, total;
    std::optional<int> ticked; // none: no range
};

void PrintTo(const ProgressionCase& c, std::ostream* out) {
    *out << c.name;
}

class ProgressionRuleTest : public WinPanelTest,
                            public ::testing::WithParamInterface<ProgressionCase> {};

TEST_P(ProgressionRuleTest, GivesThePlaceInTheRange) {
    const ProgressionCase& c = GetParam();
    // The level loaded here does not matter: the rule takes the level and the kind of stage as
    // arguments, and reads the ranges and the claimed list.
    Start(1);
    player().UserData().progressionClaimed = c.claimed;
    const ProgressionDisplayData data = game().CalculateProgression(c.hard, c.level);
    EXPECT_EQ(data.inProgress, c.inProgress);
    EXPECT_EQ(data.isClear, c.isClear);
    EXPECT_EQ(data.current, c.current);
    EXPECT_EQ(data.total, c.total);
    ASSERT_EQ(data.progression.has_value(), c.ticked.has_value());
    if (c.ticked) {
        EXPECT_EQ(data.progression->ticked, *c.ticked);
    }
}

// Both ends of a range count: level 6 is 6 - 6 + 1 = 1 of 12 - 6 + 1 = 7, and level 12 is 7 of 7.
// Only the hard stage of the last level clears a range, so Level5Normal stands at 5 of 5 without
// being clear. A paid range still gives its place and tickets, but is neither in progress nor
// clear.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressionRuleTest,
    ::testing::Values(ProgressionCase{"Level5Hard", 5, true, {}, true, true, 5, 5, 30},
                      ProgressionCase{"Level5Normal", 5, false, {}, true, false, 5, 5, 30},
                      ProgressionCase{"Level3Hard", 3, true, {}, true, false, 3, 5, 30},
                      ProgressionCase{"Level6Hard", 6, true, {}, true, false, 1, 7, 50},
                      ProgressionCase{"Level12Hard", 12, true, {}, true, true, 7, 7, 50},
                      ProgressionCase{"Level13", 13, true, {}, false, false, 0, 0, std::nullopt},
                      ProgressionCase{"Level5HardClaimed", 5, true, {1}, false, false, 5, 5, 30},
                      ProgressionCase{
                          "Level6HardOtherClaimed", 6, true, {1}, true, false, 1, 7, 50}),
    [](const ::testing::TestParamInfo<ProgressionCase>& p) { return p.param.name; });

// ---- a restart ----------------------------------------------------------------------------

// A data folder kept across several runs of the game, removed at the end.
struct KeptFolder {
    // mkdtemp replaces the six X's in place, so path holds the real folder name afterwards. Pass
    // the object by reference: every instance deletes the folder when it ends, so a copy would
    // take it away from the runs still to come.
    KeptFolder() : path((std::filesystem::temp_directory_path() / "boltwood-win-XXXXXX").string()) {
        if (!::mkdtemp(path.data())) throw std::runtime_error("no data folder");
    }
    ~KeptFolder() {
        // The error code overload keeps remove_all from throwing out of the destructor when the
        // folder cannot be deleted.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// The shipped ranges: level 2's hard stage ends the first one.
GameFixtureOptions OverFolder(const KeptFolder& folder, int startIndex) {
    GameFixtureOptions options;
    // Six stages make three levels: index 3 is level 2's hard stage and index 4 the normal stage
    // of level 3.
    options.stages.assign(6, OnePlankStage());
    options.values = SceneValues{120, -1};
    options.startIndex = startIndex;
    options.dataFolder = folder.path;
    return options;
}

struct MenuVisit {
    int waiting; // unclaimed tickets the stored record holds at the start
    int tickets; // held once at the menu
};

// The next start of the game over the folder, straight to the menu.
MenuVisit GoHomeAfterRestart(const KeptFolder& folder) {
    GameFixture again(OverFolder(folder, 4));
    again.Frames(2);
    // Read before going home, because the menu pays the waiting tickets and sets the count to 0.
    MenuVisit visit{UserDataService::Instance()->UnClaimedTicket(), 0};
    GameService::Instance()->GoToHome();
    EXPECT_TRUE(again.headless().RunUntil(
        [&] { return again.engine().activeSceneName() == GameService::MAIN_MENU_SCENE; }, 600));
    EXPECT_EQ(UserDataService::Instance()->UnClaimedTicket(), 0);
    visit.tickets = UserDataService::Instance()->Ticket();
    return visit;
}

// The next start of the game over the folder, winning the range's last hard stage again: what it
// would pay.
int TicketsOfAReplay(const KeptFolder& folder) {
    GameFixture again(OverFolder(folder, 3));
    EXPECT_TRUE(again.RunUntilPlaying());
    again.Play(OnePlankWin());
    EXPECT_TRUE(again.RunUntilWon(10));
    again.Frames(2);
    return again.game().tickedToClaim;
}

int FirstRangeTickets() {
    // Read from the shipped table, so the test keeps working when the amount changes.
    return ProgressionConfigAsset::Load().value()->progressions.front().ticked;
}

// The parameter is whether the tickets were claimed before the kill. Both cases must end with the
// same balance.
class UnclaimedAcrossRestartTest : public ::testing::TestWithParam<bool> {};

TEST_P(UnclaimedAcrossRestartTest, TicketsWaitingWhenTheGameIsKilledArePaidOnceAtTheMenu) {
    const bool claimedFirst = GetParam();
    // Declared outside the block below, so it outlives that run and the restarts can read what was
    // saved.
    KeptFolder folder;
    {
        GameFixture first(OverFolder(folder, 3));
        ASSERT_TRUE(first.RunUntilPlaying());
        first.Play(OnePlankWin());
        ASSERT_TRUE(first.RunUntilWon(10));
        ASSERT_TRUE(first.headless().RunUntil(
            [&] { return first.game().WinPanel->congratsGO->activeSelf(); }, 180));
        if (claimedFirst) first.game().ClaimTicked();
        // Dropped without quitting: the game is killed.
    }
    const int range = FirstRangeTickets();
    const MenuVisit home = GoHomeAfterRestart(folder);
    // Paid by the menu in one case and by the claim in the other, but once in both. The waiting
    // count depends on the case, so it is not compared here.
    EXPECT_EQ(home.tickets, range);
    // Killed again at the menu: the record already says they were paid.
    const MenuVisit again = GoHomeAfterRestart(folder);
    EXPECT_EQ(again.waiting, 0);
    EXPECT_EQ(again.tickets, range);
    EXPECT_EQ(TicketsOfAReplay(folder), 0) << "the range was recorded as paid";
}

INSTANTIATE_TEST_SUITE_P(Claims, UnclaimedAcrossRestartTest, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "ClaimedThenKilled" : "Unclaimed"; });

} // namespace
