/*
 * Runs the main menu screen: showing it fills the level path, opens the home tab and starts a
 * delayed check that may raise one popup. The path is a window of consecutive levels placed around
 * the player's current one. The shown menu registers itself in a shared instance and hands two
 * hooks to the VIP popup, which lead back to it through static methods; destroying it takes both
 * away. Button handlers open other screens or pass the start of play to the game service.
 */
#include "meta/MainMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/VisualStateSwitcher.h"
#include "gui/AudioController.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "gui/MessagePopup.h"
#include "gui/SoundName.h"
#include "meta/GameService.h"
#include "meta/LevelItemView.h"
#include "meta/UserDataService.h"
#include "meta/shop/ShopTicketManager.h"
#include "monetisation/AdsService.h"
#include "monetisation/VipSubscriptionPopup.h"

#include <algorithm>
#include <exception>

namespace {

// With no screen manager the request is dropped silently, and the caller is not told.
void ShowScreen(int id, const RArereruza::GUI::GUIParams& parameter = {}) {
    if (GUIManager* screens = GUIManager::Get()) screens->ShowGUI(id, parameter);
}

} // namespace

// The window starts one level before the current one, so the last passed level stays in view, and
// is pushed back near the end. With 5 cells and 65 levels, current 10 gives 9 to 13; current 63
// would start at 62, but 62 + 5 reaches 65, so it starts at 65 - 5 + 1 = 61. The start is 1 or
// more only if there are at least as many levels as cells.
int MainMenu::FirstPathLevel(int current, int maxLevel, int cells) {
    int first = std::max(current - 1, 1);
    if (first + cells >= maxLevel) first = maxLevel - cells + 1;
    return first;
}

bool MainMenu::Show(const RArereruza::GUI::GUIParams& parameter) {
    instance = this;
    // The popup and the VIP icon reach the menu through these while it lives.
    VipSubscriptionPopup::tryActiveHome = [] { TryActiveHome(); };
    VipSubscriptionPopup::focusShopVipPass = [] { FocusShopVipPass(); };
    if (AudioController* audio = AudioController::Instance())
        audio->PlayBgMusic(SoundName::bgm_menu);
    if (auto* ads = RArereruza::Services::AdsService::InstanceOrNull())
        ads->ShowBanner("Home_Screen");

    FillLevelPath();
    if (shopTicketManager) shopTicketManager->Init();
    ActiveTab(kTabHome);
    StartRoutine(ICheckPopups());
    engine::Debug::Log("CurrentLevel: {0} - CurrentLevelIndex: {1}", GameService::CurrentLevel(),
                       GameService::CurrentLevelIndex());
    return GUIBase::Show(parameter);
}

void MainMenu::OnDestroy() {
    // A menu that is no longer the registered one must not clear the hooks, since they now serve
    // the menu that replaced it.
    if (instance.get() != this) return;
    instance.reset();
    VipSubscriptionPopup::tryActiveHome = nullptr;
    VipSubscriptionPopup::focusShopVipPass = nullptr;
}

void MainMenu::FillLevelPath() {
    const int cells = static_cast<int>(levelItems.size());
    const int first = FirstPathLevel(GameService::CurrentLevel(), GameService::MaxLevel(), cells);
    for (int i = 0; i < cells; ++i) {
        LevelItemView* cell = levelItems[static_cast<size_t>(i)].get();
        // An empty slot is skipped but still uses up its level number, so the cells after it keep
        // their places.
        if (!cell) continue;
        cell->SetData(LevelData{first + i});
        cell->RefreshCellView();
    }
}

void MainMenu::ActiveTab(int index) {
    for (size_t i = 0; i < buttonStates.size(); ++i)
        if (buttonStates[i]) buttonStates[i]->SetState(static_cast<int>(i) == index ? 1 : 0);
    for (size_t i = 0; i < contentRoot.size(); ++i)
        if (contentRoot[i]) contentRoot[i]->SetActive(static_cast<int>(i) == index);
}

void MainMenu::TryActiveHome() {
    if (MainMenu* menu = instance.get()) menu->ActiveTab(kTabHome);
}

