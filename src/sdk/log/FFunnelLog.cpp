/*
 * Records a funnel step and keeps, in the key-value store, the time this device joined each step.
 * A key is the funnel name followed by the priority, so step 2 of "Shop" is "Shop2". The
 * constructor checks the step before, stores this one, then dates the funnel by step 0.
 */
#include "sdk/log/FFunnelLog.h"

#include "engine/core/Log.h"
#include "sdk/core/FDataPool.h"
#include "sdk/core/FTime.h"

#include <chrono>

namespace Orvane {

FFunnelLog::FFunnelLog(std::string funnelName_, std::string action_, int priority_,
                       int currentLevel_)
    : BaseOrvaneLog("FFunnelLog"), funnelName(std::move(funnelName_)), action(std::move(action_)),
      currentLevel(currentLevel_) {
    FDataPool& pool = FDataPool::Instance();
    const int64_t now = FTime::CurrentTimeMillis();
    // Step 0 has no predecessor to look for; step 2 of "Shop" needs "Shop1".
    if (priority_ != 0 && !pool.HasKey(funnelName + std::to_string(priority_ - 1)))
        engine::Debug::LogError("Dwh Log invalid logic : Funnel " + funnelName +
                                " not created in order in this device instance");
    pool.Compute<int64_t>(funnelName + std::to_string(priority_),
                          [&](bool has, std::optional<int64_t>) -> std::optional<int64_t> {
                              if (has)
                                  engine::Debug::LogError(
                                      "Dwh Log invalid logic : This device already joined the "
                                      "funnel {0} of the priority {1}",
                                      funnelName, priority_);
                              // A repeated step overwrites its time, so joining step 0 again moves
                              // funnelDay to the new day.
                              return now;
                          });
    // If step 0 was never joined, the present moment is stored as its time and later steps share
    // that day.
    const int64_t joined = pool.ComputeIfAbsent<int64_t>(funnelName + "0", [&] { return now; });
    // The local calendar day of the moment step 0 was joined.
    const auto offset = FTime::LocalNow() - FTime::DateSinceEpoch(FTime::CurrentTimeMillis());
    funnelDay = FTime::DateToString(FTime::DateSinceEpoch(joined) + offset);
    priority = CheckNumberNonNegative(priority_, "priority");
}

void FFunnelLog::WriteFields(Json& out) const {
    Put(out, "funnelName$", funnelName);
    Put(out, "funnelDay$", funnelDay);
    Put(out, "priority$", priority);
    Put(out, "action", action);
    Put(out, "currentLevel", currentLevel);
}

} // namespace Orvane
