// The main menu as the game builds it: the level path around the player's level, the gifts of
// ranges still ahead, the tabs, the popup it offers on opening and its buttons.

#include "meta/MainMenu.h"
#include "app/AdsBuild.h"
#include "engine/core/Json.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/VisualStateSwitcher.h"
#include "gui/AudioController.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "gui/MessagePopup.h"
#include "gui/SoundName.h"
#include "level/LevelConfigAsset.h"
#include "meta/GameService.h"
#include "meta/LevelItemView.h"
#include "meta/UserDataService.h"
#include "meta/shop/ShopTicketManager.h"
#include "meta/win/ProgressionConfigAsset.h"
#include "monetisation/AdsService.h"
#include "monetisation/VipSubscriptionPopup.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace scenes;

namespace {

using RArereruza::GUI::GUIStatus;
using VipContent = VipSubscriptionPopup::ContentType;

// Levels as the player counts them. The catalogue holds two stages for each, hence 130 entries.
constexpr int kLevels = 65;

std::string PinnedPlank() {
    return LevelDocument(
        {BarCell("p1", {0, 2}, 4), BoltCell("b1", {-1.65f, 2}), BoltCell("b2", {1.65f, 2})});
}

GameFixtureOptions Options(bool vip) {
    GameFixtureOptions options = GameFixtureOptions::OneStage(PinnedPlank());
    options.vip = vip;
    return options;
}

class MainMenuTest : public ::testing::Test {
protected:
    // The two resets come first because these statics outlive a test and would carry one test's
    // popup history and playing day into the next. Play is then reached before the menu is asked
    // for, so each menu in these tests is opened by going home from a running level.
    explicit MainMenuTest(GameFixtureOptions options = Options(false)) : game(std::move(options)) {
        MainMenu::ShowedStarterPack = false;
        GameService::ResetPlayingDayCache();
        EXPECT_TRUE(game.RunUntilPlaying());
        // A catalogue of 65 levels, every stage the one document.
        LevelConfigAsset& catalogue = *GameService::Instance()->levelConfigAsset();
        // The fixture starts with a single stage document; resizing copies it into the added
        // entries, which makes every level playable.
        catalogue.levels.resize(kLevels * 2, catalogue.levels.front());
    }

    GUIManager& Screens() { return *GUIManager::Get(); }
    bool Showed(int id) { return Screens().IsShowed(id); }

    // Goes home on `level` and runs until the popup check has had its turn.
    MainMenu& OpenMenu(int level = 1) {
        // The stored value is a stage index counted from 0 with two stages to a level, so level 3
        // is stored as 4. It is written before going home so that the menu finds it when it opens.
        engine::PlayerPrefs::SetInt("CurrentLevel", (level - 1) * 2);
        GameService::Instance()->GoToHome();
        EXPECT_TRUE(
            game.headless().RunUntil([&] { return Showed(GUIName::GUI_MainMenuHandler); }, 600));
        // The popup check runs a set delay after opening. Waiting half a second beyond it lets a
        // test trust that a popup not shown by now was not offered.
        game.RunFor(MainMenu::kPopupCheckDelay + 0.5);
        MainMenu* menu = MainMenu::instance.get();
        // GoogleTest's fatal assertions need a void function, and this one returns a reference.
        // Throwing stops the test with a failure instead of using a null menu.
        if (!menu) throw std::logic_error("no main menu");
        return *menu;
    }
    // Plays from the menu and runs until play runs.
    void LeaveForPlay() {
        // Calls the button's handler directly, so it works even while a popup covers the menu.
        MainMenu::instance->OnPlayButtonClick();
        EXPECT_TRUE(game.RunUntilPlaying(20));
    }
    // The path is relative to the menu's own transform. A wrong path throws and names itself, so a
    // renamed element is easy to trace.
    engine::SceneObject& Element(MainMenu& menu, const char* path) {
        engine::Transform* found = menu.transform().Find(path);
        if (!found) throw std::logic_error(std::string("no ") + path);
        return found->gameObject();
    }
    VipSubscriptionPopup* VipPopup() {
        return Screens().GetGUI<VipSubscriptionPopup>(GUIName::GUI_VipSubscriptionPopupHandler);
    }
    // Closes whatever the menu offered.
    void ClosePopups() {
        // Both popups are hidden whichever was offered, so callers need not know. The wait after
        // it lets them go before a test taps what lay beneath.
        Screens().HideGUI(GUIName::GUI_VipSubscriptionPopupHandler);
        Screens().HideGUI(GUIName::GUI_StarterPackPopupHandler);
        game.RunFor(0.5);
    }
    // One entry per tab, in the order of buttonStates: home, shop, skin. The tests expect 1 for
    // the selected tab and 0 for the others.
    std::vector<int> TabStates(MainMenu& menu) {
        std::vector<int> states;
        for (const auto& tab : menu.buttonStates)
            states.push_back(tab->currentIndex());
        return states;
    }
    std::vector<bool> ContentShown(MainMenu& menu) {
        std::vector<bool> shown;
        for (const auto& group : menu.contentRoot)
            shown.push_back(group->activeSelf());
        return shown;
    }

