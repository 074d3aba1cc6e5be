/*
 * Loads and shows app-open and interstitial adverts through the mobile adverts SDK, keeping one of
 * each ready. Init starts the SDK, whose answer triggers both first loads; closing an advert, or
 * failing to open it, loads its replacement. Returning to the app tries an app-open advert, unless
 * this class's own interstitial was just shown. Both show methods pass through MayShow, which uses
 * up one-shot flags set by other adverts or by DontShowNextCall. Callbacks hold a reference that
 * can turn null, so answers arriving after the helper is gone are ignored.
 */
#include "monetisation/GoogleMobileAdsHelper.h"

#include "engine/core/Log.h"
#include "gui/AudioController.h"
#include "monetisation/AdsService.h"
#include "platform/ads/MobileAds.h"

#include <fmt/format.h>

namespace {

constexpr const char* kShowAdKey = "GoogleMobileAdsHelper";

void ResumeMusic() {
    if (AudioController* audio = AudioController::InstanceOrNull()) audio->ResumeBgMusic();
}

} // namespace

void GoogleMobileAdsHelper::Awake() {
    SingletonMonoDontDestroy<GoogleMobileAdsHelper>::Awake();
    instance = this;
}

void GoogleMobileAdsHelper::OnDestroy() {
    // Compared first, so that destroying a helper that is not the registered one leaves the
    // registered one in place.
    if (instance.get() == this) instance.reset();
    if (_appOpenAd) _appOpenAd->Destroy();
    if (_interstitialAd) _interstitialAd->Destroy();
}

GoogleMobileAdsHelper::PaidImpression
GoogleMobileAdsHelper::MakePaidImpression(const std::string& adFormat, const std::string& adUnit,
                                          int64_t valueMicros, const std::string& currency) {
    PaidImpression out;
    out.adFormat = adFormat;
    out.adPlatform = "GoogleMobileAd";
    out.adUnit = adUnit;
    out.adNetwork = "GoogleMobileAd";
    // The value arrives in millionths of the currency unit: 1,250,000 becomes 1.25. Converting to
    // double before dividing keeps the fraction, so 2,500 gives 0.0025 and not 0.
    out.revenue = static_cast<double>(valueMicros) / 1'000'000.0;
    out.currency = currency;
    return out;
}

void GoogleMobileAdsHelper::Init() {
    GoogleMobileAdsHelper* helper = Instance();
    if (!helper) return;
    engine::Ref<GoogleMobileAdsHelper> self(helper);
    platform::ads::MobileAds::Current().Initialize([self](const std::string& status) {
        if (GoogleMobileAdsHelper* live = self.get()) live->OnInitialized(status);
    });
    // Dropping the key first lets Init run again without leaning on how a second subscription
    // under the same key is treated.
    RArereruza::Services::AdsService::UnsubscribeOnShowAd(kShowAdKey);
    RArereruza::Services::AdsService::SubscribeOnShowAd(kShowAdKey, OnShowAnyAd);
}

void GoogleMobileAdsHelper::OnInitialized(const std::string& status) {
    engine::Debug::Log("[GoogleMobileAdsHelper] MobileAds initialized with status: " + status);
    // Loading waits for the SDK's answer, so until it comes both advert slots are empty and the
    // show methods only log that nothing is ready.
    LoadInterstitialAd();
    LoadAOA();
}

// Leaves a mark that makes the next MayShow refuse. It goes through the stored reference, so with
// no helper alive the event is ignored.
void GoogleMobileAdsHelper::OnShowAnyAd() {
    if (GoogleMobileAdsHelper* live = instance.get()) live->adWasShow = true;
}

// Skips one advert: the next MayShow that gets as far as the flag clears it and refuses.
void GoogleMobileAdsHelper::DontShowNextCall() {
    if (GoogleMobileAdsHelper* live = instance.get()) live->dontShowNextCall = true;
}

void GoogleMobileAdsHelper::LoadAOA() {
    // The old advert is released before the new load starts, so the slot stays empty until the
    // load succeeds, and ShowAOA cannot present a used advert.
    if (_appOpenAd) {
        _appOpenAd->Destroy();
        _appOpenAd.reset();
    }
    engine::Ref<GoogleMobileAdsHelper> self(this);
    platform::ads::MobileAds::Current().LoadAppOpenAd(
        AOA_AdUnitId_Android,
        [self](std::shared_ptr<platform::ads::FullScreenAd> ad, const std::string& error) {
            GoogleMobileAdsHelper* helper = self.get();
            if (!helper) return;
            if (!ad) {
                engine::Debug::LogError(
                    "[GoogleMobileAdsHelper] AppOpenAd ad failed to load an ad with error: " +
                    error);
                return;
            }
            engine::Debug::Log("[GoogleMobileAdsHelper] AppOpenAd ad loaded with response: " +
                               ad->ResponseInfo());
            helper->_appOpenAd = ad;
            platform::ads::FullScreenAd::Events& e = ad->events;
            // The handlers belong to the advert, so they capture the helper's reference and not
            // the shared pointer; capturing the advert in its own events would keep it alive for
            // good.
            e.paid = [self](int64_t micros, const std::string& currency) {
                engine::Debug::Log("appOpenAd ad paid {0} {1}.", micros, currency);
                if (GoogleMobileAdsHelper* live = self.get())
                    live->lastPaidImpression =
                        MakePaidImpression("aoa", live->AOA_AdUnitId_Android, micros, currency);
            };
            e.impressionRecorded = [] {
                engine::Debug::Log("appOpenAd ad recorded an impression.");
            };
            e.clicked = [] { engine::Debug::Log("appOpenAd ad was clicked."); };
            e.opened = [] { engine::Debug::Log("appOpenAd ad full screen content opened."); };
            e.closed = [self] {
                if (GoogleMobileAdsHelper* live = self.get()) live->LoadAOA();
                // Undoes the forced pause from ShowAOA. It stands outside the helper check, so the
                // music resumes even if the helper is gone; failedToOpen does the same, since the
                // pause came before the attempt to show.
                ResumeMusic();
                engine::Debug::Log("appOpenAd ad full screen content closed.");
            };
            e.failedToOpen = [self](const std::string& why) {
                if (GoogleMobileAdsHelper* live = self.get()) live->LoadAOA();
                ResumeMusic();
                engine::Debug::LogError(
                    "appOpenAd ad failed to open full screen content with error : " + why);
            };
        });
}

