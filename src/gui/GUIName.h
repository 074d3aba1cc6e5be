/*
 * Names the screens by fixed integers that run from 0 without gaps. Because an id is a position,
 * moving or removing one in the middle shifts those after it, and the manager's list has to change
 * in step.
 */
#pragma once
// Screen ids: each is its handler's index in the screen manager's list.

struct GUIName {
    static constexpr int GUI_LoadingHandler = 0;
    static constexpr int GUI_MainMenuHandler = 1;
    static constexpr int GUI_PauseHandler = 2;
    static constexpr int GUI_TimeUpHandler = 3;
    static constexpr int GUI_SettingsHandler = 4;
    static constexpr int GUI_BoosterHandler = 5;
    static constexpr int GUI_GameConfigHandler = 6;
    static constexpr int GUI_BoosterTutorialHandler = 7;
    static constexpr int GUI_PopupTicketHandler = 8;
    static constexpr int GUI_RemoveAdsPopupHandler = 9;
    static constexpr int GUI_StarterPackPopupHandler = 10;
    static constexpr int GUI_LoadingOverlayHandler = 11;
    static constexpr int GUI_MessagePopupHandler = 12;
    static constexpr int GUI_VipSubscriptionPopupHandler = 13;
    static constexpr int GUI_PetCollectionHandler = 14;
    static constexpr int GUI_ClaimBoosterRewardPopupHandler = 15;
    static constexpr int GUI_NoInternetConnectionPopupHandler = 16;
    static constexpr int GUI_TestStoreSheetHandler = 17;
    // The desktop advert networks' test advert and test banner.
    static constexpr int GUI_TestAdHandler = 18;
    static constexpr int GUI_TestBannerHandler = 19;
    // One more than the highest id, 19. A screen added at the end takes 20 and raises this to 21.
    static constexpr int Count = 20;
};
