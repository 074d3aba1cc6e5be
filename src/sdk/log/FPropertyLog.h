#pragma once
// A named player property and its value.

#include "sdk/log/BaseOrvaneLog.h"

namespace Orvane {

class FPropertyLog : public BaseOrvaneLog {
public:
    std::string pName;  // "pName$"
    std::string pValue; // "pValue$"
    int priority = 0;
    int currentLevel = 0;

    FPropertyLog(std::string name, std::string value, int priority, int currentLevel);
    std::string Event() const override { return "f_sdk_property_data"; }

protected:
    void WriteFields(Json& out) const override;
};

} // namespace Orvane
