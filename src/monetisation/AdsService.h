#pragma once
// The one entry point for the game's adverts: rewarded adverts the player asks for, the
// interstitial after a hard win, the banner. It decides whether an advert may be asked for at all
// (advert-free entitlement, developer switch), keeps the pacing state, pauses the music while a
// full-screen advert is up and hands the request to its network adapter.
//
//   AdsService::Instance()->ShowRewardVideo([] { grant(); }, {}, {}, {}, "ad_rewarded_boost_undo",
//                                           "ad_rewarded_boost_undo");

#include "engine/core/Clock.h"
#include "framework/Singleton.h"
#include "monetisation/AdsServiceBase.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform::ads {
struct AdImpression;
}

namespace RArereruza::Services {

class AdsService : public SingletonMonoDontDestroy<AdsService> {
public:
    using Callback = AdsServiceBase::Callback;
    using Predicate = std::function<bool()>;

    // Raised just before a rewarded or interstitial advert goes to the adapter. Subscribers are
    // kept by key, so subscribing again under the same key replaces the earlier one.
    static void SubscribeOnShowAd(const std::string& key, Callback handler);
    static void UnsubscribeOnShowAd(const std::string& key);
    static void RaiseOnShowAd();

    // Installed by the game service before Init; one not installed counts as false (the
    // adaptive banner as true).
    static inline Predicate IsNoAds;
    static inline Predicate IsDisableAds;
    static inline Predicate IsEnableAdaptiveBanner;
    static inline std::function<int()> GetCurrentLevel;
    // The installed predicate's answer, or the default above.
    static bool NoAds();
    static bool DisableAds();
    static bool EnableAdaptiveBanner();

    // The adapter.
    engine::Ref<AdsServiceBase> adsService;
    bool isAdsInit = false;

    // Passes the consent to the network, starts the adapter.
    virtual void Init(bool consent);
    // A rewarded advert; neither the advert-free entitlement nor the developer switch blocks one.
    void ShowRewardVideo(Callback onWatched, Callback onFailed, Callback onClosed,
                         std::optional<FireEventAdsData> eventData, const std::string& placement,
                         const std::string& adPlacement);
    virtual void ShowInterstitial(Callback success, Callback fail,
                                  std::optional<FireEventAdsData> eventData, Callback timeout,
                                  const std::string& placement, const std::string& adPlacement);
    virtual bool IsInterstitialReady();
    void ShowBanner(const std::string& placement);
    void HideBanner();
    void ActiveAdLoading(bool active);
    void SetDebugMode(bool on);
    // True with an adapter; without one, and with `needLog`, the error line.
    bool HasAdsServices(bool needLog);
    // The paid impressions the mediation reported.
    void OnImpressionSuccessEvent(const platform::ads::AdImpression& impression);

    AdsServiceBase* Ads() const { return adsService.get(); }
    const std::optional<engine::DateTime>& lastInterstitialAdsDateTime() const {
        return _lastInterstitialAdsDateTime;
    }
    int interstitialShowedCount() const { return _interstitialShowedCount; }
    const std::string& CurrentPlacement() const { return currentPlacement; }
    const std::string& CurrentAdPlacement() const { return currentAdPlacement; }
    const std::string& CurrentBannerAdPlacement() const { return currentBannerAdPlacement; }
    int impressionCount() const { return impressionCount_; }

    // Tests set the pacing state as a run would have left it.
    void SetLastInterstitialAdsDateTime(std::optional<engine::DateTime> at) {
        _lastInterstitialAdsDateTime = at;
    }

private:
    static std::map<std::string, Callback>& OnShowAd();

    std::optional<engine::DateTime> _lastInterstitialAdsDateTime;
    int _interstitialShowedCount = 0;
    std::string currentPlacement, currentAdPlacement, currentBannerAdPlacement;
    int impressionCount_ = 0;
};

} // namespace RArereruza::Services
