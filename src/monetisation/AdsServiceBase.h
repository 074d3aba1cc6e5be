#pragma once
// What every advert-network adapter shares: the pending callbacks of the current rewarded and
// interstitial requests, the loading panel shown while a rewarded advert is fetched (hidden by
// any answer or after 30 s), the short waits for an advert not loaded yet, and a debug mode that
// grants rewards with no advert at all.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"
#include "monetisation/FireEventAdsData.h"

#include <functional>
#include <optional>
#include <string>

namespace RArereruza::Services {

enum class LogType { Error, Assert, Warning, Log, Exception };

class AdsServiceBase : public engine::Component {
public:
    using Callback = std::function<void()>;

    static constexpr const char* DEFAULT_LOADING_PATH = "AdService/AdLoading";
    // Seconds the lazy waits give a load before giving up.
    static constexpr float kRewardedWaitSeconds = 5;
    static constexpr float kInterstitialWaitSeconds = 3;
    // Seconds the loading panel stays at most.
    static constexpr float kLoadingTimeoutSeconds = 30;

    Callback onRewardedWatched, onRewardedFailed, onRewardedClosed;
    Callback onInterstitalSuccessCallback, onInterstitalFailCallback;
    engine::Template templateLoading;
    engine::Ref<engine::SceneObject> instanceLoading;
    engine::RoutineHandle loadInterstitial, loadVideoAds, loadingTimeout;
    FireEventAdsData currentEventAdsData;
    BannerPosition curBannerPosition = BannerPosition::BOTTOM;
    bool debugMode = false;

    virtual std::string AdsName() const = 0;
    virtual std::string AppId() const = 0;
    virtual void Init();
    virtual void RegisterEvents() {}
    virtual void ShowRewardVideo(Callback onWatched, Callback onFailed, Callback onClosed,
                                 std::optional<FireEventAdsData> eventData);
    virtual bool IsAdReady(AdType type);
    virtual void RequestReward() {}
    virtual void ShowReward() {}
    virtual void TryToIEShowRewardedAds();
    virtual void ShowInterstitial(Callback success, Callback fail,
                                  std::optional<FireEventAdsData> eventData, Callback timeout);
    virtual void RequestInterstitial() {}
    virtual void ShowInterstitial() {}
    virtual void TryToIEShowFullScreenAds();
    virtual void RequestBanner(BannerPosition position);
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual void DestroyBanner() {}

    virtual void OnInterstitialRequestCallback();
    virtual void OnInterstitialClosedCallback();
    virtual void OnInterstitialRequestSucceededCallback();
    virtual void OnInterstitialRequestFailedCallback();
    virtual void OnInterstitialReadyCallback();
    virtual void OnInterstitialLoadFailedCallback();
    virtual void OnInterstitialOpenedCallback();
    virtual void OnInterstitialShowSucceededCallback();
    virtual void OnInterstitialShowFailedCallback();
    virtual void OnInterstitialClickedCallback();
    virtual void OnBannerRequestSucceededCallback();
    virtual void OnBannerRequestFailedCallback();
    virtual void OnBannerAdsClickCallback();
    virtual void OnBannerShowCallback();
    virtual void OnRewardedVideoRequestCallback();
    virtual void OnRewardedVideoClickCallback();
    virtual void OnRewardedVideoReadyCallback();
    virtual void OnRewardedVideoNotReadyCallback();
    virtual void OnRewardedCallback();
    virtual void OnRewardedVideoOpenedCallback();
    virtual void OnRewardedVideoClosedCallback();
    virtual void OnRewardedVideoShowFailedCallback();

    void SetDebugMode(bool on) { debugMode = on; }
    bool IsDebugMode() const { return debugMode; }
    // The default record: connection by reachability, "loading", 0, no reward, "ironsource".
    void SetEventAdsData();
    // Makes the panel from its template (the one registered at DEFAULT_LOADING_PATH when none
    // was set), a child of this object named "AdLoading", inactive.
    void LoadRewardedLoadingPanel();
    // Shows or hides the panel; showing starts its time-out again.
    void ActiveAdLoading(bool active);
    // Writes an error, warning or info line for those log types; nothing for the others.
    static void Log(const std::string& message, LogType logType);

    // Templates the game makes available by resource path (the loading panel's look is the
    // game's).
    static void RegisterResource(const std::string& path, engine::Template made);
    static std::optional<engine::Template> LoadResource(const std::string& path);

private:
    engine::Routine LazyShowRewarded();
    engine::Routine LazyShowInterstitial();
    engine::Routine LoadingTimeout();
    // Runs and clears a pending callback; the slot is cleared first, so a callback that starts
    // another request keeps that request's callback.
    static void Take(Callback& slot);
};

} // namespace RArereruza::Services
