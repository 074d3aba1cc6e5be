#pragma once
// The advert mediation SDK as the game calls it: rewarded videos, interstitials and a banner,
// each loaded ahead and shown by placement, with its events raised on the main thread. The
// desktop network simulates fill and load time and shows plainly marked test adverts.

#include "platform/ads/AdSimulation.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ads {

// A paid impression as the mediation reports it.
struct AdImpression {
    std::string adNetwork;
    std::string instanceName;
    std::string instanceId;
    // "interstitial", "rewarded_video" or "banner".
    std::string adUnit;
    std::string placement;
    std::string country;
    // US dollars; none when the network does not say.
    std::optional<double> revenue;
    std::optional<double> lifetimeRevenue;
    std::string precision;
    std::string encryptedCPM;
};

enum class BannerSlot { Top = 1, Bottom = 2 };

class MediationNetwork {
public:
    // Handlers of the SDK's events; an empty one is not called.
    struct Events {
        std::function<void()> initCompleted;
        std::function<void()> rewardedOpened, rewardedClosed, rewardedAvailable,
            rewardedUnavailable, rewardedGranted, rewardedClicked, rewardedReady;
        std::function<void(std::string)> rewardedShowFailed, rewardedLoadFailed;
        std::function<void()> interstitialReady, interstitialOpened, interstitialClicked,
            interstitialShowSucceeded, interstitialClosed;
        std::function<void(std::string)> interstitialLoadFailed, interstitialShowFailed;
        std::function<void(std::string)> bannerLoaded, bannerLoadFailed;
        std::function<void()> bannerClicked, bannerScreenPresented, bannerScreenDismissed,
            bannerLeftApplication;
        std::function<void(const AdImpression&)> impressionDataReady;
    };

    virtual ~MediationNetwork() = default;
    Events events;

    virtual void SetConsent(bool consent) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void Init(const std::string& appKey) = 0;
    virtual void SetTrackNetworkState(bool on) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void LoadBanner(bool adaptive, BannerSlot slot, const std::string& placement) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void OnApplicationPause(bool paused) = 0;
    virtual void SetAdaptersDebug(bool on) = 0;
    virtual void LaunchTestSuite() = 0;

    // The network in use; the desktop one on the shared simulation until another is installed.
    static MediationNetwork& Current();
    static void Use(std::unique_ptr<MediationNetwork> network);
};

// The desktop mediation: every load answers after the simulation's load time, fills by its fill
// rate, and a show puts up the simulation's test advert. Impressions come from the test network
// "TestNetwork" in country "ZZ" with a fixed revenue per format.
class SimulatedMediationNetwork : public MediationNetwork {
public:
    // Revenue of one impression, US dollars.
    static constexpr double kInterstitialRevenue = 0.012;
    static constexpr double kRewardedRevenue = 0.025;
    static constexpr double kBannerRevenue = 0.0008;
    // Seconds a banner load without fill takes to answer at least.
    static constexpr double kBannerNoFillSeconds = 1.0;

    explicit SimulatedMediationNetwork(std::shared_ptr<AdSimulation> simulation = nullptr);

    void SetConsent(bool consent) override { consent_ = consent; }
    void SetUserId(const std::string& id) override { userId_ = id; }
    void Init(const std::string& appKey) override;
    void SetTrackNetworkState(bool on) override { trackNetworkState_ = on; }
    void ValidateIntegration() override {}
    void LoadRewardedVideo() override;
    void ShowRewardedVideo(const std::string& placement) override;
    bool IsRewardedVideoAvailable() const override { return rewardedLoaded_; }
    void LoadInterstitial() override;
    void ShowInterstitial(const std::string& placement) override;
    bool IsInterstitialReady() const override { return interstitialLoaded_; }
    void LoadBanner(bool adaptive, BannerSlot slot, const std::string& placement) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void OnApplicationPause(bool paused) override { paused_ = paused; }
    void SetAdaptersDebug(bool on) override { adaptersDebug_ = on; }
    void LaunchTestSuite() override { ++testSuiteLaunches_; }

    AdSimulation& simulation() { return *simulation_; }
    bool consent() const { return consent_; }
    const std::string& userId() const { return userId_; }
    const std::string& appKey() const { return appKey_; }
    bool initialised() const { return initialised_; }
    bool bannerShowing() const { return bannerShowing_; }
    bool bannerLoaded() const { return bannerLoaded_; }
    bool bannerAdaptive() const { return bannerAdaptive_; }
    bool paused() const { return paused_; }
    int testSuiteLaunches() const { return testSuiteLaunches_; }
    // Loads asked for, by kind, since Init.
    int rewardedLoads() const { return rewardedLoads_; }
    int interstitialLoads() const { return interstitialLoads_; }
    int bannerLoads() const { return bannerLoads_; }
    // The impressions reported since Init, oldest first; the newest kImpressionsKept of them.
    static constexpr size_t kImpressionsKept = 256;
    const std::vector<AdImpression>& impressions() const { return impressions_; }

private:
    // Runs `task` later on the main thread, unless this network is gone or a later Init dropped
    // the run it belongs to.
    void Later(double seconds, std::function<void()> task);
    void Impression(AdFormat format, const std::string& placement);

    std::shared_ptr<AdSimulation> simulation_;
    // Answers of an earlier run (before the last Init) are dropped.
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
    bool consent_ = false, trackNetworkState_ = false, adaptersDebug_ = false, paused_ = false;
    bool initialised_ = false;
    std::string userId_, appKey_;
    bool rewardedLoaded_ = false, rewardedLoading_ = false;
    bool interstitialLoaded_ = false, interstitialLoading_ = false;
    bool bannerLoaded_ = false, bannerShowing_ = false, bannerAdaptive_ = false;
    bool bannerWanted_ = false;
    std::string bannerPlacement_;
    int rewardedLoads_ = 0, interstitialLoads_ = 0, bannerLoads_ = 0, testSuiteLaunches_ = 0;
    std::vector<AdImpression> impressions_;
    double lifetimeRevenue_ = 0;
};

} // namespace platform::ads
