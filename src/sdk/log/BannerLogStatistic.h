#pragma once
// Banner revenue, summed per placement, precision, country, network and mediation, and posted
// as one batch of banner ad records at every stop once a banner has been logged in the run.

#include "sdk/log/FAdLog.h"

#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace Orvane {

class BannerLogStatistic {
public:
    static BannerLogStatistic& Instance();
    static void Reset();

    void Log(const std::string& adWhere, const std::string& adPrecision,
             const std::string& adCountry, double adRev, const std::string& adNetwork,
             const std::string& adMediation, std::optional<double> adLtv);
    // Empties the sums into banner ad records, one per key.
    std::vector<FAdLog> FlushCountMap();

private:
    using Key = std::tuple<std::string, std::string, std::string, std::string, std::string>;
    struct Sum {
        double revenue = 0;
        std::optional<double> ltv;
    };
    std::mutex mutex_;
    std::map<Key, Sum> sums_;
    bool hooked_ = false;
};

} // namespace Orvane
