#include "app/MenuScene.h"

#include "app/HudBuild.h"
#include "app/SplashScene.h"
#include "app/screens/PopupFrame.h"
#include "engine/core/Engine.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/GameService.h"
#include "meta/MainMenuScene.h"
#include "meta/pets/CollectionIcon.h"
#include "monetisation/IAPRestoreButton.h"
#include "monetisation/RemoveAdsIcon.h"
#include "monetisation/StarterPackButton.h"

#include <fmt/format.h>

using namespace engine;

namespace {

using hud::kCentre;
// Under every screen the screen manager opens.
constexpr int kOrderMenu = popup::kOrderScreen - 20;

void AddBackground(Engine& engine) {
    Canvas& canvas = hud::AddCanvas(engine, "Menu Background", kOrderMenu - 1);
    RectOf(canvas.gameObject());
    Image& art = hud::AddImage(canvas.transform(), "Background", "background_game", kCentre, {0, 0},
                               {1080, 1920});
    art.gameObject().AddComponent<CoverParent>();
}

// The remove-ads icon under the settings and the starter-pack offer under the album, each gone
// once its purchase is made, and the never-seen restore hook.
void AddPurchaseButtons(Transform& root) {
    Button& noAds = hud::AddButton(root, "RemoveAds", "button_round_blue", {1, 1}, {-110, -290},
                                   {150, 150}, false);
    hud::AddImage(noAds.transform(), "Icon", "icon_no_ads", kCentre, {0, 4}, {112, 112});
    popup::AddPressEffect(noAds);
    RemoveAdsIcon& icon = noAds.gameObject().AddComponent<RemoveAdsIcon>();
    noAds.onClick.Add(icon, [&icon] { icon.OnPressed(); });

    Button& starter = hud::AddButton(root, "StarterPack", "button_round_green", {0, 1}, {110, -290},
                                     {150, 150}, false);
    hud::AddImage(starter.transform(), "Icon", "icon_gift", kCentre, {0, 4}, {112, 112});
    popup::AddPressEffect(starter);
    StarterPackButton& offer = starter.gameObject().AddComponent<StarterPackButton>();
    offer.location = "home";
    starter.onClick.Add(offer, [&offer] { offer.OnPressed(); });

    CreateUIObject("Restore", &root).AddComponent<IAPRestoreButton>();
}

// The title the scene shows in place of the main menu screen.
SceneObject& AddTitle(Engine& engine) {
    Canvas& canvas = hud::AddCanvas(engine, "Menu Title", kOrderMenu);
    Transform& root = canvas.transform();
    RectOf(canvas.gameObject());

    hud::AddImage(root, "Logo", "logo", {0.5f, 1}, {0, -470}, {860, 430});

    Image& plate =
        hud::AddImage(root, "Level Plate", "banner_level", kCentre, {0, 20}, {600, 138}, true);
    hud::AddLabel(plate.transform(), "Level", fmt::format("Level {}", GameService::CurrentLevel()),
                  kCentre, {0, 8}, {500, 90}, 64, Color::white(), 4);

    Button& play = popup::AddTextButton(root, "Play", "button_green", "PLAY", kCentre, {0, -380},
                                        {600, 230}, 110);
    play.onClick.Add(play, [] {
        if (GameService* service = GameService::InstanceOrNull()) service->PlayGameFromStart();
    });

    Button& settings = hud::AddButton(root, "Settings", "button_round_blue", {1, 1}, {-110, -110},
                                      {150, 150}, false);
    hud::AddImage(settings.transform(), "Icon", "icon_settings", kCentre, {0, 4}, {112, 112});
    popup::AddPressEffect(settings);
    settings.onClick.Add(settings, [] {
        if (GUIManager* screens = GUIManager::Get()) screens->ShowGUI(GUIName::GUI_SettingsHandler);
    });

    // The pet album, opposite the settings.
    Button& album =
        hud::AddButton(root, "Album", "button_round_green", {0, 1}, {110, -110}, {150, 150}, false);
    hud::AddImage(album.transform(), "Icon", "icon_album", kCentre, {0, 4}, {112, 112});
    popup::AddPressEffect(album);
    CollectionIcon& collection = album.gameObject().AddComponent<CollectionIcon>();
    album.onClick.Add(collection, [&collection] { collection.OnCollectionButtonClicked(); });
    AddPurchaseButtons(root);
    return canvas.gameObject();
}

} // namespace

void RegisterMenuScene(Engine& engine) {
    engine.RegisterScene(GameService::MAIN_MENU_SCENE, [&engine] { SetUpMenuScene(engine); });
}

void SetUpMenuScene(Engine& engine) {
    AddBackground(engine);
    SceneObject& title = AddTitle(engine);
    // Until the entry has decided whether the main menu screen opens.
    title.SetActive(false);
    engine.CreateObject("MainMenuScene").AddComponent<MainMenuScene>().fallbackTitle = &title;
}
