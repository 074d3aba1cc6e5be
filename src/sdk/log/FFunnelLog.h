#pragma once
// One step of a funnel; steps joined out of order or twice are logged as errors and still sent.

#include "sdk/log/BaseOrvaneLog.h"

namespace Orvane {

class FFunnelLog : public BaseOrvaneLog {
public:
    std::string funnelName; // "funnelName$"
    std::string funnelDay;  // "funnelDay$"
    int priority = 0;       // "priority$"
    std::string action;
    int currentLevel = 0;

    FFunnelLog(std::string funnelName, std::string action, int priority, int currentLevel);
    std::string Event() const override { return "f_sdk_funnel_data"; }

protected:
    void WriteFields(Json& out) const override;
};

} // namespace Orvane
