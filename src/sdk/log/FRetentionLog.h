#pragma once
// The player came back: the retention day and the first-login date.

#include "sdk/core/FTime.h"
#include "sdk/log/BaseOrvaneLog.h"

namespace Orvane {

class FRetentionLog : public BaseOrvaneLog {
public:
    int day = 0;
    std::string localDate; // "yyyy-MM-dd"

    FRetentionLog(int day, FTime::DateTime localDate);
    std::string Event() const override { return "f_sdk_retention_data"; }

protected:
    void WriteFields(Json& out) const override;
};

} // namespace Orvane
