// The game service's advert part: the remote values the adverts read, and the adverts' start.

#include "meta/GameService.h"

#include "analytics/FirebaseConfig.h"
#include "meta/DevTool.h"
#include "meta/UserDataService.h"
#include "monetisation/AdsService.h"
#include "monetisation/GoogleMobileAdsHelper.h"

using RArereruza::Services::AdsService;

// The reference points into the configuration held at this moment, or into the static defaults, so
// it is good only until SetAdsRemoteConfig swaps the object. Read the field at once, as the banner
// switch in StartAds does.
const FirebaseConfig& GameService::AdsRemoteConfig() {
    static const FirebaseConfig defaults;
    GameService* service = InstanceOrNull();
    if (!service || !service->adsConfig_) return defaults;
    return *service->adsConfig_;
}

void GameService::SetAdsRemoteConfig(std::optional<FirebaseConfig> config) {
    adsConfig_ = config ? std::make_shared<const FirebaseConfig>(*config) : nullptr;
}

void GameService::StartAds(bool consent) {
    AdsService* ads = AdsService::InstanceOrNull();
    // Once isAdsInit is set, a further call leaves here, so a different consent passed later
    // changes nothing.
    if (!ads || ads->isAdsInit) return;
    // Remove-ads bought or a VIP pass running.
    auto noAds = [] {
        UserDataService* player = UserDataService::Instance();
        return player && player->IsRemovedAds();
    };
    AdsService::IsNoAds = noAds;
    AdsService::IsDisableAds = [] { return DevTool::DisableAds(); };
    // Reads the configuration at each call, so values set after the start take effect without
    // installing the switch again.
    AdsService::IsEnableAdaptiveBanner = [] { return AdsRemoteConfig().adaptive_banner_enable; };
    AdsService::GetCurrentLevel = [] { return CurrentLevel(); };
    GoogleMobileAdsHelper::IsNoAds = noAds;
    GoogleMobileAdsHelper::IsDisableAds = [] { return DevTool::DisableAds(); };
    // The switches above are in place before either Init runs, so start-up code can already ask
    // them.
    ads->Init(consent);
    ads->SetDebugMode(AdsService::DisableAds());
    GoogleMobileAdsHelper::Init();
}
