/*
 * Gives the game two ways in. StartGame registers the scenes and loads the splash without calling
 * BootGameServices; StartGameScene boots the services itself and goes straight to play.
 */
#include "app/GameBoot.h"

#include "app/AdsBuild.h"
#include "app/GameScene.h"
#include "app/MenuScene.h"
#include "app/SplashScene.h"
#include "app/StoreBuild.h"
#include "app/screens/ScreenRegistry.h"
#include "engine/core/Engine.h"
#include "gui/AudioController.h"
#include "meta/GameService.h"
#include "meta/UserDataService.h"

void BootGameServices(bool adverts) {
    GameService::Instance();
    UserDataService* player = UserDataService::Instance();
    player->StartRoutine(player->Init());
    AudioController::Instance();
    screens::AddScreenManager(engine::Engine::Current());
    StartPurchases();
    // Without adverts the purchases are still started; just the advert services are skipped.
    if (!adverts) return;
    adsbuild::BuildAdServices(engine::Engine::Current());
    GameService::StartAds(GameService::kAdsConsentToday);
}

void RegisterGameScenes(engine::Engine& engine) {
    RegisterSplashScene(engine);
    RegisterMenuScene(engine);
    RegisterGameScene(engine);
}

void StartGame(engine::Engine& engine) {
    // BootGameServices does not install the sheet, so StartGameScene runs without this step.
    InstallPurchaseSheet();
    RegisterGameScenes(engine);
    engine.LoadSceneAsync(SPLASH_SCENE);
}

void StartGameScene(engine::Engine& engine) {
    // Comes before the load, so the services exist when the scene is built.
    BootGameServices();
    RegisterGameScenes(engine);
    engine.LoadSceneAsync(GameService::GAME_SCENE);
}
