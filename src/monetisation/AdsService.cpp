#include "monetisation/AdsService.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "gui/AudioController.h"
#include "monetisation/AdsServiceIronSource.h"
#include "platform/ads/MediationNetwork.h"

namespace RArereruza::Services {

namespace {

void PauseMusic() {
    if (AudioController* audio = AudioController::InstanceOrNull()) audio->ForcePauseBgMusic();
}
void ResumeMusic() {
    if (AudioController* audio = AudioController::InstanceOrNull()) audio->ResumeBgMusic();
}

} // namespace

std::map<std::string, AdsService::Callback>& AdsService::OnShowAd() {
    static auto* handlers = new std::map<std::string, Callback>();
    return *handlers;
}

void AdsService::SubscribeOnShowAd(const std::string& key, Callback handler) {
    OnShowAd()[key] = std::move(handler);
}

void AdsService::UnsubscribeOnShowAd(const std::string& key) {
    OnShowAd().erase(key);
}

void AdsService::RaiseOnShowAd() {
    // A copy: a handler may subscribe or leave.
    const std::map<std::string, Callback> handlers = OnShowAd();
    for (const auto& [key, handler] : handlers)
        if (handler) handler();
}

bool AdsService::NoAds() {
    return IsNoAds && IsNoAds();
}
bool AdsService::DisableAds() {
    return IsDisableAds && IsDisableAds();
}
bool AdsService::EnableAdaptiveBanner() {
    return !IsEnableAdaptiveBanner || IsEnableAdaptiveBanner();
}

bool AdsService::HasAdsServices(bool needLog) {
    if (adsService) return true;
    if (needLog) engine::Debug::LogError("[AdsHelper] adsService is NULL!!!");
    return false;
}

void AdsService::Init(bool consent) {
    if (AdsServiceBase* adapter = adsService.get()) {
        auto* mediation = dynamic_cast<AdsServiceIronSource*>(adapter);
        if (mediation) mediation->SetConsent(consent);
        adapter->Init();
        if (mediation) {
            engine::Ref<AdsService> self(this);
            mediation->OnImpressionSuccessEvent =
                [self](const platform::ads::AdImpression& impression) {
                    if (AdsService* service = self.get())
                        service->OnImpressionSuccessEvent(impression);
                };
            // The nine funnel hooks (reward load, click, show success, show fail, complete;
            // interstitial load fail, load success, show, click) carry analytics events only,
            // which arrive with the analytics work.
        }
    }
    isAdsInit = true;
}

void AdsService::OnImpressionSuccessEvent(const platform::ads::AdImpression& /*impression*/) {
    // The publisher's impression record, "ad_impression" and the ad-revenue report are the
    // analytics work's; the count lets the game see that impressions arrive.
    ++impressionCount_;
}

void AdsService::ShowRewardVideo(Callback onWatched, Callback onFailed, Callback onClosed,
                                 std::optional<FireEventAdsData> eventData,
                                 const std::string& placement, const std::string& adPlacement) {
    if (!isAdsInit || !HasAdsServices(true)) return;
    RaiseOnShowAd();
    currentPlacement = placement;
    currentAdPlacement = adPlacement;
    // The rewarded-show events (AppsFlyer, Adjust, Firebase) belong here, and the displayed
    // events in the watched wrapper, once analytics exists.
    PauseMusic();
    adsService->ShowRewardVideo(
        [onWatched = std::move(onWatched)] {
            if (onWatched) onWatched();
            ResumeMusic();
        },
        [onFailed = std::move(onFailed)] {
            if (onFailed) onFailed();
            ResumeMusic();
        },
        [onClosed = std::move(onClosed)] {
            if (onClosed) onClosed();
            ResumeMusic();
        },
        std::move(eventData));
}

void AdsService::ShowInterstitial(Callback success, Callback fail,
                                  std::optional<FireEventAdsData> eventData, Callback timeout,
                                  const std::string& placement, const std::string& adPlacement) {
    if (!isAdsInit || DisableAds() || NoAds() || !HasAdsServices(true)) return;
    RaiseOnShowAd();
    currentPlacement = placement;
    currentAdPlacement = adPlacement;
    _lastInterstitialAdsDateTime = engine::Time::LocalNow();
    PauseMusic();
    // The interstitial-show events (AppsFlyer, Adjust, Firebase, "ad_interstitial_{placement}")
    // belong here, and the displayed events in the success wrapper, once analytics exists.
    engine::Ref<AdsService> self(this);
    adsService->ShowInterstitial(
        [self, success = std::move(success)] {
            if (AdsService* service = self.get()) ++service->_interstitialShowedCount;
            if (success) success();
            ResumeMusic();
        },
        [fail = std::move(fail)] {
            if (fail) fail();
            ResumeMusic();
        },
        std::move(eventData), std::move(timeout));
}

bool AdsService::IsInterstitialReady() {
    return isAdsInit && HasAdsServices(true) && adsService->IsAdReady(AdType::Interstitial);
}

void AdsService::ShowBanner(const std::string& placement) {
    if (!isAdsInit || DisableAds() || NoAds()) return;
    currentBannerAdPlacement = placement;
    if (HasAdsServices(true)) adsService->ShowBanner();
}

void AdsService::HideBanner() {
    if (isAdsInit && HasAdsServices(true)) adsService->HideBanner();
}

void AdsService::ActiveAdLoading(bool active) {
    if (isAdsInit && HasAdsServices(true)) adsService->ActiveAdLoading(active);
}

void AdsService::SetDebugMode(bool on) {
    if (HasAdsServices(true)) adsService->SetDebugMode(on);
}

} // namespace RArereruza::Services
