/*
 * Drives the game's screens from a list of names and frame numbers. ReadScriptedScreen turns text
 * into an entry and refuses names that neither the action table here nor the store actions know.
 * ScriptedScreens::Update then counts its own calls and runs the entries due on the current one.
 * Actions in the table do nothing when the manager, service or screen they need is absent, so
 * those that act on a screen must be scripted after the one that opens it.
 */
#include "app/ScreenshotScript.h"

#include "app/StoreBuild.h"

#include "analytics/GameConfig.h"
#include "engine/core/Settings.h"
#include "engine/ui/InputField.h"
#include "gameplay/GameManager.h"
#include "gameplay/boosters/Booster.h"
#include "gameplay/boosters/ClaimBoosterRewardPopup.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "gui/LoadingOverlay.h"
#include "gui/MessagePopup.h"
#include "gui/NoInternetConnectionPopup.h"
#include "meta/GameService.h"
#include "meta/Loading.h"
#include "meta/MainMenu.h"
#include "meta/shop/PopupTicket.h"
#include "meta/shop/ShopTicketManager.h"
#include "meta/win/WinPanel.h"
#include "monetisation/AdsService.h"

#include <charconv>
#include <functional>
#include <map>

namespace {

// Without a GUIManager the request is dropped, not kept for a later frame.
void Show(int id, RArereruza::GUI::GUIParams parameter = {}) {
    if (GUIManager* screens = GUIManager::Get()) screens->ShowGUI(id, parameter);
}

// The main menu's tab `index`, with the popup the menu offered on opening closed.
void MenuTab(int index) {
    // With no menu the function leaves before it hides any popup.
    MainMenu* menu = MainMenu::instance.get();
    if (!menu) return;
    if (GUIManager* screens = GUIManager::Get()) {
        screens->HideGUI(GUIName::GUI_StarterPackPopupHandler);
        screens->HideGUI(GUIName::GUI_VipSubscriptionPopupHandler);
    }
    menu->ActiveTab(index);
}

// The open developer dialog with `code` typed and confirmed.
void EnterDeveloperCode(const char* code) {
    // The dialog is only looked up here, not opened, so "gameconfig" has to run first, for example
    // gameconfig@10 and then gameconfig-unlock@20.
    GUIManager* screens = GUIManager::Get();
    GameConfig* dialog =
        screens ? screens->GetGUI<GameConfig>(GUIName::GUI_GameConfigHandler) : nullptr;
    if (!dialog || !dialog->passwordInput) return;
    // The text goes in before the confirm, since the confirm call is given no code of its own.
    dialog->passwordInput->SetText(code);
    dialog->OnConfirmBtnClicked();
}

// The table is built on the first call and shared by the name check and by Update. A name added
// here must also be typed into ScriptedScreenNames, which does not read the table.
const std::map<std::string, std::function<void()>, std::less<>>& Actions() {
    static const std::map<std::string, std::function<void()>, std::less<>> actions = {
        {"pause",
         [] {
             if (GameManager* game = GameManager::instance.get()) game->Pause();
         }},
        {"settings", [] { Show(GUIName::GUI_SettingsHandler); }},
        {"booster",
         [] {
             if (GameService* service = GameService::Instance())
                 service->ShowUndoBooster([](bool, const BoosterConfig*) {});
         }},
        {"booster-tutorial",
         [] {
             if (GameService* service = GameService::Instance())
                 service->ShowBoosterTutorial("UNDO", [](const BoosterConfig*) {});
         }},
        // The real time-up: the clock runs out a moment later and the controller opens its popup.
        {"timeup",
         [] {
             // The popup needs further frames to appear: 0.05 s is about 3 frames at 60 a second,
             // so the picture has to be taken later than this action's frame.
             if (GameManager* game = GameManager::instance.get()) game->targetTime = 0.05f;
         }},
        {"loading",
         [] { Show(GUIName::GUI_LoadingHandler, {Loading::Data{[] { return 0.62f; }}}); }},
        {"gameconfig", [] { Show(GUIName::GUI_GameConfigHandler); }},
        // On the open developer dialog: the unlock code, a wrong one, the tickets button.
        {"gameconfig-unlock",
         [] {
             // The code comes from the settings, so it is not repeated here. The temporary string
             // behind c_str() lives until the call returns; the pointer must not be kept after
             // that.
             if (const auto settings = engine::Settings::Current())
                 EnterDeveloperCode(settings->GetString(GameConfig::UNLOCK_CODE_SETTING).c_str());
         }},
        {"gameconfig-wrong", [] { EnterDeveloperCode("123456"); }},
        {"gameconfig-tickets",
         [] {
             GUIManager* screens = GUIManager::Get();
             if (GameConfig* dialog =
                     screens ? screens->GetGUI<GameConfig>(GUIName::GUI_GameConfigHandler)
                             : nullptr)
                 dialog->OnAddTicketsBtnClicked();
         }},
        {"loading-overlay", [] { Show(GUIName::GUI_LoadingOverlayHandler); }},
        {"claim-booster",
         [] {
             ClaimBoosterRewardPopup::Data data;
             // Ids and amounts pair up by position: 2 of UNDO, 1 of UNSCREW and 1 of BONUS_60S.
             // Keep both lists the same length.
             data.boosterIds = {"UNDO", "UNSCREW", "BONUS_60S"};
             data.boosterAmounts = {2, 1, 1};
             data.OnClose = [] {};
             Show(GUIName::GUI_ClaimBoosterRewardPopupHandler, {data});
         }},
        {"album", [] { Show(GUIName::GUI_PetCollectionHandler); }},
        {"message",
         [] {
             MessagePopup::Data data;
             data.title = "NOTICE";
             data.description = "Your progress is saved on this device.";
             Show(GUIName::GUI_MessagePopupHandler, {data});
         }},
        {"nointernet",
         [] {
             NoInternetConnectionPopup::Data data;
             data.title = "No Internet Connection";
             data.message = "Please check your internet connection and try again.";
             data.require = true;
             Show(GUIName::GUI_NoInternetConnectionPopupHandler, {data});
         }},
        // The stage won after 74.6 s of play; on a hard stage the congratulation follows.
        {"win",
         [] {
             if (GameManager* game = GameManager::instance.get()) {
                 // Set before ForceWin, so that the win starts from the same play time on every
                 // run.
                 game->timer = 74.6f;
                 game->ForceWin();
             }
         }},
        {"win-continue",
         [] {
             if (GameManager* game = GameManager::instance.get())
                 if (game->WinPanel) game->WinPanel->ContinueResult();
         }},
        {"win-claim",
         [] {
             if (GameManager* game = GameManager::instance.get()) game->ClaimTicked();
         }},
        {"menu-home", [] { MenuTab(MainMenu::kTabHome); }},
        {"menu-shop", [] { MenuTab(MainMenu::kTabShop); }},
        {"menu-skins", [] { MenuTab(MainMenu::kTabSkin); }},
        {"menu-customise",
         [] {
             // The tab is chosen first and the button pressed on it after. The menu is looked up
             // again because MenuTab does not report whether it found one.
             MenuTab(MainMenu::kTabSkin);
             if (MainMenu* menu = MainMenu::instance.get()) menu->OnCustomizeButtonClick();
         }},
        // The advert service's own requests: the win's interstitial and the undo offer's advert.
        {"ad-interstitial",
         [] {
             if (auto* ads = RArereruza::Services::AdsService::InstanceOrNull())
                 ads->ShowInterstitial({}, {}, {}, {}, "ad_interstitial_win",
                                       "ad_interstitial_win");
         }},
        {"ad-rewarded",
         [] {
             if (auto* ads = RArereruza::Services::AdsService::InstanceOrNull())
                 ads->ShowRewardVideo({}, {}, {}, {}, "ad_rewarded_boost_undo",
                                      "ad_rewarded_boost_undo");
         }},
        // The ticket shop from the counter's plus button; a pack bought in it (the purchase sheet
        // follows); USE pressed on the open booster offer (short of tickets it opens the shop).
        {"ticket-popup", [] { Show(GUIName::GUI_PopupTicketHandler); }},
        {"ticket-buy",
         [] {
             // Works on the ticket shop that is already there, so "ticket-popup" has to come
             // earlier in the script; without the shop or its manager nothing is bought.
             GUIManager* screens = GUIManager::Get();
             auto* shop =
                 screens ? screens->GetGUI<PopupTicket>(GUIName::GUI_PopupTicketHandler) : nullptr;
             if (shop && shop->manager) shop->manager->FindAndBuyItem("tovalinapp.ticket_300");
         }},
        {"ticket-use",
         [] {
             // Needs the booster offer, which "booster" asks the game service to show.
             GUIManager* screens = GUIManager::Get();
             if (auto* offer =
                     screens ? screens->GetGUI<Booster>(GUIName::GUI_BoosterHandler) : nullptr)
                 offer->OnUseBtnClicked();
         }},
    };
    return actions;
}

} // namespace