void MainMenu::FocusShopVipPass() {
    MainMenu* menu = instance.get();
    if (!menu) return;
    // The tab is switched first, so the shop's content is active by the time it is scrolled.
    menu->ActiveTab(kTabShop);
    if (menu->shopTicketManager) menu->shopTicketManager->ScrollToVipPass();
}

engine::Routine MainMenu::ICheckPopups() {
    co_await engine::WaitForSeconds{kPopupCheckDelay};
    // The starter pack is tried only when the VIP check showed nothing, so the two popups do not
    // open on top of each other.
    if (!CheckVipSubscriptionPopup()) CheckAndShowStarterPack();
}

bool MainMenu::CheckVipSubscriptionPopup() {
    UserDataService* player = UserDataService::Instance();
    if (!player) return false;
    if (player->IsVipSubscription()) {
        const int today = GameService::UserPlayingDay();
        // The default of -1 matches no day count from 0 up, so a first claim passes. If day 2 is
        // stored and today is 3, the bonus opens and 3 is stored; showing the menu again that day
        // returns false.
        if (engine::PlayerPrefs::GetInt(VIP_CLAIM_REWARD_DAY, -1) == today) return false;
        engine::PlayerPrefs::SetInt(VIP_CLAIM_REWARD_DAY, today);
        // The popup credits the daily tickets as it shows.
        VipSubscriptionPopup::Open(VipSubscriptionPopup::ContentType::DailyBonus);
        return true;
    }
    try {
        auto& vip = player->UserData().vipSubscriptionData;
        if (!vip || vip->VipDays == 0 || vip->wasNotifyExpire) return false;
        engine::Debug::Log("show expried");
        // The mark is set and saved before the popup opens, so the notice is given once and not
        // again at the next menu show.
        vip->wasNotifyExpire = true;
        player->Save(true);
        VipSubscriptionPopup::Open(VipSubscriptionPopup::ContentType::VipExpired);
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError("[MainMenu] The VIP-expired notice failed: {}", e.what());
        // A failure counts as nothing shown, which lets the starter pack check go ahead.
        return false;
    }
}

bool MainMenu::CheckAndShowStarterPack() {
    UserDataService* player = UserDataService::Instance();
    // With no player record the pack counts as not bought and is still offered.
    if (ShowedStarterPack || (player && player->IsBoughtStarterPack())) return false;
    ShowedStarterPack = true;
    // Reports "impression_popup_starter_pack" to the Firebase module once analytics exists.
    ShowScreen(GUIName::GUI_StarterPackPopupHandler);
    return true;
}

void MainMenu::OnPlayButtonClick() {
    // Reports "impression_home_play" to the Firebase module once analytics exists.
    if (GameService* service = GameService::Instance()) service->PlayGameFromStart();
}

void MainMenu::OnSettingButtonClick() {
    ShowScreen(GUIName::GUI_SettingsHandler);
}

void MainMenu::OnCustomizeButtonClick() {
    MessagePopup::Data data;
    data.title = "COMING SOON";
    data.description = "UNLOCKED IN UPCOMING UPDATES";
    data.OnClose = [] {};
    ShowScreen(GUIName::GUI_MessagePopupHandler, {data});
}

void MainMenu::OnHomeTabClick() {
    // The log call sits in the click handlers and not in ActiveTab, so tab changes made by code,
    // such as TryActiveHome, do not count as clicks.
    ActiveTab(kTabHome);
    LogHomeTabClicked();
}

void MainMenu::OnShopTabClick() {
    ActiveTab(kTabShop);
    LogShopTabClicked();
}

void MainMenu::OnSkinTabClick() {
    ActiveTab(kTabSkin);
    LogSkinTabClicked();
}

void MainMenu::LogHomeTabClicked() {
    // Reports "impression_home" to the Firebase module once analytics exists.
}

void MainMenu::LogShopTabClicked() {
    // Reports "impression_shop" to the Firebase module once analytics exists.
}

void MainMenu::LogSkinTabClicked() {
    // Reports "impression_skin" to the Firebase module once analytics exists.
}
