/*
 * Keeps one process-wide advert SDK behind a mutex and supplies the desktop one, which turns calls
 * into timed callbacks on an AdSimulation. A load draws fill or no fill at once and hands over the
 * advert or an error after the simulated wait. Showing that advert queues its opening and payment
 * events, then leaves the closing to the simulation. Callbacks hold weak handles, so nothing is
 * reported for an SDK or advert that has gone.
 */
#include "platform/ads/MobileAds.h"

#include <fmt/format.h>

#include <mutex>

namespace platform::ads {

namespace {

// Allocated once and not deleted, so the lock and the slot below stay usable while other statics
// are being destroyed.
std::mutex& AdsMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}
std::unique_ptr<MobileAds>& AdsSlot() {
    static auto* slot = new std::unique_ptr<MobileAds>();
    return *slot;
}

// A test advert of the desktop SDK: shown through the simulation, paid at a fixed value.
class SimulatedFullScreenAd : public FullScreenAd,
                              public std::enable_shared_from_this<SimulatedFullScreenAd> {
public:
    SimulatedFullScreenAd(std::shared_ptr<AdSimulation> simulation, AdFormat format,
                          std::string unitId, std::shared_ptr<int> shows)
        : simulation_(std::move(simulation)), format_(format), unitId_(std::move(unitId)),
          shows_(std::move(shows)) {}

    // A show that failToShow refuses leaves shown_ unset, so the same advert can be tried again.
    bool CanShowAd() const override { return !shown_ && !destroyed_; }
    std::string ResponseInfo() const override {
        return fmt::format("TestNetwork {} {}", AdFormatName(format_), unitId_);
    }
    void Destroy() override { destroyed_ = true; }

    void Show() override {
        // Works only when a shared_ptr owns the advert, as Load arranges. The caller must keep
        // that pointer, or the queued events find nothing to lock.
        std::weak_ptr<SimulatedFullScreenAd> self = weak_from_this();
        if (!CanShowAd() || simulation_->settings().failToShow) {
            const std::string why = shown_ ? "The ad has already been shown" : "Show failed";
            simulation_->After(0, [self, why] {
                if (auto ad = self.lock(); ad && ad->events.failedToOpen)
                    ad->events.failedToOpen(why);
            });
            return;
        }
        shown_ = true;
        ++*shows_;
        simulation_->After(0, [self] {
            auto ad = self.lock();
            if (!ad) return;
            if (ad->events.opened) ad->events.opened();
            if (ad->events.impressionRecorded) ad->events.impressionRecorded();
            // Micro-units are millionths: 2300 is $0.0023 for an app-open advert, 11000 is $0.011
            // for an interstitial.
            const int64_t micros = ad->format_ == AdFormat::AppOpen
                                       ? SimulatedMobileAds::kAppOpenMicros
                                       : SimulatedMobileAds::kInterstitialMicros;
            if (ad->events.paid) ad->events.paid(micros, "USD");
        });
        simulation_->ShowFullScreen(format_, unitId_, [self](AdViewEnd) {
            if (auto ad = self.lock(); ad && ad->events.closed) ad->events.closed();
        });
    }

private:
    std::shared_ptr<AdSimulation> simulation_;
    AdFormat format_;
    std::string unitId_;
    std::shared_ptr<int> shows_;
    bool shown_ = false, destroyed_ = false;
};

} // namespace

MobileAds& MobileAds::Current() {
    std::lock_guard guard(AdsMutex());
    if (!AdsSlot()) AdsSlot() = std::make_unique<SimulatedMobileAds>();
    return *AdsSlot();
}

// Passing null empties the slot, and the next Current() builds a simulated SDK again.
void MobileAds::Use(std::unique_ptr<MobileAds> ads) {
    std::lock_guard guard(AdsMutex());
    AdsSlot() = std::move(ads);
}

SimulatedMobileAds::SimulatedMobileAds(std::shared_ptr<AdSimulation> simulation)
    : simulation_(simulation ? std::move(simulation) : AdSimulation::Shared()) {}

void SimulatedMobileAds::Initialize(std::function<void(const std::string& status)> done) {
    std::weak_ptr<bool> alive = alive_;
    simulation_->After(0, [alive, done = std::move(done)] {
        if (alive.lock() && done) done("Ready (test SDK)");
    });
}

void SimulatedMobileAds::LoadAppOpenAd(const std::string& unitId, Loaded loaded) {
    // Counts requests, so a load that ends in "No fill" is included.
    ++appOpenLoads_;
    Load(AdFormat::AppOpen, unitId, std::move(loaded));
}

void SimulatedMobileAds::LoadInterstitialAd(const std::string& unitId, Loaded loaded) {
    Load(AdFormat::Interstitial, unitId, std::move(loaded));
}

void SimulatedMobileAds::Load(AdFormat format, const std::string& unitId, Loaded loaded) {
    const bool fills = simulation_->DrawFill();
    std::weak_ptr<bool> alive = alive_;
    // The advert shares the shows_ counter because it can outlive the SDK that loaded it.
    auto ad = std::make_shared<SimulatedFullScreenAd>(simulation_, format, unitId, shows_);
    simulation_->After(simulation_->LoadSeconds(), [alive, fills, ad, loaded = std::move(loaded)] {
        if (!alive.lock() || !loaded) return;
        if (fills)
            loaded(ad, "");
        else
            loaded(nullptr, "No fill");
    });
}

} // namespace platform::ads
