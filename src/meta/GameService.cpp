/*
 * Carries the game from launch to the menu or a stage, and answers questions about stages,
 * connectivity, the playing day and haptics. Start opens the loading screen and runs the boot
 * routine, which reports through loadProgression, prepares catalogues, player data, purchases and
 * ads, then hands over to PlayGame or GoToHome. Scene changes put up the loading screen first and
 * load through ILoadScene. The stage index lives in the stored preferences, not in the object, so
 * the static level functions share one value.
 */
#include "meta/GameService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "gui/NoInternetConnectionPopup.h"
#include "level/LevelConfigAsset.h"
#include "meta/CatalogueLoad.h"
#include "meta/DevTool.h"
#include "meta/Loading.h"
#include "meta/LogReporter.h"
#include "meta/UserData.h"
#include "meta/UserDataService.h"
#include "meta/pets/PetConfigAsset.h"
#include "monetisation/IAPService.h"
#include "platform/Reachability.h"
#include "platform/Vibration.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>

namespace {

// Keys of stored progress: renaming one orphans the saved value, which then reads as 0.
constexpr const char* CURRENT_LEVEL_PREF = "CurrentLevel";
constexpr const char* LAST_LEVEL_SHOWN_INTER_PREF = "LastLevelShownInter";
// Levels counted when there is no service to ask.
constexpr int kDefaultMaxLevel = 65;
// Real seconds between two internet checks during play.
constexpr float kInternetCheckInterval = 15;
// The boot's pauses on the loading screen, in game seconds.
constexpr float kBootSettleSeconds = 2;
constexpr float kBootFullBarSeconds = 1;
// The pause menu's restart waits this long before loading.
constexpr float kRechallengeDelay = 0.5f;

// The playing day of this run, once computed.
std::optional<int>& CachedPlayingDay() {
    // One value for the whole run, shared by UserPlayingDay and ResetPlayingDayCache.
    static std::optional<int> day;
    return day;
}

// The decimal text as a whole 64-bit number, or none when it is anything else.
std::optional<int64_t> ParseFileTime(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The parse must use up the whole text: "12x" stops at the x and gives none, as does a number
    // too large for 64 bits.
    if (error != std::errc{} || stop != end || text.empty()) return std::nullopt;
    return value;
}

} // namespace

// ---- content ------------------------------------------------------------------------------------

LevelConfigAsset* GameService::levelConfigAsset() {
    return LoadCatalogueOnce(catalogue_, catalogueFailed_, "level");
}

void GameService::SetLevelConfigAsset(std::shared_ptr<LevelConfigAsset> catalogue) {
    catalogue_ = std::move(catalogue);
    // Clears an earlier failure, so setting a null catalogue makes the next request load the
    // shipped one again.
    catalogueFailed_ = false;
}

PetConfigAsset* GameService::petConfigAsset() {
    return LoadCatalogueOnce(pets_, petsFailed_, "pet");
}

void GameService::SetPetConfigAsset(std::shared_ptr<PetConfigAsset> pets) {
    pets_ = std::move(pets);
    petsFailed_ = false;
}

// ---- levels -------------------------------------------------------------------------------------

int GameService::CurrentLevelIndex() {
    return engine::PlayerPrefs::GetInt(CURRENT_LEVEL_PREF, 0);
}

void GameService::SetCurrentLevelIndex(int index) {
    engine::PlayerPrefs::SetInt(CURRENT_LEVEL_PREF, index);
    engine::PlayerPrefs::Save();
}

int GameService::CurrentLevel() {
    // Each level has two stages, normal then hard: indices 0 and 1 are level 1, 6 and 7 are level
    // 4.
    return CurrentLevelIndex() / 2 + 1;
}

int GameService::MaxLevel() {
    GameService* service = InstanceOrNull();
    if (!service) return kDefaultMaxLevel;
    const LevelConfigAsset* catalogue = service->levelConfigAsset();
    // Asking may load the catalogue. A failed load counts as 0 levels, unlike a missing service,
    // which gives the default.
    return catalogue ? catalogue->MaxLevel() : 0;
}

int GameService::LastLevelShownInter() {
    return engine::PlayerPrefs::GetInt(LAST_LEVEL_SHOWN_INTER_PREF, 0);
}

void GameService::SetLastLevelShownInter(int level) {
    engine::PlayerPrefs::SetInt(LAST_LEVEL_SHOWN_INTER_PREF, level);
    engine::PlayerPrefs::Save();
}

// ---- lifecycle ----------------------------------------------------------------------------------

void GameService::Awake() {
    SingletonMonoDontDestroy<GameService>::Awake();
    startTime = engine::Time::realtimeSinceStartup();
    if (DevTool::ShowReporterOnStart()) {
        DevTool::SetEnableLog(true);
        ShowReporter();
    }
}

