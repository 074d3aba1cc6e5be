/*
 * Compares today's local date with the one saved by the previous run, hands a retention record to
 * a WaitInit action if a new day has begun, and then saves the current time.
 */
#include "sdk/log/RetentionCheckService.h"

#include "sdk/core/FAction.h"
#include "sdk/core/FDataPool.h"
#include "sdk/core/FTime.h"
#include "sdk/log/FPlayerInfoRepo.h"
#include "sdk/log/FRetentionLog.h"

#include <chrono>

namespace Orvane {

void RetentionCheckService::Run() {
    using namespace std::chrono;
    FDataPool& pool = FDataPool::Instance();
    const auto today = floor<days>(FTime::LocalNow());
    const auto latest = pool.Get<std::string>(LatestDateKey);
    std::optional<FTime::DateTime> latestDate;
    if (latest) latestDate = FTime::StringToDate(*latest);
    // Whole days are compared: 23:59 followed by 00:01 counts as a new day, while an earlier date
    // does not.
    if (!latestDate || today > floor<days>(*latestDate)) {
        const int retention = FPlayerInfoRepo::RetentionDay();
        const auto firstLogin = FPlayerInfoRepo::FirstLoginDate();
        std::make_shared<WaitInit>([retention, firstLogin] {
            FRetentionLog(retention, firstLogin).Send();
        })->Schedule();
    }
    pool.Save(LatestDateKey, FTime::DateTimeToString(FTime::LocalNow()));
}

} // namespace Orvane
