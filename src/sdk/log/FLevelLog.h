#pragma once
// One level result. Send() corrects the status for a level passed before (a replay), counts
// fails and plays of the level, and queues the record.

#include "sdk/log/BaseOrvaneLog.h"
#include "sdk/log/LogEnums.h"

namespace Orvane {

class FLevelLog : public BaseOrvaneLog {
public:
    int currentLevel = 0;                   // "currentLevel$"
    std::string difficulty;                 // "difficulty$"
    LevelStatus status = LevelStatus::Fail; // "status$"
    int duration = 0;
    int wave = 0;
    int failCount = 0;
    int playCount = 0;

    FLevelLog(int currentLevel, std::string difficulty, LevelStatus status, int durationSeconds,
              int wave);
    std::string Event() const override { return "f_sdk_level_data"; }
    void Send() override;
    // currentLevel + "_Difficulty_" + difficulty.
    std::string LevelId() const;

protected:
    void WriteFields(Json& out) const override;
};

} // namespace Orvane