void GameService::Start() {
    if (!bootOnStart) return;
    if (GUIManager* screens = GUIManager::Get()) {
        Loading::Data progress;
        progress.GetProgress = [self = engine::Ref<GameService>(this)] {
            // The loading screen may ask after the service is gone; a full bar is reported then.
            return self ? self->loadProgression : 1.f;
        };
        screens->ShowGUI(GUIName::GUI_LoadingHandler, {progress});
    }
    // A boot still under way is stopped first, so two never write loadProgression or change scene
    // side by side.
    if (boot_) StopRoutine(boot_);
    boot_ = StartRoutine(WaitingForInit());
}

// ---- boot and scenes ----------------------------------------------------------------------------

engine::Routine GameService::WaitingForInit() {
    loadProgression = 0;
    co_await engine::EndOfFrame{};

    if (LevelConfigAsset* catalogue = levelConfigAsset()) co_await catalogue->UpdateConfig();
    // Awaited before the store connects and before isNewUser is read below, as both come after the
    // player's data is set up.
    if (UserDataService* player = UserDataService::Instance()) co_await player->Init();
    // Purchases charged before the last stop are granted, then the store reports what it holds.
    IAPService::Instance()->ConnectStore();
    // Called for its side effect: the pets are loaded, or their failure logged, during the loading
    // screen instead of at first use.
    petConfigAsset();
    StartAds(kAdsConsentToday);

    loadProgression = 0.5f;
    co_await engine::EndOfFrame{};

    // A required popup holds the boot until the device is back online.
    if (FirebaseRemoteConfig && FirebaseRemoteConfig->no_internet_popup_enable &&
        CheckAndShowInternetPopup()) {
        // There is no time limit: the boot stays here for as long as the device is offline.
        co_await engine::WaitUntil{[] { return !IsOffline(); }};
        GUIManager* screens = GUIManager::Get();
        // The popup may have been closed during the wait, so it is hidden only if it still shows.
        if (screens && screens->IsShowed(GUIName::GUI_NoInternetConnectionPopupHandler))
            screens->HideGUI(GUIName::GUI_NoInternetConnectionPopupHandler);
    }
    co_await engine::WaitForSeconds{kBootSettleSeconds};

    loadProgression = 1;
    co_await engine::WaitForSeconds{kBootFullBarSeconds};

    if (IAPService* purchases = IAPService::InstanceOrNull()) purchases->CheckRestoreIAPData();

    // A new player skips the menu and goes straight into play. The flag is cleared in GoToHome, so
    // it holds until the first trip there; with no player service the menu is chosen.
    const UserDataService* player = UserDataService::Instance();
    if (player && player->UserData().isNewUser)
        PlayGame();
    else
        GoToHome();
}

// The name is taken by value because the routine outlives the call that starts it; a reference
// could dangle after the first wait.
engine::Routine GameService::ILoadScene(std::string name, float delay) {
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(name);
    if (!load) co_return;
    while (!load->isDone)
        co_await engine::EndOfFrame{};
    co_await engine::WaitForSeconds{1};
}

namespace {
// Closes every screen and shows the loading screen, unless it is already showing.
void ShowLoadingScreen() {
    GUIManager* screens = GUIManager::Get();
    // A loading screen already up is kept: the one Start opened carries the boot's progress
    // source, which reopening it here would drop.
    if (!screens || screens->IsShowed(GUIName::GUI_LoadingHandler)) return;
    screens->CloseAll();
    screens->ShowGUI(GUIName::GUI_LoadingHandler);
}

// An odd stage index (a hard stage) goes back to its level's normal stage; the index is stored.
void RewindToNormalStage() {
    int index = GameService::CurrentLevelIndex();
    if (index % 2 == 1) {
        const int last = GameService::MaxLevel() * 2 - 1;
        // Stage 7 becomes 6, the normal stage of the same level. When the catalogue fails to load,
        // last is -1 and the outer max brings the result to 0.
        index = std::max(0, std::min(index - 1, last));
    }
    GameService::SetCurrentLevelIndex(index);
}
} // namespace

void GameService::GoToHome() {
    if (UserDataService* player = UserDataService::Instance()) {
        player->UserData().isNewUser = false;
        const int unclaimed = player->UnClaimedTicket();
        if (unclaimed > 0) {
            // The debt is cleared and the tickets added before the one Save below, so both changes
            // are written together: 3 owed becomes 0 owed and 3 more held.
            player->SetUnClaimedTicket(0);
            player->AddTicket(unclaimed);
        }
        player->Save(true);
        // On disk at once: a game killed at the menu must not find the tickets owed again.
        if (unclaimed > 0) engine::PlayerPrefs::Save();
    }
    ShowLoadingScreen();
    StartRoutine(ILoadScene(MAIN_MENU_SCENE, 0));
}

