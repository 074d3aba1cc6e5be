// The game service's advert part: the remote values the adverts read.

#include "meta/GameService.h"

#include "analytics/FirebaseConfig.h"

const FirebaseConfig& GameService::AdsRemoteConfig() {
    static const FirebaseConfig defaults;
    GameService* service = InstanceOrNull();
    if (!service || !service->adsConfig_) return defaults;
    return *service->adsConfig_;
}

void GameService::SetAdsRemoteConfig(std::optional<FirebaseConfig> config) {
    adsConfig_ = config ? std::make_shared<const FirebaseConfig>(*config) : nullptr;
}
