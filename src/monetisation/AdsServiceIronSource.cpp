/*
 * Passes advert requests to the mediation SDK and turns the SDK's events back into the base's
 * callbacks. Init sets the user id, starts the SDK, wires the events and then asks for the first
 * rewarded video, interstitial and banner. After that, the load and show methods send requests
 * out, and the answers return through the handlers set in SubscribeEvents, some of which also run
 * an optional hook. Closing a full-screen advert requests the next one of its kind. The flag
 * isRequestingBanner keeps a second banner load from starting while one is pending.
 */
#include "monetisation/AdsServiceIronSource.h"

#include "engine/core/Log.h"
#include "monetisation/AdsService.h"
#include "platform/ads/MediationNetwork.h"
#include "sdk/core/FDeviceInfoRepo.h"

namespace RArereruza::Services {

namespace {

// Hooks are optional, and calling an empty std::function throws, so each one is tested here first.
void Fire(const AdsServiceIronSource::Hook& hook) {
    if (hook) hook();
}

// The advert service's placement for showing.
std::string Placement(bool banner) {
    // With no advert service alive the placement is an empty string, so showing and loading still
    // go ahead.
    AdsService* service = AdsService::InstanceOrNull();
    if (!service) return {};
    return banner ? service->CurrentBannerAdPlacement() : service->CurrentAdPlacement();
}

} // namespace

platform::ads::MediationNetwork& AdsServiceIronSource::Network() const {
    return platform::ads::MediationNetwork::Current();
}

void AdsServiceIronSource::SetConsent(bool consent) {
    Network().SetConsent(consent);
}

void AdsServiceIronSource::LaunchTestSuite() {
    Network().SetAdaptersDebug(true);
    Network().LaunchTestSuite();
}

void AdsServiceIronSource::Init() {
    AdsServiceBase::Init();
    platform::ads::MediationNetwork& network = Network();
    // The publisher SDK's device id once it has started (empty before).
    if (userId.empty()) userId = Orvane::FDeviceInfoRepo::Info().DeviceId;
    network.SetUserId(userId);
    network.Init(AppId());
    network.SetTrackNetworkState(true);
    // Handlers are in place before the three requests below, so an answer that arrives during a
    // load call is not missed.
    SubscribeEvents();
    RequestReward();
    RequestInterstitial();
    RequestBanner(BannerPosition::BOTTOM);
    network.ValidateIntegration();
}

void AdsServiceIronSource::SubscribeEvents() {
    platform::ads::MediationNetwork::Events& e = Network().events;
    const engine::Ref<AdsServiceIronSource> self(this);
    // Each handler reaches the adapter through the weak reference: an event of an adapter that is
    // gone does nothing.
    auto on = [self](void (AdsServiceIronSource::*act)()) {
        // The member pointer keeps virtual dispatch: rewardedClosed, for one, runs this class's
        // override, which also requests the next video.
        return [self, act] {
            if (AdsServiceIronSource* adapter = self.get()) (adapter->*act)();
        };
    };
    auto with = [self](auto act) {
        // For handlers that need more than one member call: act gets the live adapter first, then
        // the event's own arguments as lvalues.
        return [self, act](auto&&... args) {
            if (AdsServiceIronSource* adapter = self.get()) act(*adapter, args...);
        };
    };
    e.initCompleted = [] {};

    e.rewardedOpened = on(&AdsServiceIronSource::OnRewardedVideoOpenedCallback);
    e.rewardedClosed = on(&AdsServiceIronSource::OnRewardedVideoClosedCallback);
    e.rewardedAvailable = on(&AdsServiceIronSource::OnRewardedVideoReadyCallback);
    e.rewardedUnavailable = on(&AdsServiceIronSource::OnRewardedVideoNotReadyCallback);
    // The base settles the request before the hook runs; the SDK's error text is dropped.
    e.rewardedShowFailed = with([](AdsServiceIronSource& a, const std::string&) {
        a.OnRewardedVideoShowFailedCallback();
        Fire(a.OnRewardShowFail);
    });
    e.rewardedGranted = with([](AdsServiceIronSource& a) {
        a.OnRewardedCallback();
        Fire(a.OnRewardComplete);
    });
    e.rewardedClicked = with([](AdsServiceIronSource& a) {
        a.OnRewardedVideoClickCallback();
        Fire(a.OnRewardClick);
    });
    e.rewardedLoadFailed = [](const std::string&) {};
    // Only the hook runs here. The base learns that a video can be shown from rewardedAvailable
    // above, so the two events are not interchangeable.
    e.rewardedReady = with([](AdsServiceIronSource& a) { Fire(a.OnRewardLoadSuccess); });

    e.interstitialReady = with([](AdsServiceIronSource& a) {
        a.OnInterstitialReadyCallback();
        Fire(a.OnInterLoadSuccess);
    });
    e.interstitialLoadFailed = with([](AdsServiceIronSource& a, const std::string&) {
        a.OnInterstitialLoadFailedCallback();
        Fire(a.OnInterLoadFail);
    });
    e.interstitialOpened = on(&AdsServiceIronSource::OnInterstitialOpenedCallback);
    e.interstitialClicked = with([](AdsServiceIronSource& a) {
        a.OnInterstitialClickedCallback();
        Fire(a.OnInterClick);
    });
    e.interstitialShowSucceeded = on(&AdsServiceIronSource::OnInterstitialShowSucceededCallback);
    // The hooks have no interstitial counterpart of OnRewardShowFail, so only the base hears of
    // this failure.
    e.interstitialShowFailed = with(
        [](AdsServiceIronSource& a, const std::string&) { a.OnInterstitialShowFailedCallback(); });
    e.interstitialClosed = on(&AdsServiceIronSource::OnInterstitialClosedCallback);

    e.bannerLoaded = with([](AdsServiceIronSource& a, const std::string& info) {
        // Cleared before the base callback, so that a banner requested from within it is not
        // refused as a duplicate.
        a.isRequestingBanner = false;
        a.OnBannerRequestSucceededCallback();
        engine::Debug::Log("[AdsService] [BannerAds] BannerOnAdLoadedEvent: " + info);
    });
    e.bannerLoadFailed = with([](AdsServiceIronSource& a, const std::string& error) {
        // Must come before the RequestBanner call below, which returns at once while the flag is
        // set.
        a.isRequestingBanner = false;
        a.OnBannerRequestFailedCallback();
        a.RequestBanner(BannerPosition::BOTTOM);
        engine::Debug::Log("[AdsService] [BannerAds] BannerOnAdLoadFailedEvent: " + error);
    });
    e.bannerClicked = on(&AdsServiceIronSource::OnBannerAdsClickCallback);
    e.bannerScreenPresented = on(&AdsServiceIronSource::OnBannerShowCallback);
    e.bannerScreenDismissed = [] {};
    e.bannerLeftApplication = [] {};
    // This callback takes the impression as an argument, so it is tested here and not through
    // Fire.
    e.impressionDataReady = with([](AdsServiceIronSource& a, const platform::ads::AdImpression& i) {
        if (a.OnImpressionSuccessEvent) a.OnImpressionSuccessEvent(i);
    });
}

bool AdsServiceIronSource::IsAdReady(AdType type) {
    switch (type) {
        case AdType::Reward:
            return Network().IsRewardedVideoAvailable();
        case AdType::Interstitial:
            return Network().IsInterstitialReady();
        case AdType::Banner:
            // Banners are not polled for readiness; their outcome arrives through bannerLoaded and
            // bannerLoadFailed.
            return false;
    }
    return false;
}

// A call made while a load is pending is dropped whole, position included: asking for TOP while a
// BOTTOM banner loads changes nothing, because the return comes before the base is called.
void AdsServiceIronSource::RequestBanner(BannerPosition position) {
    if (isRequestingBanner) return;
    AdsServiceBase::RequestBanner(position);
    // Set before the load starts. If the SDK answered within LoadBanner, setting it afterwards
    // would overwrite the handler's false and block later requests until DestroyBanner.
    isRequestingBanner = true;
    Network().LoadBanner(AdsService::EnableAdaptiveBanner(),
                         position == BannerPosition::TOP ? platform::ads::BannerSlot::Top
                                                         : platform::ads::BannerSlot::Bottom,
                         Placement(true));
}

void AdsServiceIronSource::ShowBanner() {
    Network().DisplayBanner();
}

void AdsServiceIronSource::HideBanner() {
    Network().HideBanner();
}

void AdsServiceIronSource::DestroyBanner() {
    // Frees the flag even if a load is still pending, so a new banner can be requested straight
    // after this.
    isRequestingBanner = false;
    Network().DestroyBanner();
}

void AdsServiceIronSource::ShowRewardVideo(Callback onWatched, Callback onFailed, Callback onClosed,
                                           std::optional<FireEventAdsData> eventData) {
    AdsServiceBase::ShowRewardVideo(std::move(onWatched), std::move(onFailed), std::move(onClosed),
                                    std::move(eventData));
}

void AdsServiceIronSource::RequestReward() {
    // The base is told of the request before the load starts, so it cannot hear the answer first.
    OnRewardedVideoRequestCallback();
    Network().LoadRewardedVideo();
}

void AdsServiceIronSource::ShowReward() {
    // The placement is read at the moment of showing, not when the video was loaded.
    Network().ShowRewardedVideo(Placement(false));
}

// Declaring the overload without arguments in this class hides the base's overloads by name; this
// override keeps the four-argument form callable on the adapter type.
void AdsServiceIronSource::ShowInterstitial(Callback success, Callback fail,
                                            std::optional<FireEventAdsData> eventData,
                                            Callback timeout) {
    AdsServiceBase::ShowInterstitial(std::move(success), std::move(fail), std::move(eventData),
                                     std::move(timeout));
}

void AdsServiceIronSource::RequestInterstitial() {
    OnInterstitialRequestCallback();
    Network().LoadInterstitial();
}

void AdsServiceIronSource::ShowInterstitial() {
    Network().ShowInterstitial(Placement(false));
}

void AdsServiceIronSource::OnRewardedVideoOpenedCallback() {
    AdsServiceBase::OnRewardedVideoOpenedCallback();
    Fire(OnRewardShowSuccess);
}

void AdsServiceIronSource::OnInterstitialOpenedCallback() {
    AdsServiceBase::OnInterstitialOpenedCallback();
    Fire(OnInterShowSuccess);
}

void AdsServiceIronSource::OnRewardedVideoClosedCallback() {
    // The base finishes with the closed advert before the next is requested; in the other order,
    // the new request's callback would run ahead of the old one's close.
    AdsServiceBase::OnRewardedVideoClosedCallback();
    RequestReward();
}

void AdsServiceIronSource::OnInterstitialClosedCallback() {
    AdsServiceBase::OnInterstitialClosedCallback();
    RequestInterstitial();
}

void AdsServiceIronSource::OnApplicationPause(bool paused) {
    Network().OnApplicationPause(paused);
}

} // namespace RArereruza::Services