void GameService::PlayGame() {
    ShowLoadingScreen();
    StartRoutine(ILoadScene(GAME_SCENE, 0));
}

void GameService::PlayGameFromStart() {
    // True also when the popup was already up; the stored stage and the scene then stay as they
    // are.
    if (CheckAndShowInternetPopup()) return;
    RewindToNormalStage();
    PlayGame();
}

void GameService::Rechallenge() {
    RewindToNormalStage();
    if (GUIManager* screens = GUIManager::Get()) {
        screens->CloseAll();
        screens->ShowGUI(GUIName::GUI_LoadingHandler);
    }
    // The stage was rewound before the delay, so the scene finds the normal stage's index stored
    // when it loads.
    StartRoutine(ILoadScene(GAME_SCENE, kRechallengeDelay));
}

// ---- internet -----------------------------------------------------------------------------------

bool GameService::IsOffline() {
    return platform::Reachability::IsOffline();
}

bool GameService::CheckAndShowInternetPopup() {
    GameService* service = InstanceOrNull();
    // True from here on means the popup is showing. Without remote settings, with the popup
    // switched off or while online, nothing opens and callers carry on.
    if (!service || !service->FirebaseRemoteConfig ||
        !service->FirebaseRemoteConfig->no_internet_popup_enable || !IsOffline())
        return false;
    GUIManager* screens = GUIManager::Get();
    if (!screens) return false;
    if (screens->IsShowed(GUIName::GUI_NoInternetConnectionPopupHandler)) return true;
    NoInternetConnectionPopup::Data data;
    data.require = true;
    data.title = "No Internet Connection";
    data.message = "Please check your internet connection and try again.";
    screens->ShowGUI(GUIName::GUI_NoInternetConnectionPopupHandler, {data});
    // Restarts the interval, so CheckInternet does not ask again right after the popup opens.
    internetCheckTime = engine::Time::realtimeSinceStartup();
    return true;
}

void GameService::CheckInternet() {
    if (!InstanceOrNull()) return;
    const float now = engine::Time::realtimeSinceStartup();
    // Measured in real time, so pausing the game does not stop it. After a check at 100 s, one at
    // 115 s is still skipped and the next call past that runs.
    if (now - internetCheckTime <= kInternetCheckInterval) return;
    internetCheckTime = now;
    CheckAndShowInternetPopup();
}

// ---- playing day --------------------------------------------------------------------------------

engine::DateTime GameService::GetStartDay(engine::DateTime date) {
    // Rounds down to midnight, also for dates before the epoch: 14:30 becomes 00:00 of the same
    // day.
    return std::chrono::floor<std::chrono::days>(date);
}

int GameService::UserPlayingDay() {
    std::optional<int>& cached = CachedPlayingDay();
    if (cached) return *cached;
    const engine::DateTime now = engine::Time::UtcNow();
    std::optional<int64_t> first;
    if (engine::PlayerPrefs::HasKey(UserPlayingDayKey))
        first = ParseFileTime(engine::PlayerPrefs::GetString(UserPlayingDayKey));
    // A missing key and unreadable text end up alike: today becomes the first day, and the count
    // starts again at 0.
    if (!first) {
        first = VipSubscriptionData::ToFileTime(GetStartDay(now));
        engine::PlayerPrefs::SetString(UserPlayingDayKey, std::to_string(*first));
    }
    // Counted in whole days since the clock's epoch, so no far-off stored value overflows.
    using std::chrono::days;
    // Both ends are cut to whole days before subtracting, so the count moves at midnight and not
    // 24 hours after the first start. First day 100 and today 103 give 3.
    const days today = std::chrono::floor<days>(now.time_since_epoch());
    const days firstDay =
        std::chrono::floor<days>(VipSubscriptionData::FromFileTime(*first).time_since_epoch());
    // Clamped while still 64-bit, as narrowing first could wrap. A clock set back before the first
    // day gives a negative count.
    cached = static_cast<int>(std::clamp<int64_t>((today - firstDay).count(),
                                                  std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
    // Kept until ResetPlayingDayCache, so a session running past midnight still sees the day it
    // first asked for.
    return *cached;
}

void GameService::ResetPlayingDayCache() {
    CachedPlayingDay().reset();
}

// ---- developer ----------------------------------------------------------------------------------

bool GameService::DebugMode() {
    return DevTool::DebugMode();
}

void GameService::ShowReporter() {
    LogReporter::Show();
}

// ---- haptics ------------------------------------------------------------------------------------

bool GameService::EnableHaptic() {
    const UserDataService* data = UserDataService::Instance();
    // Without a player service haptics count as off, and DoHaptic does nothing.
    return data && data->EnableHaptic();
}

void GameService::DoHaptic() {
    if (EnableHaptic()) platform::Vibration::Current().HapticMediumImpact();
}