// Asking has side effects, so call this once per attempt to show. The two switches are tested
// first and return without touching the flags, so a pending skip outlasts a spell with adverts
// disabled.
bool GoogleMobileAdsHelper::MayShow() {
    if (IsDisableAds && IsDisableAds()) return false;
    if (IsNoAds && IsNoAds()) return false;
    if (adWasShow) {
        adWasShow = false;
        // One refusal settles both flags. If another advert was shown and DontShowNextCall was
        // also called, the first attempt is refused and the second goes through.
        dontShowNextCall = false;
        return false;
    }
    if (dontShowNextCall) {
        dontShowNextCall = false;
        return false;
    }
    return true;
}

void GoogleMobileAdsHelper::ShowAOA() {
    if (!MayShow()) return;
    // Readiness is tested after MayShow, so a pending skip is used up even when no advert is
    // loaded.
    if (!_appOpenAd || !_appOpenAd->CanShowAd()) {
        engine::Debug::Log("[GoogleMobileAdsHelper] AppOpenAd ad is not ready yet.");
        return;
    }
    // Paused only once an advert is certain to be tried; pausing earlier would leave the music off
    // after the not-ready return, as no close event would follow to resume it.
    if (AudioController* audio = AudioController::InstanceOrNull()) audio->ForcePauseBgMusic();
    engine::Debug::Log("[GoogleMobileAdsHelper] Showing AppOpenAd ad.");
    _appOpenAd->Show();
}

void GoogleMobileAdsHelper::OnApplicationPause(bool paused) {
    if (paused) return;
    // The first return to the app after an interstitial from this class clears the flag and shows
    // nothing. MayShow is not reached, so its own flags stay for the next return.
    if (showedInterAd) {
        showedInterAd = false;
        return;
    }
    ShowAOA();
}

void GoogleMobileAdsHelper::LoadInterstitialAd() {
    // Same cycle as LoadAOA: empty the slot, load, and let the closed or failedToOpen handler call
    // this again. A failed load is only logged and leaves the slot empty.
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
    engine::Ref<GoogleMobileAdsHelper> self(this);
    platform::ads::MobileAds::Current().LoadInterstitialAd(
        IS_AdUnitId_Android,
        [self](std::shared_ptr<platform::ads::FullScreenAd> ad, const std::string& error) {
            GoogleMobileAdsHelper* helper = self.get();
            if (!helper) return;
            if (!ad) {
                engine::Debug::Log(
                    "[GoogleMobileAdsHelper] Interstitial ad failed to load an ad with error: " +
                    error);
                return;
            }
            engine::Debug::Log("[GoogleMobileAdsHelper] Interstitial ad loaded with response : " +
                               ad->ResponseInfo());
            helper->_interstitialAd = ad;
            platform::ads::FullScreenAd::Events& e = ad->events;
            e.paid = [self](int64_t micros, const std::string& currency) {
                // The unit id is read from the live helper when the payment arrives, and each
                // payment, app-open or interstitial, overwrites the last one recorded.
                if (GoogleMobileAdsHelper* live = self.get())
                    live->lastPaidImpression = MakePaidImpression(
                        "interstitial", live->IS_AdUnitId_Android, micros, currency);
            };
            e.impressionRecorded = [] {
                engine::Debug::Log(
                    "[GoogleMobileAdsHelper] Interstitial ad recorded an impression.");
            };
            e.clicked = [] {
                engine::Debug::Log("[GoogleMobileAdsHelper] Interstitial ad was clicked.");
            };
            e.opened = [] {
                engine::Debug::Log(
                    "[GoogleMobileAdsHelper] Interstitial ad full screen content opened.");
            };
            e.closed = [self] {
                if (GoogleMobileAdsHelper* live = self.get()) live->LoadInterstitialAd();
                engine::Debug::Log(
                    "[GoogleMobileAdsHelper] Interstitial ad full screen content closed.");
            };
            e.failedToOpen = [self](const std::string& why) {
                if (GoogleMobileAdsHelper* live = self.get()) live->LoadInterstitialAd();
                engine::Debug::LogError("[GoogleMobileAdsHelper] Interstitial ad failed to open "
                                        "full screen content with error: " +
                                        why);
            };
        });
}

void GoogleMobileAdsHelper::ShowInterstitialAd(const std::string& /*placement*/) {
    // Shares its flags with ShowAOA: a skip used up by an app-open attempt no longer holds back an
    // interstitial, and the other way round.
    if (!MayShow()) return;
    // "af_inters_show", the Adjust interstitial-show token and "ad_interstitial_{placement}" are
    // the analytics work's.
    if (!_interstitialAd || !_interstitialAd->CanShowAd()) {
        engine::Debug::Log("[GoogleMobileAdsHelper] Interstitial ad is not ready yet.");
        return;
    }
    engine::Debug::Log("[GoogleMobileAdsHelper] Showing interstitial ad.");
    _interstitialAd->Show();
    // Set only when an advert was really put up; the not-ready return above leaves it alone, so
    // the next return to the app may still show an app-open advert.
    showedInterAd = true;
}