    GameFixture game;
};

// The path on one level of a 65-level catalogue, with ranges ending at 3, 5, 63 and 65.
struct PathCase {
    // One entry for each of the five cells, in path order: the level it shows, its visual state,
    // and whether its gift is visible.
    const char* name;
    int level;
    std::array<int, 5> levels;
    std::array<int, 5> states;
    std::array<bool, 5> gifts;
};

void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.name;
}

// Short names keep each row of the case table on one line.
constexpr int P = LevelItemView::kStatePassed;
constexpr int C = LevelItemView::kStateCurrent;
constexpr int L = LevelItemView::kStateLocked;

// The middle numbers are the first and last level of each range. The ranges follow on without
// gaps, from 1 to 65, so every level on the path falls in exactly one.
std::shared_ptr<const ProgressionConfigAsset> Ranges() {
    auto ranges = std::make_shared<ProgressionConfigAsset>();
    ranges->progressions = {{"a", 1, 3, 10}, {"b", 4, 5, 10}, {"c", 6, 63, 10}, {"d", 64, 65, 10}};
    return ranges;
}

class MainMenuPathTest : public MainMenuTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(MainMenuPathTest, ShowsFiveLevelsAroundThePlayersLevel) {
    const PathCase& c = GetParam();
    MainMenu& menu = OpenMenu(c.level);
    ASSERT_EQ(menu.levelItems.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        LevelItemView& cell = *menu.levelItems[i];
        // The cells were already drawn when the menu opened, so each needs a refresh after its
        // ranges are replaced; otherwise the gifts would still follow the earlier ranges.
        cell.progressionConfigAsset = Ranges();
        cell.RefreshCellView();
        EXPECT_EQ(cell.Data().level, c.levels[i]);
        EXPECT_EQ(cell.levelText->text, std::to_string(c.levels[i]));
        EXPECT_EQ(cell.visualState->currentIndex(), c.states[i]);
        // The fill belongs to passed levels alone; the current level's cell does not show it yet.
        EXPECT_EQ(cell.fillImage->gameObject().activeSelf(), c.states[i] == P);
        EXPECT_EQ(cell.giftGO->activeSelf(), c.gifts[i]);
    }
}

