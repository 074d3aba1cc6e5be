#pragma once
// The first start-up step: the device's advertising id, kept class-wide for the event log and
// in the key-value store, and sent as the self-defined property "advertisingId".

#include "sdk/core/IFInit.h"

#include <string>

namespace Orvane {

class OrvaneAdvertisingId : public IFInit {
public:
    static constexpr const char* ORVANE_ADVERTISING_ID = "orvane_analytics_advertising_id";

    // The stored value first, then the platform's answer when it comes. A platform that does not
    // answer within `sdk.advertisingIdTimeoutSeconds` of real time leaves the stored value.
    engine::Routine Init() override;

    static std::string orvaneAdvertisingId();
    static void Reset();
};

} // namespace Orvane
