/*
 * Records a stretch of play and adds it to a stored total per game mode. The total grows at
 * construction, so build one record per stretch.
 */
#include "sdk/log/FSessionLog.h"

#include "sdk/core/FDataPool.h"
#include "sdk/log/FPlayerInfoRepo.h"

namespace Orvane {

FSessionLog::FSessionLog(std::string gameMode_, int sessionTimeSeconds, int currentLevel_)
    : BaseOrvaneLog("FSessionLog"), gameMode(std::move(gameMode_)),
      sessionId(FPlayerInfoRepo::SessionCount()), sessionTime(sessionTimeSeconds),
      currentLevel(currentLevel_) {
    modeTotalTime = *FDataPool::Instance().Compute<int64_t>(
        "Session_Total_" + gameMode,
        [&](bool has, std::optional<int64_t> old) -> std::optional<int64_t> {
            // The total includes this stretch: 600 stored and 120 played give 720. The sum is
            // 64-bit, as it grows across runs.
            return (has ? *old : 0) + sessionTime;
        });
}

void FSessionLog::WriteFields(Json& out) const {
    Put(out, "gameMode$", gameMode);
    Put(out, "sessionId", sessionId);
    Put(out, "sessionTime", sessionTime);
    Put(out, "currentLevel", currentLevel);
    Put(out, "modeTotalTime", modeTotalTime);
}

} // namespace Orvane
