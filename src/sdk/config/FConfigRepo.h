#pragma once
// The stored gateway answer ("ORVANE_CONFIG_VER_2_" in the key-value store) and its views,
// computed once per stored answer.

#include "sdk/config/ConfigResponse.h"

#include <memory>

namespace Orvane {

class FConfigRepo {
public:
    static constexpr const char* Config = "ORVANE_CONFIG_VER_2_";

    struct View {
        ConfigResponse answer;
        Json testingConfigs;
        Json nonTestConfigs;
    };

    // The stored answer; an empty one is stored when there is none.
    static std::shared_ptr<const View> Current();
    static std::string RunningAbTesting() { return Current()->answer.runningAbTesting; }
    static Json Configs() { return Current()->answer.configs; }
    static Json TestingConfigs() { return Current()->testingConfigs; }
    static Json NonTestConfigs() { return Current()->nonTestConfigs; }
    static Json CampaignMeta() { return Current()->answer.campaignMeta; }

    // Replaces the stored answer and its views.
    static void Store(const ConfigResponse& answer);
    static void Reset();
};

} // namespace Orvane
