#pragma once
// App-open adverts when the player comes back to the game, from the second advert SDK, plus an
// interstitial unit of its own that nothing calls yet. The player's return skips its advert when
// the advert service has just shown one of its own or when a purchase or the rating request asked
// to skip the next one; each skip is used up by that return.

#include "framework/Singleton.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::ads {
class FullScreenAd;
}

class GoogleMobileAdsHelper : public RArereruza::SingletonMonoDontDestroy<GoogleMobileAdsHelper> {
public:
    // The revenue record of one paid impression, as the analytics dispatcher takes it.
    struct PaidImpression {
        std::string adFormat;
        std::string adPlatform;
        std::string adUnit;
        std::string countryCode;
        std::string adNetwork;
        std::string placement;
        // In the currency's whole units.
        double revenue = 0;
        std::string currency;
    };

    std::string AOA_AdUnitId_Android = "test-app-open-android";
    std::string AOA_AdUnitId_iOS = "test-app-open-ios";
    std::string IS_AdUnitId_Android = "test-interstitial-android";
    std::string IS_AdUnitId_iOS = "test-interstitial-ios";
    const std::string& AOA_AdUnitId() const { return AOA_AdUnitId_Android; }
    const std::string& IS_AdUnitId() const { return IS_AdUnitId_Android; }

    bool showedInterAd = false;
    bool adWasShow = false;
    bool dontShowNextCall = false;
    // Installed by the game service; one not installed does not stop an advert.
    static inline std::function<bool()> IsNoAds;
    static inline std::function<bool()> IsDisableAds;
    // The live component.
    static inline engine::Ref<GoogleMobileAdsHelper> instance;

    std::shared_ptr<platform::ads::FullScreenAd> _interstitialAd, _appOpenAd;
    // The last paid impression; the analytics dispatcher's ad-revenue log takes it.
    std::optional<PaidImpression> lastPaidImpression;

    static void Init();
    static void OnShowAnyAd();
    static void DontShowNextCall();
    // A paid impression of `valueMicros` micro-units: revenue value / 1 000 000.
    static PaidImpression MakePaidImpression(const std::string& adFormat, const std::string& adUnit,
                                             int64_t valueMicros, const std::string& currency);

    void LoadInterstitialAd();
    void ShowInterstitialAd(const std::string& placement);
    void LoadAOA();
    void ShowAOA();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    // Steps shared by both shows: the switches, then the skip flags; true when the show may go on.
    bool MayShow();
    void OnInitialized(const std::string& status);
};
