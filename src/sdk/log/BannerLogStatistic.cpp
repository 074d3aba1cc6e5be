/*
 * Sums banner revenue in memory and turns it into records when the game stops. Log adds to the
 * sums and, on its first call, registers a stop handler. That handler starts a thread, which
 * empties the sums through FlushCountMap, wraps the records in envelopes and posts them as one
 * batch.
 */
#include "sdk/log/BannerLogStatistic.h"

#include "sdk/core/FGameObj.h"
#include "sdk/core/FSingleton.h"
#include "sdk/core/FThreadPool.h"
#include "sdk/log/DataWrapper.h"

namespace Orvane {

BannerLogStatistic& BannerLogStatistic::Instance() {
    return FSingleton<BannerLogStatistic>::Instance();
}

void BannerLogStatistic::Reset() {
    FGameObj::OnGameStop().Remove("BannerLogStatistic");
    FSingleton<BannerLogStatistic>::Reset();
}

void BannerLogStatistic::Log(const std::string& adWhere, const std::string& adPrecision,
                             const std::string& adCountry, double adRev,
                             const std::string& adNetwork, const std::string& adMediation,
                             std::optional<double> adLtv) {
    std::lock_guard guard(mutex_);
    Sum& sum = sums_[{adWhere, adPrecision, adCountry, adNetwork, adMediation}];
    sum.revenue += adRev;
    // Revenue adds up but the ltv is replaced: calls with 0.25 and 0.5 leave 0.75 and the second
    // call's ltv, even if that is empty.
    sum.ltv = adLtv;
    if (hooked_) return;
    hooked_ = true;
    FGameObj::OnGameStop().Add("BannerLogStatistic", [] {
        FThreadPool::StartThread([] {
            std::vector<std::string> texts;
            for (const FAdLog& record : Instance().FlushCountMap())
                texts.push_back(DataWrapper::Of(record).ToJsonText());
            SendBatchOnce(texts);
        });
    });
}

std::vector<FAdLog> BannerLogStatistic::FlushCountMap() {
    std::map<Key, Sum> taken;
    {
        // Swapping under the lock keeps it short, and a concurrent Log lands either in this flush
        // or in the next.
        std::lock_guard guard(mutex_);
        taken.swap(sums_);
    }
    std::vector<FAdLog> records;
    for (const auto& [key, sum] : taken) {
        const auto& [where, precision, country, network, mediation] = key;
        records.emplace_back(AdType::Banner, where, 0, precision, country, network, mediation,
                             sum.revenue, sum.ltv);
    }
    return records;
}

} // namespace Orvane
