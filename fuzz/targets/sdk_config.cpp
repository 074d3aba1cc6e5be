// The configuration gateway's answer as the SDK receives it, split into the values under test
// and the rest, and written back.

#include "FuzzSupport.h"
#include "sdk/config/ConfigResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const auto response = Orvane::ConfigResponse::Parse(fuzz::Text(data, size));
    if (!response) return 0;
    (void)Orvane::JsonUtil::Dump(response->TestingConfigs());
    (void)Orvane::JsonUtil::Dump(response->NonTestConfigs());
    (void)Orvane::JsonUtil::Dump(response->ToJson());
    return 0;
}
