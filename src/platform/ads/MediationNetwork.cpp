/*
 * Plays the part of the mediation SDK by keeping loaded, loading and showing flags per format and
 * leaving fill, delays and screens to the AdSimulation. A load draws its fill at once and answers
 * through Later; a show uses up the loaded advert, records an impression and reports the end when
 * the advert leaves. Init starts a new run by raising a generation number, and answers that carry
 * an older number are dropped. The network in use sits in one slot guarded by a mutex.
 */
#include "platform/ads/MediationNetwork.h"

#include <algorithm>
#include <mutex>

namespace platform::ads {

namespace {

// The mutex and the slot are allocated once and never freed, so Current() still works while other
// statics are destroyed.
std::mutex& NetworkMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}
std::unique_ptr<MediationNetwork>& NetworkSlot() {
    static auto* slot = new std::unique_ptr<MediationNetwork>();
    return *slot;
}

// Calls the handler when one is set.
template <class F, class... A>
void Fire(const F& handler, A&&... args) {
    if (handler) handler(std::forward<A>(args)...);
}

} // namespace

MediationNetwork& MediationNetwork::Current() {
    // The lock covers the slot, not the use of the network: the returned reference holds only
    // until the next Use().
    std::lock_guard guard(NetworkMutex());
    if (!NetworkSlot()) NetworkSlot() = std::make_unique<SimulatedMediationNetwork>();
    return *NetworkSlot();
}

void MediationNetwork::Use(std::unique_ptr<MediationNetwork> network) {
    std::lock_guard guard(NetworkMutex());
    // The previous network is destroyed here with the mutex held, so its destructor must not call
    // Current() or Use(). After a null network, the next Current() builds a fresh simulated one.
    NetworkSlot() = std::move(network);
}

SimulatedMediationNetwork::SimulatedMediationNetwork(std::shared_ptr<AdSimulation> simulation)
    : simulation_(simulation ? std::move(simulation) : AdSimulation::Shared()) {}

void SimulatedMediationNetwork::Later(double seconds, std::function<void()> task) {
    // The network holds the only lasting reference to the counter, so an expired pointer means the
    // network is gone and the captured `this` must not be touched. A differing number means Init
    // ran since: a task queued in run 1 is dropped once Init has made it 2.
    std::weak_ptr<int> alive = generation_;
    const int run = *generation_;
    simulation_->After(seconds, [alive, run, task = std::move(task)] {
        auto live = alive.lock();
        if (live && *live == run) task();
    });
}

void SimulatedMediationNetwork::Init(const std::string& appKey) {
    // A new run of the SDK: what the previous one had loaded or was loading is gone.
    ++*generation_;
    appKey_ = appKey;
    initialised_ = true;
    rewardedLoaded_ = rewardedLoading_ = false;
    interstitialLoaded_ = interstitialLoading_ = false;
    bannerLoaded_ = bannerShowing_ = bannerWanted_ = false;
    rewardedLoads_ = interstitialLoads_ = bannerLoads_ = 0;
    impressions_.clear();
    lifetimeRevenue_ = 0;
    // Queued after the generation was raised, so it belongs to the new run and is not dropped with
    // the old answers.
    Later(0, [this] { Fire(events.initCompleted); });
}

void SimulatedMediationNetwork::LoadRewardedVideo() {
    // A repeated request while one is loaded or loading is ignored: no draw, no count and no
    // further event.
    if (rewardedLoaded_ || rewardedLoading_) return;
    rewardedLoading_ = true;
    ++rewardedLoads_;
    // Drawn at the request, not at the answer, so a seed gives the same fills for the same order
    // of requests.
    const bool fills = simulation_->DrawFill();
    Later(simulation_->LoadSeconds(), [this, fills] {
        // The flags change before the events fire, so a handler can ask for the next load, or find
        // the advert available, from inside its event.
        rewardedLoading_ = false;
        if (!fills) {
            Fire(events.rewardedLoadFailed, std::string("No Fill"));
            Fire(events.rewardedUnavailable);
            return;
        }
        rewardedLoaded_ = true;
        Fire(events.rewardedReady);
        Fire(events.rewardedAvailable);
    });
}

void SimulatedMediationNetwork::ShowRewardedVideo(const std::string& placement) {
    // A forced show failure leaves the advert loaded, so it still counts as available afterwards.
    if (!rewardedLoaded_ || simulation_->settings().failToShow) {
        const std::string why = rewardedLoaded_ ? "Show Failed" : "No Ads To Show";
        Later(0, [this, why] { Fire(events.rewardedShowFailed, why); });
        return;
    }
    // Used up as the show starts, so the next advert can load while this one is on screen.
    rewardedLoaded_ = false;
    Later(0, [this] {
        Fire(events.rewardedUnavailable);
        Fire(events.rewardedOpened);
    });
    Impression(AdFormat::Rewarded, placement);
    // This callback goes to the simulation without passing through Later, so it needs the same
    // check of network and run itself.
    std::weak_ptr<int> alive = generation_;
    const int run = *generation_;
    simulation_->ShowFullScreen(AdFormat::Rewarded, placement, [this, alive, run](AdViewEnd end) {
        auto live = alive.lock();
        if (!live || *live != run) return;
        // The reward comes before the close, so a close handler can already know whether it was
        // earned. An advert closed early raises only the close.
        if (end == AdViewEnd::Watched) Fire(events.rewardedGranted);
        Fire(events.rewardedClosed);
    });
}

