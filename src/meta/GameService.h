#pragma once
// The app-wide game service: which level catalogue is active, the player's stage index and level
// number, starting play, and the haptic tap.

#include "engine/routine/Routine.h"
#include "framework/Singleton.h"

#include <memory>
#include <string>

class LevelConfigAsset;

class GameService : public RArereruza::SingletonMonoDontDestroy<GameService> {
public:
    static constexpr const char* GAME_SCENE = "Game Scene";
    static constexpr const char* MAIN_MENU_SCENE = "MainMenu";

    // The active catalogue (the shipped one unless a test or tool set another).
    LevelConfigAsset* levelConfigAsset();
    void SetLevelConfigAsset(std::shared_ptr<LevelConfigAsset> catalogue);
    // The stored "CurrentLevel" (default 0).
    int CurrentLevelIndex() const;
    // Level number: index / 2 + 1.
    int CurrentLevel() const;
    // Loads the game scene again for the stored stage.
    void PlayGame();
    // After `delay` seconds loads the scene `name` in place of the current one, waits for the
    // load and then 1 second more. Runs on this service, so it outlives the scene it leaves.
    engine::Routine ILoadScene(std::string name, float delay);

    // The player's haptic switch.
    static bool EnableHaptic();
    // A medium-impact haptic when the player's haptic switch is on.
    static void DoHaptic();

private:
    std::shared_ptr<LevelConfigAsset> catalogue_;
    // The shipped catalogue could not be loaded; it is not tried again.
    bool catalogueFailed_ = false;
};
