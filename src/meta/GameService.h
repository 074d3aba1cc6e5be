#pragma once
// The app-wide game service: the boot sequence, the scene changes between the menu and play (with
// the loading screen between them), the active level catalogue, the booster and pet catalogues, the
// player's stage index, level number and playing-day count, the throttled internet check, the
// booster offers and explanations, and the haptic tap.

#include "engine/core/Clock.h"
#include "engine/routine/Routine.h"
#include "framework/Singleton.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class BarConfigAsset;
class LevelConfigAsset;
class BoosterConfigAsset;
class PetConfigAsset;
struct FirebaseConfig;
struct BoosterConfig;
enum class BoostItemType;

class GameService : public RArereruza::SingletonMonoDontDestroy<GameService> {
public:
    static constexpr const char* GAME_SCENE = "Game Scene";
    static constexpr const char* MAIN_MENU_SCENE = "MainMenu";
    static constexpr const char* UserPlayingDayKey = "UserPlayingDayKey";

    // ---- content ----------------------------------------------------------------------------
    // The active catalogue (the shipped one unless a test or tool set another).
    LevelConfigAsset* levelConfigAsset();
    void SetLevelConfigAsset(std::shared_ptr<LevelConfigAsset> catalogue);
    // The booster catalogue: assets/config/booster_config.json unless one was set.
    BoosterConfigAsset* boosterConfigAsset();
    void SetBoosterConfigAsset(std::shared_ptr<BoosterConfigAsset> boosters);
    // The pet catalogue: assets/config/pet_config.json unless one was set.
    PetConfigAsset* petConfigAsset();
    void SetPetConfigAsset(std::shared_ptr<PetConfigAsset> pets);

    // ---- levels -----------------------------------------------------------------------------
    // The stored "CurrentLevel" (default 0); a write stores and flushes the preferences.
    static int CurrentLevelIndex();
    static void SetCurrentLevelIndex(int index);
    // Level number: index / 2 + 1.
    static int CurrentLevel();
    // Levels in the active catalogue (entries / 2); 65 when there is no service.
    static int MaxLevel();
    // The stored "LastLevelShownInter" (default 0); a write flushes.
    static int LastLevelShownInter();
    static void SetLastLevelShownInter(int level);

    // ---- boot and scenes --------------------------------------------------------------------
    // Progress of the boot shown by the loading screen, 0 to 1.
    float loadProgression = 0;
    // Real seconds since app start when the service was made.
    float startTime = 0;
    // Set by the splash scene: the service shows the loading screen and runs the boot sequence
    // before its first frame. Off for a service made on first use (tests, tools).
    bool bootOnStart = false;

    // The boot sequence; started before the service's first frame.
    engine::Routine WaitingForInit();
    // After `delay` seconds loads the scene `name` in place of the current one (persistent
    // objects stay), waits for the load and then 1 second more. Runs on this service, so it
    // outlives the scene it leaves.
    engine::Routine ILoadScene(std::string name, float delay);
    // To the menu scene: the player is no longer new, unclaimed tickets are credited, the record
    // is saved, the loading screen shows.
    void GoToHome();
    // Closes every screen, shows the loading screen (when not already showing) and loads the game
    // scene for the stored stage.
    void PlayGame();
    // The menu's play button: refused while the no-internet popup applies; a hard stage is wound
    // back to its normal stage first.
    void PlayGameFromStart();
    // The pause menu's restart: the same rewinding, then the game scene after 0.5 s.
    void Rechallenge();

    // ---- remote configuration ---------------------------------------------------------------
    // The remote values the boot and the internet check read.
    struct RemoteConfig {
        bool no_internet_popup_enable = false;
    };
    // None until the remote configuration has been fetched and parsed.
    std::optional<RemoteConfig> FirebaseRemoteConfig;
    // The one place the advert values are read from: what was set, else the shipped defaults
    // (also with no service).
    static const FirebaseConfig& AdsRemoteConfig();
    void SetAdsRemoteConfig(std::optional<FirebaseConfig> config);

    // ---- adverts ----------------------------------------------------------------------------
    // Installs the advert services' switches and starts them with the player's consent, once;
    // nothing when the game made no advert service.
    static void StartAds(bool consent);
    // The consent the adverts start with until the game asks the player: none given.
    static constexpr bool kAdsConsentToday = false;

    // ---- internet ---------------------------------------------------------------------------
    // Real seconds of the last internet check or no-internet popup.
    static inline float internetCheckTime = 0;
    // The platform reports no internet reachability at all.
    static bool IsOffline();
    // Shows the required no-internet popup when the remote configuration asks for it and the
    // device is offline; true when it is (or already was) showing.
    static bool CheckAndShowInternetPopup();
    // Called every frame of play; checks at most once per 15 s of real time.
    static void CheckInternet();

    // ---- playing day ------------------------------------------------------------------------
    // Whole days from the first day played (UTC midnights) to today; cached for the run.
    static int UserPlayingDay();
    // The UTC midnight of `date`'s day.
    static engine::DateTime GetStartDay(engine::DateTime date);
    // Forgets the cached day (tests, and the developer's clear-data).
    static void ResetPlayingDayCache();

    // ---- boosters (price, payment, offers and explanations) ---------------------------------
    // Ticket price of the next use: prices[min(max(used, 0), count - 1)]; 0 for none.
    int GetBoosterPrice(const BoosterConfig* config);
    // Pays the price in tickets (free in the developer's debug mode) and counts the use.
    bool UseBooster(const BoosterConfig* config);
    using BoosterAnswer = std::function<void(bool success, const BoosterConfig* config)>;
    using PaidBoosterAnswer =
        std::function<void(bool success, const BoosterConfig* config, BoostItemType type)>;
    void ShowUndoBooster(BoosterAnswer callback);
    void ShowUnscrewBooster(BoosterAnswer callback);
    void ShowUnlockHoleBooster(BoosterAnswer callback);
    void ShowRetryBooster(PaidBoosterAnswer callback, bool timeup);
    void ShowBonusBooster(PaidBoosterAnswer callback, bool timeup);
    // Opens the booster's explanation; the close answers with its entry.
    void ShowBoosterTutorial(const std::string& id,
                             std::function<void(const BoosterConfig* config)> callback);

    // ---- developer ---------------------------------------------------------------------------
    // The developer's debug mode: boosters cost nothing.
    static bool DebugMode();
    // Opens the in-game log viewer.
    void ShowReporter();

    // ---- haptics ------------------------------------------------------------------------------
    // The player's haptic switch.
    static bool EnableHaptic();
    // A medium-impact haptic when the player's haptic switch is on.
    static void DoHaptic();

    void Awake() override;
    void Start() override;

private:
    std::shared_ptr<LevelConfigAsset> catalogue_;
    // The shipped catalogue could not be loaded; it is not tried again.
    bool catalogueFailed_ = false;
    std::shared_ptr<BoosterConfigAsset> boosters_;
    bool boostersFailed_ = false;
    std::shared_ptr<PetConfigAsset> pets_;
    bool petsFailed_ = false;
    engine::RoutineHandle boot_;
    std::shared_ptr<const FirebaseConfig> adsConfig_;
};