void SimulatedMediationNetwork::LoadInterstitial() {
    if (interstitialLoaded_ || interstitialLoading_) return;
    interstitialLoading_ = true;
    ++interstitialLoads_;
    const bool fills = simulation_->DrawFill();
    Later(simulation_->LoadSeconds(), [this, fills] {
        interstitialLoading_ = false;
        if (!fills) {
            Fire(events.interstitialLoadFailed, std::string("No Fill"));
            return;
        }
        interstitialLoaded_ = true;
        Fire(events.interstitialReady);
    });
}

void SimulatedMediationNetwork::ShowInterstitial(const std::string& placement) {
    if (!interstitialLoaded_ || simulation_->settings().failToShow) {
        const std::string why = interstitialLoaded_ ? "Show Failed" : "No Ads To Show";
        Later(0, [this, why] { Fire(events.interstitialShowFailed, why); });
        return;
    }
    interstitialLoaded_ = false;
    // Queued ahead of the impression and of a scripted end, so handlers see opened, then the
    // impression, then closed.
    Later(0, [this] {
        Fire(events.interstitialOpened);
        Fire(events.interstitialShowSucceeded);
    });
    Impression(AdFormat::Interstitial, placement);
    std::weak_ptr<int> alive = generation_;
    const int run = *generation_;
    // How the advert ended does not matter here, as an interstitial has no reward to decide.
    simulation_->ShowFullScreen(AdFormat::Interstitial, placement, [this, alive, run](AdViewEnd) {
        auto live = alive.lock();
        if (!live || *live != run) return;
        Fire(events.interstitialClosed);
    });
}

void SimulatedMediationNetwork::LoadBanner(bool adaptive, BannerSlot /*slot: always the bottom*/,
                                           const std::string& placement) {
    ++bannerLoads_;
    bannerAdaptive_ = adaptive;
    bannerPlacement_ = placement;
    const bool fills = simulation_->DrawFill();
    // A banner without fill answers after a round trip even in scripted mode, so that the
    // adapter's immediate retry does not answer every frame.
    const double seconds = fills ? simulation_->LoadSeconds()
                                 : std::max(simulation_->LoadSeconds(), kBannerNoFillSeconds);
    // In scripted mode a fill answers after 0 seconds and a miss after 1; with a load time of 3
    // seconds both take 3.
    Later(seconds, [this, fills] {
        if (!fills) {
            Fire(events.bannerLoadFailed, std::string("No Fill"));
            return;
        }
        bannerLoaded_ = true;
        Fire(events.bannerLoaded, std::string("TestNetwork banner ") + bannerPlacement_);
        if (bannerWanted_) DisplayBanner();
    });
}

void SimulatedMediationNetwork::DisplayBanner() {
    // A banner asked for before it has loaded shows once it loads.
    bannerWanted_ = true;
    // Also reached from the load's answer. A banner already showing stops here, so each showing
    // gives one impression, however often it is asked for.
    if (!bannerLoaded_ || bannerShowing_) return;
    bannerShowing_ = true;
    simulation_->SetBanner(true, bannerPlacement_);
    Impression(AdFormat::Banner, bannerPlacement_);
    Later(0, [this] { Fire(events.bannerScreenPresented); });
}

void SimulatedMediationNetwork::HideBanner() {
    // Cleared even when nothing is showing, so that a banner still loading does not appear once it
    // arrives.
    bannerWanted_ = false;
    if (!bannerShowing_) return;
    bannerShowing_ = false;
    simulation_->SetBanner(false, bannerPlacement_);
}

void SimulatedMediationNetwork::DestroyBanner() {
    // Hiding first takes the strip down and withdraws a waiting display request; after that a new
    // display has to wait for a load to answer.
    HideBanner();
    bannerLoaded_ = false;
}

void SimulatedMediationNetwork::Impression(AdFormat format, const std::string& placement) {
    AdImpression impression;
    impression.adNetwork = "TestNetwork";
    impression.adUnit = AdFormatName(format);
    impression.instanceName = std::string("test_") + impression.adUnit;
    impression.instanceId = "0";
    impression.placement = placement;
    impression.country = "ZZ";
    impression.revenue = format == AdFormat::Interstitial ? kInterstitialRevenue
                         : format == AdFormat::Rewarded   ? kRewardedRevenue
                                                          : kBannerRevenue;
    impression.precision = "TEST";
    impression.encryptedCPM = "";
    // A running total since Init: an interstitial and then a rewarded video give 0.012 and 0.037.
    // It keeps counting the impressions that the list has let go.
    lifetimeRevenue_ += *impression.revenue;
    impression.lifetimeRevenue = lifetimeRevenue_;
    // A long session keeps the newest only.
    if (impressions_.size() >= kImpressionsKept) impressions_.erase(impressions_.begin());
    impressions_.push_back(impression);
    // The task holds its own copy, so trimming the list or a new Init cannot pull the data from
    // under it.
    Later(0, [this, impression] { Fire(events.impressionDataReady, impression); });
}

} // namespace platform::ads
