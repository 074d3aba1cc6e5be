/*
 * Builds the screen manager from one table: Entries lists a handler type, a template and a motion
 * per screen, and AddScreenManager turns each row into a child object of the manager that carries
 * the handler. The row's id is its slot in listHandler, so the order of the rows does not decide
 * where a handler is found. A new screen needs an id, a template function and a handler type,
 * joined in one row here.
 */
#include "app/screens/ScreenRegistry.h"

#include "app/StoreBuild.h"
#include "app/screens/ScreenTemplates.h"
#include "engine/core/Engine.h"
#include "gui/GUIHandlers.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/shop/PopupTicket.h"
#include "monetisation/AdsTestScreen.h"
#include "monetisation/IAPPopupHandlers.h"

#include <functional>

namespace screens {

using namespace engine;
using RArereruza::GUI::GUIAnimationType;
using RArereruza::GUI::GUIAnimShowHide;
using RArereruza::GUI::GUIHandlerBase;

namespace {

// Popups pop in with a small overshoot and shrink away.
AnimationCurve PopIn() {
    // Each key holds a time, a value and the incoming and outgoing slopes. The value starts at
    // 0.6, reaches 1.06 at 0.16 and settles on 1 at 0.26. The last key has to stay at 1, or the
    // popup would come to rest at the wrong size.
    return AnimationCurve({{0, 0.6f, 0, 6}, {0.16f, 1.06f, 0.8f, 0.8f}, {0.26f, 1, 0, 0}});
}
AnimationCurve PopOut() {
    // Swells to 1.04 at 0.05, then drops to 0.5 at 0.16. The whole curve is shorter than PopIn,
    // 0.16 against 0.26, so closing is quicker than opening.
    return AnimationCurve({{0, 1, 0, 0}, {0.05f, 1.04f, 0, 0}, {0.16f, 0.5f, -6, 0}});
}

enum class Motion { None, Pop };

// One row of the table. AddScreenManager calls make and addHandler later, so listing a screen
// creates no objects by itself.
struct ScreenEntry {
    int id;
    const char* name;
    std::function<Template()> make;
    std::function<GUIHandlerBase&(SceneObject&)> addHandler;
    Motion motion;
};

template <class H>
std::function<GUIHandlerBase&(SceneObject&)> Handler() {
    // The new component is returned as its base, so H has to derive from GUIHandlerBase. A row
    // that needs further settings gives a lambda of its own instead, as the main menu does.
    return [](SceneObject& o) -> GUIHandlerBase& { return o.AddComponent<H>(); };
}

std::vector<ScreenEntry> Entries() {
    return {
        {GUIName::GUI_LoadingHandler, "Loading", LoadingScreen, Handler<LoadingHandler>(),
         Motion::None},
        // Made afresh at each menu visit, so nothing reaches a menu left behind by play.
        {GUIName::GUI_MainMenuHandler, "MainMenu", MainMenuScreen,
         [](SceneObject& o) -> GUIHandlerBase& {
             auto& handler = o.AddComponent<MainMenuHandler>();
             handler.hideAction = RArereruza::GUI::GUIHideAction::Destroy;
             return handler;
         },
         Motion::None},
        {GUIName::GUI_PauseHandler, "Pause", PauseScreen, Handler<PauseHandler>(), Motion::Pop},
        {GUIName::GUI_TimeUpHandler, "TimeUp", TimeUpScreen, Handler<TimeUpHandler>(), Motion::Pop},
        {GUIName::GUI_SettingsHandler, "Settings", SettingsScreen, Handler<SettingsHandler>(),
         Motion::Pop},
        {GUIName::GUI_BoosterHandler, "Booster", BoosterScreen, Handler<BoosterHandler>(),
         Motion::Pop},
        {GUIName::GUI_GameConfigHandler, "GameConfig", GameConfigScreen,
         Handler<GameConfigHandler>(), Motion::Pop},
        {GUIName::GUI_BoosterTutorialHandler, "BoosterTutorial", BoosterTutorialScreen,
         Handler<BoosterTutorialHandler>(), Motion::Pop},
        {GUIName::GUI_LoadingOverlayHandler, "LoadingOverlay", LoadingOverlayScreen,
         Handler<LoadingOverlayHandler>(), Motion::None},
        {GUIName::GUI_MessagePopupHandler, "MessagePopup", MessagePopupScreen,
         Handler<MessagePopupHandler>(), Motion::Pop},
        {GUIName::GUI_ClaimBoosterRewardPopupHandler, "ClaimBoosterRewardPopup",
         ClaimBoosterRewardPopupScreen, Handler<ClaimBoosterRewardPopupHandler>(), Motion::Pop},
        {GUIName::GUI_NoInternetConnectionPopupHandler, "NoInternetConnectionPopup",
         NoInternetConnectionPopupScreen, Handler<NoInternetConnectionPopupHandler>(), Motion::Pop},
        {GUIName::GUI_PetCollectionHandler, "PetCollection", PetCollectionScreen,
         Handler<PetCollectionHandler>(), Motion::Pop},
        {GUIName::GUI_RemoveAdsPopupHandler, "RemoveAdsPopup", RemoveAdsPopupScreen,
         Handler<RemoveAdsPopupHandler>(), Motion::Pop},
        {GUIName::GUI_StarterPackPopupHandler, "StarterPackPopup", StarterPackPopupScreen,
         Handler<StarterPackPopupHandler>(), Motion::Pop},
        {GUIName::GUI_VipSubscriptionPopupHandler, "VipSubscriptionPopup",
         VipSubscriptionPopupScreen, Handler<VipSubscriptionPopupHandler>(), Motion::Pop},
        {GUIName::GUI_TestStoreSheetHandler, "TestStoreSheet", TestStoreSheetScreen,
         Handler<TestStoreSheetHandler>(), Motion::Pop},
        {GUIName::GUI_PopupTicketHandler, "PopupTicket", PopupTicketScreen,
         Handler<PopupTicketHandler>(), Motion::Pop},
        {GUIName::GUI_TestAdHandler, "TestAd", TestAdScreen, Handler<AdsTestScreenHandler>(),
         Motion::None},
        {GUIName::GUI_TestBannerHandler, "TestBanner", TestBannerScreen,
         Handler<AdsTestBannerHandler>(), Motion::None},
    };
}

} // namespace

GUIManager& AddScreenManager(Engine& engine) {
    // A second manager would mean a second handler for each screen, so a live one is returned as
    // it is, without being configured again.
    if (GUIManager* live = engine.FindObjectOfType<GUIManager>()) return *live;
    SceneObject& root = engine.CreateObject("GUIManager");
    engine.DontDestroyOnLoad(root);
    // Handlers are configured before they wake, as the editor would have them.
    root.SetActive(false);
    GUIManager& manager = root.AddComponent<GUIManager>();
    // Sized up front so that each id can be written straight to its slot; an id without a row
    // keeps an empty entry. The ids have to stay below GUIName::Count, as the indexing further
    // down has no check of its own.
    manager.listHandler.assign(GUIName::Count, {});
    for (const ScreenEntry& entry : Entries()) {
        SceneObject& holder = engine.CreateObject(std::string(entry.name) + "Handler");
        // Parented before the handler is added: the holder is made at the top level, and it takes
        // the inactive root above it to keep the new handler from waking.
        holder.transform().SetParent(&root.transform(), false);
        GUIHandlerBase& handler = entry.addHandler(holder);
        handler.guiTemplateObj = entry.make();
        handler.guiName = entry.name;
        // Rows with Motion::None skip this and keep the animation settings the handler came with.
        // For Pop, both directions use Zoom and the two curves give each its own shape.
        if (entry.motion == Motion::Pop) {
            handler.guiAnimType = GUIAnimationType::Scripting;
            handler.showAnim = handler.hideAnim = GUIAnimShowHide::Zoom;
            handler.showCurve = PopIn();
            handler.hideCurve = PopOut();
        }
        manager.listHandler[static_cast<size_t>(entry.id)] = &handler;
    }
    // Activation comes last: by now each handler has its template, name and animation, and its
    // slot in the list is filled.
    root.SetActive(true);
    return manager;
}

} // namespace screens
