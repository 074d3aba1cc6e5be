#pragma once
// One advert shown: its type, placement, revenue and counts.

#include "sdk/log/BaseOrvaneLog.h"
#include "sdk/log/LogEnums.h"

namespace Orvane {

class FAdLog : public BaseOrvaneLog {
public:
    AdType type = AdType::Banner; // "type$"
    std::string adWhere;          // "adWhere$"
    int currentLevel = 0;
    std::optional<std::string> adPrecision, adCountry, adNetwork, adMediation;
    double adRev = 0;
    int typeCount = 0;
    std::optional<double> adLtv;

    // A given lifetime revenue is stored as the ad lifetime value; the per-type count advances.
    FAdLog(AdType type, std::string adWhere, int currentLevel,
           std::optional<std::string> adPrecision = {}, std::optional<std::string> adCountry = {},
           std::optional<std::string> adNetwork = {}, std::optional<std::string> adMediation = {},
           double adRev = 0, std::optional<double> adLtv = {});
    std::string Event() const override { return "f_sdk_ads_data"; }

protected:
    void WriteFields(Json& out) const override;
};

} // namespace Orvane
