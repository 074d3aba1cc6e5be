#include "app/GameBoot.h"

#include "app/GameScene.h"
#include "engine/core/Engine.h"
#include "gui/AudioController.h"
#include "meta/GameService.h"
#include "meta/UserDataService.h"

void BootGameServices() {
    GameService::Instance();
    UserDataService* player = UserDataService::Instance();
    player->StartRoutine(player->Init());
    AudioController::Instance();
}

void StartGame(engine::Engine& engine) {
    BootGameServices();
    RegisterGameScene(engine);
    engine.LoadSceneAsync(GameService::GAME_SCENE);
}
