#pragma once
// The configuration classes the game and the SDK read from the gateway's values.

#include <nlohmann/json.hpp>

#include <string>

namespace Orvane {

// The event log's remote switches.
struct AnalyticConfig {
    bool fCoreAnalyticShouldNotSendLogToServer = false;
    bool fCoreAnalyticActionLogEnable = false;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AnalyticConfig,
                                                fCoreAnalyticShouldNotSendLogToServer,
                                                fCoreAnalyticActionLogEnable)

// Declared for the publisher's tooling; the event log reads AnalyticConfig.
struct ActionLogConfig {
    bool fCoreAnalyticActionLogEnable = false;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ActionLogConfig, fCoreAnalyticActionLogEnable)

// The consent flow's mode and its one-time reset.
struct OrvaneUMPConfig {
    int f_ump_consent = 1;
    bool f_reset_cmp = false;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(OrvaneUMPConfig, f_ump_consent, f_reset_cmp)

// The forced-update check's store addresses and versions.
struct ForceUpdateConfig {
    std::string f_core_popupUpdate_url_store_android;
    std::string f_core_popupUpdate_url_store_ios;
    std::string f_core_popupUpdate_minVersion_android;
    std::string f_core_popupUpdate_minVersion_ios;
    std::string f_core_popupUpdate_targetVersion_android;
    std::string f_core_popupUpdate_targetVersion_ios;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(
    ForceUpdateConfig, f_core_popupUpdate_url_store_android, f_core_popupUpdate_url_store_ios,
    f_core_popupUpdate_minVersion_android, f_core_popupUpdate_minVersion_ios,
    f_core_popupUpdate_targetVersion_android, f_core_popupUpdate_targetVersion_ios)

// The level-catalogue test: "option1" selects the alternative catalogue.
struct ABTestingConfig {
    std::string levelConfig;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ABTestingConfig, levelConfig)

} // namespace Orvane