// A gift marks the end of a range that is still ahead. On level 1 that gives levels 3 and 5. On
// level 5 the cell for 5 ends a range but is the current one, so it has none, and the next end,
// 63, is off the path. On level 64 the end at 63 has been passed and only 65 keeps its gift.
INSTANTIATE_TEST_SUITE_P(
    Levels, MainMenuPathTest,
    ::testing::Values(
        PathCase{"Level1", 1, {1, 2, 3, 4, 5}, {C, L, L, L, L}, {0, 0, 1, 0, 1}},
        PathCase{"Level5", 5, {4, 5, 6, 7, 8}, {P, C, L, L, L}, {0, 0, 0, 0, 0}},
        PathCase{"Level60", 60, {59, 60, 61, 62, 63}, {P, C, L, L, L}, {0, 0, 0, 0, 1}},
        PathCase{"Level64", 64, {61, 62, 63, 64, 65}, {P, P, P, C, L}, {0, 0, 0, 0, 1}}),
    [](const ::testing::TestParamInfo<PathCase>& param) { return std::string(param.param.name); });

// The path normally starts one level before the player's, but never below 1. When that start plus
// the five cells reaches the last level, it becomes 61, the last start that fits. Level 60 gives
// 59 + 5 = 64, so 59 stands; level 61 gives 60 + 5 = 65, so it jumps to 61 and the player's own
// level comes first.
TEST(MainMenuFirstLevel, StaysInsideTheCatalogue) {
    EXPECT_EQ(MainMenu::FirstPathLevel(1, 65, 5), 1);
    EXPECT_EQ(MainMenu::FirstPathLevel(2, 65, 5), 1);
    EXPECT_EQ(MainMenu::FirstPathLevel(59, 65, 5), 58);
    EXPECT_EQ(MainMenu::FirstPathLevel(60, 65, 5), 59);
    EXPECT_EQ(MainMenu::FirstPathLevel(61, 65, 5), 61) << "60 + 5 reaches the last level";
    EXPECT_EQ(MainMenu::FirstPathLevel(65, 65, 5), 61);
}

TEST_F(MainMenuTest, OpeningPlaysTheMenuMusicAndLogsTheLevel) {
    OpenMenu(3);
    // The extra time lets the change from the game's music to the menu's finish before the clip is
    // read.
    game.RunFor(1.5);
    AudioController* audio = AudioController::Instance();
    ASSERT_TRUE(audio->pMusic && audio->pMusic->clip());
    EXPECT_EQ(audio->pMusic->clip()->name(), SoundName::bgm_menu) << "the game music is gone";
    EXPECT_TRUE(audio->pMusic->isPlaying());
    // Level 3 starts at stage index (3 - 1) * 2 = 4, and the line must be logged exactly once for
    // one opening.
    EXPECT_EQ(game.log().Count("CurrentLevel: 3 - CurrentLevelIndex: 4"), 1u);
}

class MainMenuBannerTest : public MainMenuTest {
protected:
    // Static because it runs while the base class is still waiting for its argument, before there
    // is an object to call a method on.
    static GameFixtureOptions WithAdverts() {
        GameFixtureOptions options = Options(false);
        options.adverts = GameFixtureOptions::Adverts::OnScreen;
        return options;
    }
    MainMenuBannerTest() : MainMenuTest(WithAdverts()) {}
};

TEST_F(MainMenuBannerTest, OpeningShowsTheHomeBanner) {
    auto* ads = RArereruza::Services::AdsService::InstanceOrNull();
    ASSERT_NE(ads, nullptr);
    // Play's banner, once up, taken down, so only the menu can bring one back.
    ASSERT_TRUE(
        game.headless().RunUntil([&] { return Showed(GUIName::GUI_TestBannerHandler); }, 300));
    // Play has a banner of its own. Unless it is gone before the menu opens, the last check would
    // pass without the menu doing anything.
    ads->HideBanner();
    game.RunFor(0.5);
    ASSERT_FALSE(Showed(GUIName::GUI_TestBannerHandler));
    OpenMenu();
    ClosePopups();
    game.RunFor(1.5);
    // The placement shows who asked for the banner, which its being on screen does not.
    EXPECT_EQ(ads->CurrentBannerAdPlacement(), "Home_Screen");
    EXPECT_TRUE(Showed(GUIName::GUI_TestBannerHandler));
}

