#pragma once
// The app-open advert SDK as the game calls it: initialise, load an app-open or interstitial
// advert by unit id, then show the loaded advert, which raises its own events on the main thread.
// The desktop SDK fills and waits as the shared simulation says and shows plainly marked test
// adverts.

#include "platform/ads/AdSimulation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::ads {

// One loaded full-screen advert; it can be shown once.
class FullScreenAd {
public:
    struct Events {
        // Value in micro-units of `currency`.
        std::function<void(int64_t valueMicros, const std::string& currency)> paid;
        std::function<void()> impressionRecorded, clicked, opened, closed;
        std::function<void(const std::string& error)> failedToOpen;
    };

    virtual ~FullScreenAd() = default;
    Events events;
    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual std::string ResponseInfo() const = 0;
};

class MobileAds {
public:
    // The advert, or none with the load error.
    using Loaded = std::function<void(std::shared_ptr<FullScreenAd> ad, const std::string& error)>;

    virtual ~MobileAds() = default;
    virtual void Initialize(std::function<void(const std::string& status)> done) = 0;
    virtual void LoadAppOpenAd(const std::string& unitId, Loaded loaded) = 0;
    virtual void LoadInterstitialAd(const std::string& unitId, Loaded loaded) = 0;

    // The SDK in use; the desktop one on the shared simulation until another is installed.
    static MobileAds& Current();
    static void Use(std::unique_ptr<MobileAds> ads);
};

class SimulatedMobileAds : public MobileAds {
public:
    // What one paid impression is worth, micro-units of US dollars.
    static constexpr int64_t kAppOpenMicros = 2300;
    static constexpr int64_t kInterstitialMicros = 11000;

    explicit SimulatedMobileAds(std::shared_ptr<AdSimulation> simulation = nullptr);

    void Initialize(std::function<void(const std::string& status)> done) override;
    void LoadAppOpenAd(const std::string& unitId, Loaded loaded) override;
    void LoadInterstitialAd(const std::string& unitId, Loaded loaded) override;

    AdSimulation& simulation() { return *simulation_; }
    int appOpenLoads() const { return appOpenLoads_; }
    // App-open and interstitial adverts put on screen.
    int shows() const { return *shows_; }

private:
    void Load(AdFormat format, const std::string& unitId, Loaded loaded);

    std::shared_ptr<AdSimulation> simulation_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<int> shows_ = std::make_shared<int>(0);
    int appOpenLoads_ = 0;
};

} // namespace platform::ads
