#pragma once
// The main menu, the one screen of the menu scene: the home tab with the level path around the
// player's level, the play, settings and album buttons; the ticket shop tab; the customise tab.
// Each opening starts the menu music and the home banner and, a moment later, offers at most one
// popup: the daily VIP reward, the VIP-expired notice or the starter pack.

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "framework/gui/GUIBase.h"

#include <vector>

namespace engine {
class SceneObject;
class VisualStateSwitcher;
} // namespace engine
class LevelItemView;
class ShopTicketManager;

class MainMenu : public RArereruza::GUI::GUIBase {
public:
    static constexpr int kTabHome = 0;
    static constexpr int kTabShop = 1;
    static constexpr int kTabSkin = 2;
    // Seconds after the show before the popup check.
    static constexpr float kPopupCheckDelay = 0.2f;
    // Where the shop's scroll view stops for the VIP passes, and how long it takes.
    static constexpr float kVipPassScrollPosition = 0.15f;
    static constexpr float kVipPassScrollSeconds = 0.5f;
    // The stored playing day on which the daily VIP reward was last offered.
    static constexpr const char* VIP_CLAIM_REWARD_DAY = "VIP_ClaimRewardDay";

    // The menu last shown; none once it is destroyed.
    static inline engine::Ref<MainMenu> instance;
    // The starter pack was already offered in this run of the app.
    static inline bool ShowedStarterPack = false;

    engine::Ref<ShopTicketManager> shopTicketManager;
    // The path's cells, top to bottom.
    std::vector<engine::Ref<LevelItemView>> levelItems;
    // One per tab button, in tab order; state 1 active, 0 inactive.
    std::vector<engine::Ref<engine::VisualStateSwitcher>> buttonStates;
    // One content group per tab, in tab order.
    std::vector<engine::Ref<engine::SceneObject>> contentRoot;

    bool Show(const RArereruza::GUI::GUIParams& parameter) override;
    void OnDestroy() override;

    void ActiveTab(int index);
    // Home; for the VIP popup's play-after-buy.
    static void TryActiveHome();
    // The shop scrolled to its VIP passes; for the VIP icon and popup.
    static void FocusShopVipPass();

    void OnPlayButtonClick();
    void OnSettingButtonClick();
    void OnCustomizeButtonClick();
    void OnHomeTabClick();
    void OnShopTabClick();
    void OnSkinTabClick();
    void LogHomeTabClicked();
    void LogShopTabClicked();
    void LogSkinTabClicked();

    // The daily VIP reward or the VIP-expired notice; true when one was shown.
    bool CheckVipSubscriptionPopup();
    // The starter pack, once per run and never once bought; true when shown.
    bool CheckAndShowStarterPack();

    // The first level of a path of `cells` cells around `current` in a catalogue of `maxLevel`.
    static int FirstPathLevel(int current, int maxLevel, int cells);

private:
    void FillLevelPath();
    engine::Routine ICheckPopups();
};
