#include "meta/GameService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "level/ConfigError.h"
#include "level/LevelConfigAsset.h"
#include "meta/UserDataService.h"
#include "platform/Vibration.h"

namespace {
constexpr const char* CURRENT_LEVEL_PREF = "CurrentLevel";
} // namespace

LevelConfigAsset* GameService::levelConfigAsset() {
    if (!catalogue_ && !catalogueFailed_) {
        try {
            catalogue_ = LevelConfigAsset::Load();
        } catch (const ConfigError& e) {
            catalogueFailed_ = true;
            engine::Debug::LogError("[GameService] The level catalogue cannot be loaded: {}",
                                    e.what());
        }
    }
    return catalogue_.get();
}

void GameService::SetLevelConfigAsset(std::shared_ptr<LevelConfigAsset> catalogue) {
    catalogue_ = std::move(catalogue);
    catalogueFailed_ = false;
}

int GameService::CurrentLevelIndex() {
    return engine::PlayerPrefs::GetInt(CURRENT_LEVEL_PREF, 0);
}

int GameService::CurrentLevel() {
    return CurrentLevelIndex() / 2 + 1;
}

void GameService::PlayGame() {
    StartRoutine(ILoadScene(GAME_SCENE, 0));
}

engine::Routine GameService::ILoadScene(std::string name, float delay) {
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(name);
    if (!load) co_return;
    while (!load->isDone)
        co_await engine::EndOfFrame{};
    co_await engine::WaitForSeconds{1};
}

bool GameService::EnableHaptic() {
    const UserDataService* data = UserDataService::Instance();
    return data && data->EnableHaptic();
}

void GameService::DoHaptic() {
    if (EnableHaptic()) platform::Vibration::Current().HapticMediumImpact();
}
