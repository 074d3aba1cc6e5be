/*
 * Carries rewarded and interstitial requests from the caller to the network and the outcome back.
 * A request parks its callbacks in member slots; a rewarded one is then shown at once if an advert
 * is ready, or a routine polls each frame until it is ready, the device is offline or the wait
 * runs out. The network callbacks at the end empty the slots through Take, so a stored callback
 * runs at most once. A loading panel with its own time limit covers the rewarded wait, and its
 * template can come from a small registry guarded by a mutex.
 */
#include "monetisation/AdsServiceBase.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "platform/Reachability.h"

#include <map>
#include <mutex>

namespace RArereruza::Services {

namespace {

constexpr const char* kInterstitial = "[AdsService] [Interstitial] ";
constexpr const char* kBanner = "[AdsService] [BannerAds] ";
constexpr const char* kReward = "[AdsService] [RewardVideo] ";

void Info(const char* prefix, const char* name) {
    engine::Debug::Log(std::string(prefix) + name);
}

// Allocated once and never deleted, so the mutex and the map below remain usable while other
// static objects are destroyed at exit.
std::mutex& ResourceMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}
// Callers hold ResourceMutex for as long as they use the returned reference.
std::map<std::string, engine::Template>& Resources() {
    static auto* resources = new std::map<std::string, engine::Template>();
    return *resources;
}

const char* ReachabilityName(platform::NetworkReachability state) {
    switch (state) {
        case platform::NetworkReachability::NotReachable:
            return "NotReachable";
        case platform::NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case platform::NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    return "Unknown";
}

} // namespace

// The slot is emptied before the callback runs. A callback that starts a new request can therefore
// fill the slot again without having it cleared afterwards, and a second network report finds
// nothing to run.
void AdsServiceBase::Take(Callback& slot) {
    Callback run = std::move(slot);
    slot = nullptr;
    if (run) run();
}

// Registering a path again replaces its earlier template.
void AdsServiceBase::RegisterResource(const std::string& path, engine::Template made) {
    std::lock_guard guard(ResourceMutex());
    Resources()[path] = std::move(made);
}

// Returns a copy, so the lock is not held while the caller builds from it; an unknown path gives
// nullopt.
std::optional<engine::Template> AdsServiceBase::LoadResource(const std::string& path) {
    std::lock_guard guard(ResourceMutex());
    auto it = Resources().find(path);
    if (it == Resources().end()) return std::nullopt;
    return it->second;
}

// The panel is made before the events are registered, so an event that switches it finds it in
// place.
void AdsServiceBase::Init() {
    SetEventAdsData();
    LoadRewardedLoadingPanel();
    RegisterEvents();
}

void AdsServiceBase::SetEventAdsData() {
    currentEventAdsData = {};
    // The connection is sampled here and not refreshed later; a rewarded request that brings its
    // own data replaces the whole record.
    currentEventAdsData.connection = platform::Reachability::IsOffline() ? "offline" : "online";
    currentEventAdsData.location = "loading";
    currentEventAdsData.accumulatedCount = 0;
    currentEventAdsData.mediation = "ironsource";
}

void AdsServiceBase::LoadRewardedLoadingPanel() {
    // A template already set wins over the registered one. With neither, no panel is made and
    // ActiveAdLoading only runs its timer.
    if (!templateLoading.build)
        if (std::optional<engine::Template> found = LoadResource(DEFAULT_LOADING_PATH))
            templateLoading = *found;
    // The instance test keeps a second call from adding another panel.
    if (!templateLoading.build || instanceLoading) return;
    engine::SceneObject& panel = gameObject().engine().Instantiate(templateLoading, &transform());
    panel.SetName("AdLoading");
    panel.SetActive(false);
    instanceLoading = &panel;
}

void AdsServiceBase::ActiveAdLoading(bool active) {
    if (engine::SceneObject* panel = instanceLoading.get()) panel->SetActive(active);
    // The old timer is stopped on each call; left running, it would close a panel opened later
    // before its own time was up.
    if (loadingTimeout) StopRoutine(loadingTimeout);
    loadingTimeout = {};
    if (active) loadingTimeout = StartRoutine(LoadingTimeout());
}

engine::Routine AdsServiceBase::LoadingTimeout() {
    co_await engine::WaitForSecondsRealtime{kLoadingTimeoutSeconds};
    // Cleared first, because ActiveAdLoading stops the routine held in this handle, which would be
    // the one now running. The timeout hides the panel only; the request's callbacks stay in their
    // slots.
    loadingTimeout = {};
    ActiveAdLoading(false);
}

void AdsServiceBase::Log(const std::string& message, LogType logType) {
    switch (logType) {
        case LogType::Error:
            engine::Debug::LogError(message);
            break;
        case LogType::Warning:
            engine::Debug::LogWarning(message);
            break;
        case LogType::Log:
            engine::Debug::Log(message);
            break;
        default:
            break;
    }
}

// ---- rewarded -----------------------------------------------------------------------------------

void AdsServiceBase::ShowRewardVideo(Callback onWatched, Callback onFailed, Callback onClosed,
                                     std::optional<FireEventAdsData> eventData) {
    // Debug mode reports the advert as watched and then closed at once, without the panel, the
    // network or the stored slots.
    if (debugMode) {
        if (onWatched) onWatched();
        if (onClosed) onClosed();
        return;
    }
    // A request without data keeps the record of the previous one.
    if (eventData) currentEventAdsData = *eventData;
    onRewardedWatched = [watched = std::move(onWatched)] {
        if (watched) watched();
    };
    // The slots hold one request: a new one replaces callbacks that have not yet run.
    onRewardedFailed = std::move(onFailed);
    onRewardedClosed = std::move(onClosed);
    // Shown before the readiness test so that it covers the polling too; the network callbacks or
    // the timeout take it away.
    ActiveAdLoading(true);
    if (IsAdReady(AdType::Reward))
        ShowReward();
    else
        TryToIEShowRewardedAds();
}

// The base has no advert to offer. With this answer a rewarded request ends in its failed
// callback, once offline or timed out.
bool AdsServiceBase::IsAdReady(AdType) {
    return false;
}

void AdsServiceBase::TryToIEShowRewardedAds() {
    RequestReward();
    // Stopping the earlier poll leaves one routine waiting, so a single load cannot be shown
    // twice.
    if (loadVideoAds) StopRoutine(loadVideoAds);
    loadVideoAds = StartRoutine(LazyShowRewarded());
}

engine::Routine AdsServiceBase::LazyShowRewarded() {
    engine::Debug::Log("[AdsService] [VideoAds] LogEventVideoAdsShowReady");
    const float start = engine::Time::time();
    std::string error;
    bool ready = false;
    while (true) {
        // Readiness is tested before the connection, so an advert already loaded is shown even
        // when the device is offline.
        if (IsAdReady(AdType::Reward)) {
            ready = true;
            break;
        }
        const platform::NetworkReachability reach = platform::Reachability::Installed().Current();
        if (reach == platform::NetworkReachability::NotReachable) {
            error = ReachabilityName(reach);
            break;
        }
        if (engine::Time::time() - start > kRewardedWaitSeconds) {
            error = "Timeout";
            break;
        }
        co_await engine::NextFrame{};
    }
    // Cleared before either outcome: the failed callback may request another advert, and
    // TryToIEShowRewardedAds would then stop this routine while it is still running.
    loadVideoAds = {};
    if (ready) {
        ShowReward();
        co_return;
    }
    engine::Debug::Log("[AdsService] [VideoAds] LogEventVideoAdsShowNotReady :: " + error);
    Take(onRewardedFailed);
}

// ---- interstitial -------------------------------------------------------------------------------

void AdsServiceBase::ShowInterstitial(Callback success, Callback fail,
                                      std::optional<FireEventAdsData> /*eventData*/,
                                      Callback /*timeout: not used by any network*/) {
    // Debug mode runs success alone and leaves the slots untouched.
    if (debugMode) {
        if (success) success();
        return;
    }
    onInterstitalSuccessCallback = std::move(success);
    onInterstitalFailCallback = std::move(fail);
    ShowInterstitial();
}

void AdsServiceBase::TryToIEShowFullScreenAds() {
    RequestInterstitial();
    if (loadInterstitial) StopRoutine(loadInterstitial);
    loadInterstitial = StartRoutine(LazyShowInterstitial());
}

engine::Routine AdsServiceBase::LazyShowInterstitial() {
    engine::Debug::Log("[AdsService] [Interstitial] LazyShowInterstitial");
    const float start = engine::Time::time();
    // The loop ends on any of three conditions, so readiness is asked again below to tell a loaded
    // advert from a lost connection or a timeout.
    while (!IsAdReady(AdType::Interstitial) && !platform::Reachability::IsOffline() &&
           engine::Time::time() - start <= kInterstitialWaitSeconds)
        co_await engine::NextFrame{};
    loadInterstitial = {};
    if (IsAdReady(AdType::Interstitial)) {
        ShowInterstitial();
        co_return;
    }
    // This empties the slot, so the Take inside OnInterstitialShowFailedCallback does not run the
    // same callback a second time.
    Take(onInterstitalFailCallback);
    OnInterstitialShowFailedCallback();
}

// The base only remembers the position.
void AdsServiceBase::RequestBanner(BannerPosition position) {
    curBannerPosition = position;
}

// ---- network callbacks --------------------------------------------------------------------------

void AdsServiceBase::OnInterstitialRequestCallback() {
    Info(kInterstitial, "OnInterstitialRequestCallback");
}
void AdsServiceBase::OnInterstitialClosedCallback() {
    Info(kInterstitial, "OnInterstitialClosedCallback");
    // Success is reported on closing, not on showing, so the caller carries on when the advert is
    // gone; OnInterstitialShowSucceededCallback only logs.
    Take(onInterstitalSuccessCallback);
}
void AdsServiceBase::OnInterstitialRequestSucceededCallback() {
    Info(kInterstitial, "OnInterstitialRequestSucceededCallback");
}
void AdsServiceBase::OnInterstitialRequestFailedCallback() {
    Info(kInterstitial, "OnInterstitialRequestFailedCallback");
}
void AdsServiceBase::OnInterstitialReadyCallback() {
    Info(kInterstitial, "OnInterstitialReadyCallback");
}
// A failed load does not end a waiting request; the connection test and time limit in
// LazyShowInterstitial do.
void AdsServiceBase::OnInterstitialLoadFailedCallback() {
    Info(kInterstitial, "OnInterstitialLoadFailedCallback");
}
void AdsServiceBase::OnInterstitialOpenedCallback() {
    Info(kInterstitial, "OnInterstitialOpenedCallback");
}
void AdsServiceBase::OnInterstitialShowSucceededCallback() {
    Info(kInterstitial, "OnInterstitialShowSucceededCallback");
}
void AdsServiceBase::OnInterstitialShowFailedCallback() {
    Info(kInterstitial, "OnInterstitialShowFailedCallback");
    Take(onInterstitalFailCallback);
}
void AdsServiceBase::OnInterstitialClickedCallback() {
    Info(kInterstitial, "OnInterstitialClickedCallback");
}
void AdsServiceBase::OnBannerRequestSucceededCallback() {
    Info(kBanner, "OnBannerRequestSucceededCallback");
}
void AdsServiceBase::OnBannerRequestFailedCallback() {
    Info(kBanner, "OnBannerRequestFailedCallback");
}
void AdsServiceBase::OnBannerAdsClickCallback() {
    Info(kBanner, "OnBannerAdsClickCallback");
}
void AdsServiceBase::OnBannerShowCallback() {
    Info(kBanner, "OnBannerShowCallback");
}
void AdsServiceBase::OnRewardedVideoRequestCallback() {
    Info(kReward, "OnRewardedVideoRequestCallback");
}
void AdsServiceBase::OnRewardedVideoClickCallback() {
    Info(kReward, "OnRewardedVideoClickCallback");
}
void AdsServiceBase::OnRewardedVideoReadyCallback() {
    Info(kReward, "OnRewardedVideoReadyCallback");
}
// Only logged, as LazyShowRewarded decides when to give up.
void AdsServiceBase::OnRewardedVideoNotReadyCallback() {
    Info(kReward, "OnRewardedVideoNotReadyCallback");
}
void AdsServiceBase::OnRewardedCallback() {
    // Watched and closed have separate slots, so the reward runs here and the closed callback
    // still runs on its own report.
    Take(onRewardedWatched);
    ActiveAdLoading(false);
    Info(kReward, "OnRewardedCallback");
}
void AdsServiceBase::OnRewardedVideoOpenedCallback() {
    Info(kReward, "OnRewardedVideoOpenedCallback");
}
void AdsServiceBase::OnRewardedVideoClosedCallback() {
    // The watched slot is left alone, so a reward reported after the close still reaches the
    // caller.
    Take(onRewardedClosed);
    ActiveAdLoading(false);
    Info(kReward, "OnRewardedVideoClosedCallback");
}
void AdsServiceBase::OnRewardedVideoShowFailedCallback() {
    // Only the failed callback runs; watched and closed stay stored until a report takes them or
    // the next request replaces them.
    Take(onRewardedFailed);
    ActiveAdLoading(false);
    Info(kReward, "OnRewardedVideoShowFailedCallback");
}

} // namespace RArereruza::Services
