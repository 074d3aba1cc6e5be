#pragma once
// What the device posts to the configuration gateway: what it knows of itself and the tests it
// already takes part in.

#include "sdk/config/ConfigResponse.h"
#include "sdk/core/JsonUtil.h"

#include <string>

namespace Orvane {

struct ConfigRequest {
    static constexpr const char* Path = "/kapigateway/abtestingservice/sdk-request/get-config";

    std::string runningAbTesting;
    std::string packageName;
    Json abTestingConfigs = Json::object();
    Json campaignMeta = Json::object();
    Json properties = Json::object();

    // From the stored answer, the device information and the player information.
    static ConfigRequest Build();
    Json ToJson() const;
    // Posts the request and reads the answer; throws on any failure (no host, network, status,
    // an empty or unreadable reply).
    ConfigResponse Connect() const;
};

} // namespace Orvane
