#pragma once
// The advert service's adapter for the mediation SDK: rewarded videos, interstitials and the
// bottom banner, with the SDK's events turned into the base's callbacks and the funnel hooks.

#include "monetisation/AdsServiceBase.h"

#include <functional>
#include <string>

namespace platform::ads {
class MediationNetwork;
struct AdImpression;
} // namespace platform::ads

namespace RArereruza::Services {

class AdsServiceIronSource : public AdsServiceBase {
public:
    using Hook = std::function<void()>;

    std::function<void(const platform::ads::AdImpression&)> OnImpressionSuccessEvent;
    Hook OnRewardLoadSuccess, OnRewardClick, OnRewardShowSuccess, OnRewardShowFail,
        OnRewardComplete;
    Hook OnInterLoadSuccess, OnInterClick, OnInterShowSuccess, OnInterLoadFail;
    std::string androidAppKey = "test-app-key-android";
    std::string iosAppKey = "test-app-key-ios";
    bool isRequestingBanner = false;
    // The device id the SDK is told about; the publisher SDK's when none was set.
    std::string userId;

    std::string AdsName() const override { return "IronSource"; }
    std::string AppId() const override { return androidAppKey; }
    void Init() override;
    bool IsAdReady(AdType type) override;
    void RequestBanner(BannerPosition position) override;
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void ShowRewardVideo(Callback onWatched, Callback onFailed, Callback onClosed,
                         std::optional<FireEventAdsData> eventData) override;
    void RequestReward() override;
    void ShowReward() override;
    void ShowInterstitial(Callback success, Callback fail,
                          std::optional<FireEventAdsData> eventData, Callback timeout) override;
    void RequestInterstitial() override;
    void ShowInterstitial() override;
    void OnRewardedVideoOpenedCallback() override;
    void OnInterstitialOpenedCallback() override;
    void OnRewardedVideoClosedCallback() override;
    void OnInterstitialClosedCallback() override;

    void SetConsent(bool consent);
    // The developer options' button: the mediation's test suite.
    void LaunchTestSuite();
    void OnApplicationPause(bool paused) override;

private:
    platform::ads::MediationNetwork& Network() const;
    // Subscribes every SDK event this adapter handles; an event reaching an adapter that is gone
    // does nothing.
    void SubscribeEvents();
};

} // namespace RArereruza::Services
