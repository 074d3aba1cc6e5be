#pragma once
// The configuration gateway's answer: the running test, the configuration values and which of
// them are under test. Missing members read as empty.

#include "sdk/core/JsonUtil.h"

#include <optional>
#include <string>
#include <vector>

namespace Orvane {

struct ConfigResponse {
    std::string runningAbTesting;
    std::vector<std::string> abTestingFields;
    Json campaignMeta = Json::object(); // name -> bool
    Json configs = Json::object();      // name -> value

    // The values named in abTestingFields that configs holds, in configs' order.
    Json TestingConfigs() const;
    // The rest of configs.
    Json NonTestConfigs() const;

    // None when the text is not a JSON object.
    static std::optional<ConfigResponse> Parse(std::string_view text);
    Json ToJson() const;
};

} // namespace Orvane
