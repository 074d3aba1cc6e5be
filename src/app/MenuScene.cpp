/*
 * Registers the main menu under the name GameService holds for it and, on each load, builds a
 * background canvas and then the object whose component runs the menu.
 */
#include "app/MenuScene.h"

#include "app/HudBuild.h"
#include "app/SplashScene.h"
#include "app/screens/PopupFrame.h"
#include "engine/core/Engine.h"
#include "meta/GameService.h"
#include "meta/MainMenuScene.h"

using namespace engine;

namespace {

// Under every screen the screen manager opens.
constexpr int kOrderMenu = popup::kOrderScreen - 20;

void AddBackground(Engine& engine) {
    // One order lower than kOrderMenu, which leaves the art 21 below popup::kOrderScreen.
    Canvas& canvas = hud::AddCanvas(engine, "Menu Background", kOrderMenu - 1);
    RectOf(canvas.gameObject());
    Image& art = hud::AddImage(canvas.transform(), "Background", "background_game", hud::kCentre,
                               {0, 0}, {1080, 1920});
    art.gameObject().AddComponent<CoverParent>();
}

} // namespace

void RegisterMenuScene(Engine& engine) {
    // The engine is captured by reference, so it must still exist whenever the scene loads.
    engine.RegisterScene(GameService::MAIN_MENU_SCENE, [&engine] { SetUpMenuScene(engine); });
}

void SetUpMenuScene(Engine& engine) {
    AddBackground(engine);
    engine.CreateObject("MainMenuScene").AddComponent<MainMenuScene>();
}