const char* ScriptedScreenNames() {
    // Static, so the returned pointer stays valid after the call. The names are typed by hand to
    // match the keys of Actions(); only the store's names are fetched.
    static const std::string names =
        std::string("pause, settings, booster, booster-tutorial, timeup, loading, gameconfig, "
                    "gameconfig-unlock, gameconfig-wrong, gameconfig-tickets, loading-overlay, "
                    "claim-booster, album, message, nointernet, win, win-continue, win-claim, "
                    "ad-interstitial, ad-rewarded, menu-home, menu-shop, menu-skins, "
                    "menu-customise, ") +
        "ticket-popup, ticket-buy, ticket-use, " + StoreActionNames();
    return names.c_str();
}

std::optional<ScriptedScreen> ReadScriptedScreen(std::string_view text) {
    // Splits at the last '@': "pause@40" gives the name "pause" and the number text "40". Text
    // without an '@' is refused.
    const size_t at = text.rfind('@');
    if (at == std::string_view::npos) return std::nullopt;
    ScriptedScreen screen{std::string(text.substr(0, at)), 0};
    const std::string_view number = text.substr(at + 1);
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), screen.frame);
    // The whole number text must be used up, so "40x" is refused, as are an empty number and one
    // too large for an int. Frame 0 is refused because Update counts from 1 and would never reach
    // it. Checking the name here reports a typing error at once, not in the middle of a run.
    if (error != std::errc{} || end != number.data() + number.size() || screen.frame < 1 ||
        !(Actions().contains(screen.name) || IsStoreAction(screen.name)))
        return std::nullopt;
    return screen;
}

void ScriptedScreens::Update() {
    // Counted up before the comparison, so the first Update is frame 1.
    ++frame_;
    for (const ScriptedScreen& screen : screens) {
        // An exact match makes an entry run once. Entries sharing a frame run in list order, so an
        // opening action can stand before the one that uses its screen.
        if (screen.frame != frame_) continue;
        // The table is asked first, so a name also known to the store actions would run the
        // table's version.
        if (auto action = Actions().find(screen.name); action != Actions().end())
            action->second();
        else
            RunStoreAction(screen.name);
    }
}
