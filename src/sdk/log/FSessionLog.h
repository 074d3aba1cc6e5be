#pragma once
// Time played in one game mode, with the running total for that mode.

#include "sdk/log/BaseOrvaneLog.h"

namespace Orvane {

class FSessionLog : public BaseOrvaneLog {
public:
    std::string gameMode; // "gameMode$"
    int sessionId = 0;
    int sessionTime = 0;
    int currentLevel = 0;
    int64_t modeTotalTime = 0;

    FSessionLog(std::string gameMode, int sessionTimeSeconds, int currentLevel);
    std::string Event() const override { return "f_sdk_session_data"; }

protected:
    void WriteFields(Json& out) const override;
};

} // namespace Orvane