TEST_F(MainMenuTest, TabsShowOneContentGroupAtATime) {
    MainMenu& menu = OpenMenu();
    ClosePopups();
    // Home is selected on opening. Tab states and content groups are compared as whole lists, so a
    // second group left open fails as surely as a missing one.
    EXPECT_EQ(TabStates(menu), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(ContentShown(menu), (std::vector<bool>{true, false, false}));

    game.TapUI(Element(menu, "TabBar/ShopTab"));
    EXPECT_EQ(TabStates(menu), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(ContentShown(menu), (std::vector<bool>{false, true, false}));
    game.TapUI(Element(menu, "TabBar/SkinTab"));
    EXPECT_EQ(TabStates(menu), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(ContentShown(menu), (std::vector<bool>{false, false, true}));
    game.TapUI(Element(menu, "TabBar/HomeTab"));
    EXPECT_EQ(ContentShown(menu), (std::vector<bool>{true, false, false}));
}

TEST_F(MainMenuTest, TheVipPopupsHooksReachTheMenuWhileItLives) {
    MainMenu& menu = OpenMenu();
    ClosePopups();
    // The hooks are static and filled in by the menu, so they are tested for content before being
    // called; calling an empty std::function throws.
    ASSERT_TRUE(VipSubscriptionPopup::focusShopVipPass);
    ASSERT_TRUE(VipSubscriptionPopup::tryActiveHome);
    engine::ScrollList& scroll = *menu.shopTicketManager->scroll;
    // Puts the list at a known place first, so that the later position can only be the work of the
    // hook.
    scroll.SetNormalizedPosition({0, 1});

    VipSubscriptionPopup::focusShopVipPass();
    EXPECT_EQ(ContentShown(menu), (std::vector<bool>{false, true, false}));
    // The scroll is animated, and the extra 0.1 lets its last step land before the position is
    // compared.
    game.RunFor(MainMenu::kVipPassScrollSeconds + 0.1);
    EXPECT_NEAR(scroll.normalizedPosition().y, MainMenu::kVipPassScrollPosition, 0.01f);

    VipSubscriptionPopup::tryActiveHome();
    EXPECT_EQ(ContentShown(menu), (std::vector<bool>{true, false, false}));
    game.TapUI(Element(menu, "Home/Vip"));
    EXPECT_EQ(ContentShown(menu), (std::vector<bool>{false, true, false})) << "the VIP icon";

    LeaveForPlay();
    game.RunFor(0.5);
    // The hooks must be emptied along with the menu, or a popup opened during play would call into
    // a menu that has been destroyed.
    EXPECT_FALSE(MainMenu::instance) << "the menu is made afresh at each visit";
    EXPECT_FALSE(VipSubscriptionPopup::focusShopVipPass);
    EXPECT_FALSE(VipSubscriptionPopup::tryActiveHome);
}

TEST_F(MainMenuTest, TheStarterPackIsOfferedOncePerRun) {
    OpenMenu();
    EXPECT_TRUE(Showed(GUIName::GUI_StarterPackPopupHandler));
    // The flag is static, so it outlasts this menu object and is what the next menu goes by.
    EXPECT_TRUE(MainMenu::ShowedStarterPack);
    ClosePopups();
    LeaveForPlay();
    OpenMenu();
    EXPECT_FALSE(Showed(GUIName::GUI_StarterPackPopupHandler)) << "the same run";
}

TEST_F(MainMenuTest, TheStarterPackIsNeverOfferedOnceBought) {
    // Set before the menu opens, because the offer is decided shortly after opening.
    UserDataService::Instance()->SetIsBoughtStarterPack(true);
    MainMenu& menu = OpenMenu();
    EXPECT_FALSE(Showed(GUIName::GUI_StarterPackPopupHandler));
    // The flag is still false, so the refusal comes from the purchase and not from an earlier
    // offer in the same run. The direct call below confirms it.
    EXPECT_FALSE(MainMenu::ShowedStarterPack);
    EXPECT_FALSE(menu.CheckAndShowStarterPack());
}

class MainMenuVipTest : public MainMenuTest {
protected:
    MainMenuVipTest() : MainMenuTest(Options(true)) {}
    // The next day of play, as a new run of the app sees it.
    void NextDay() {
        // Moving the clock alone would not do: the playing day is cached, and the cache has to be
        // cleared before the new date counts. The starter pack flag is reset too, as a fresh start
        // of the app would leave it.
        game.headless().clock().SetUtc(game.headless().clock().UtcNow() + std::chrono::hours(24));
        GameService::ResetPlayingDayCache();
        MainMenu::ShowedStarterPack = false;
    }
};

TEST_F(MainMenuVipTest, TheDailyRewardIsOfferedOncePerPlayingDay) {
    // Tickets are compared with this starting value, so the test does not depend on how many the
    // fixture gives out.
    const int before = UserDataService::Instance()->Ticket();
    OpenMenu();
    ASSERT_TRUE(Showed(GUIName::GUI_VipSubscriptionPopupHandler));
    EXPECT_EQ(VipPopup()->shown(), VipContent::DailyBonus);
    EXPECT_FALSE(Showed(GUIName::GUI_StarterPackPopupHandler)) << "one popup per opening";
    // The bonus is already credited while the popup is still open, so closing it without pressing
    // anything loses nothing.
    EXPECT_EQ(UserDataService::Instance()->Ticket(),
              before + VipSubscriptionPopup::DAILY_TICKET_BONUS);
    // The claimed day is kept in the preferences, and the next opening is refused by it. The -1
    // stands for no claim and cannot be mistaken for day 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MainMenu::VIP_CLAIM_REWARD_DAY, -1),
              GameService::UserPlayingDay());
    ClosePopups();

    LeaveForPlay();
    OpenMenu();
    EXPECT_FALSE(Showed(GUIName::GUI_VipSubscriptionPopupHandler)) << "the same day";
    EXPECT_EQ(UserDataService::Instance()->Ticket(),
              before + VipSubscriptionPopup::DAILY_TICKET_BONUS);
    ClosePopups();

    LeaveForPlay();
    NextDay();
    OpenMenu();
    ASSERT_TRUE(Showed(GUIName::GUI_VipSubscriptionPopupHandler));
    EXPECT_EQ(VipPopup()->shown(), VipContent::DailyBonus);
    // Two bonuses in three openings: first day, same day again, next day.
    EXPECT_EQ(UserDataService::Instance()->Ticket(),
              before + 2 * VipSubscriptionPopup::DAILY_TICKET_BONUS);
}

TEST_F(MainMenuVipTest, AnEndedPassIsNoticedOnceAndTheStarterPackWaits) {
    // Done after the fixture granted the pass and before the menu opens, so the menu meets a
    // player whose pass has just run out.
    UserDataService::Instance()->ExpireVip();
    OpenMenu();
    ASSERT_TRUE(Showed(GUIName::GUI_VipSubscriptionPopupHandler));
    EXPECT_EQ(VipPopup()->shown(), VipContent::VipExpired);
    EXPECT_FALSE(Showed(GUIName::GUI_StarterPackPopupHandler));
    EXPECT_EQ(game.log().Count("show expried"), 1u);
    // Saved at once.
    const auto stored = engine::ParseJson(engine::PlayerPrefs::GetString("USER_DATA_PREF"));
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["vipSubscriptionData"].value("wasNotifyExpire", false), true);
    ClosePopups();

    LeaveForPlay();
    OpenMenu();
    EXPECT_FALSE(Showed(GUIName::GUI_VipSubscriptionPopupHandler)) << "noticed once";
    // The first opening gave its one popup to the expiry notice and left the starter pack flag
    // alone, so the offer is still due on the second.
    EXPECT_TRUE(Showed(GUIName::GUI_StarterPackPopupHandler)) << "not yet offered in this run";
    EXPECT_EQ(game.log().Count("show expried"), 1u);
}

TEST_F(MainMenuTest, CustomiseSaysTheLooksAreComing) {
    MainMenu& menu = OpenMenu();
    ClosePopups();
    game.TapUI(Element(menu, "TabBar/SkinTab"));
    game.TapUI(Element(menu, "Skin/Board/Customise"));
    // The popup does not have to be up in the frame of the tap, so the test waits for it, for a
    // bounded time, before reading its texts.
    ASSERT_TRUE(
        game.headless().RunUntil([&] { return Showed(GUIName::GUI_MessagePopupHandler); }, 120));
    auto* message = Screens().GetGUI<MessagePopup>(GUIName::GUI_MessagePopupHandler);
    EXPECT_EQ(message->title->text, "COMING SOON");
    EXPECT_EQ(message->description->text, "UNLOCKED IN UPCOMING UPDATES");
}

TEST_F(MainMenuTest, PlayStartsTheLevelFromItsNormalStage) {
    MainMenu& menu = OpenMenu(4);
    ClosePopups();
    // Index 7 is the second stage of level 4, whose stages are 6 and 7. It is set after the menu
    // has opened, so the return to 6 checked below is the work of the Play button.
    engine::PlayerPrefs::SetInt("CurrentLevel", 7);
    game.TapUI(Element(menu, "Home/Play"));
    ASSERT_TRUE(game.RunUntilPlaying(20));
    EXPECT_EQ(engine::SceneManager::activeSceneName(), GameService::GAME_SCENE);
    EXPECT_EQ(game.StoredLevel(), 6);
    EXPECT_FALSE(Showed(GUIName::GUI_MainMenuHandler));
}

TEST_F(MainMenuTest, SettingsAndAlbumButtonsOpenTheirScreens) {
    MainMenu& menu = OpenMenu();
    ClosePopups();
    game.TapUI(Element(menu, "Home/Settings"));
    EXPECT_TRUE(
        game.headless().RunUntil([&] { return Showed(GUIName::GUI_SettingsHandler); }, 120));
    // The settings screen is closed and given time to go, so that it cannot take the tap meant for
    // the album button.
    Screens().HideGUI(GUIName::GUI_SettingsHandler);
    game.RunFor(0.5);
    game.TapUI(Element(menu, "Home/Album"));
    EXPECT_TRUE(
        game.headless().RunUntil([&] { return Showed(GUIName::GUI_PetCollectionHandler); }, 120));
}

} // namespace

