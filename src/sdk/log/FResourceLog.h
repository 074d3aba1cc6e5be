/*
 * Declares a record of a single resource movement, filled by its constructor and written out
 * through WriteFields().
 */
#pragma once
// Currency or items earned (source) or spent (sink).

#include "sdk/log/BaseOrvaneLog.h"
#include "sdk/log/LogEnums.h"

namespace Orvane {

class FResourceLog : public BaseOrvaneLog {
public:
    FlowType flowType = FlowType::Source; // "flowType$"
    std::string itemType;                 // "itemType$"
    std::string currency;                 // "currency$"
    std::string itemId;
    int64_t amount = 0;
    int currentLevel = 0;

    // itemId comes before currency here, though the fields are declared the other way round; both
    // are strings, so a swap would still compile.
    FResourceLog(FlowType flowType, std::string itemType, std::string itemId, std::string currency,
                 int64_t amount, int currentLevel);
    std::string Event() const override { return "f_sdk_resource_data"; }

protected:
    void WriteFields(Json& out) const override;
};

} // namespace Orvane