TEST_F(MainMenuTest, WithoutAdvertsTheTabBarTakesTheBannersRoom) {
    MainMenu& menu = OpenMenu();
    ClosePopups();
    engine::RectTransform& bar = engine::RectOf(Element(menu, "TabBar"));
    // Zero is the bar's resting place while adverts are on; the banner's strip lies below it.
    EXPECT_EQ(bar.anchoredPosition().y, 0) << "above the banner strip";

    // Bought while the menu is open: the bar drops at once.
    UserDataService::Instance()->SetIsRemovedAds(true);
    // No frame is run between the purchase and this check, so the menu has to respond to the
    // change itself and not on a later update.
    EXPECT_EQ(bar.anchoredPosition().y, -adsbuild::kBannerHeight);
    menu.ActiveTab(MainMenu::kTabShop);
    // The list's lower edge comes down by the same banner height as the bar, with the offset of 20
    // between them unchanged. If only one of the two moved, a gap or a hidden row would appear.
    EXPECT_EQ(engine::RectOf(Element(menu, "Shop/ShopArea")).offsetMin().y,
              engine::RectOf(Element(menu, "TabBar")).sizeDelta().y - 20 - adsbuild::kBannerHeight)
        << "the shop list reaches down to the bar";

    // The change works both ways: with adverts back, the bar rises to make room again.
    UserDataService::Instance()->SetIsRemovedAds(false);
    EXPECT_EQ(bar.anchoredPosition().y, 0);
}
