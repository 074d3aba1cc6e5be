#pragma once
// A screen or application action: where the player came from, where to, and how long between.

#include "sdk/log/BaseOrvaneLog.h"

namespace Orvane {

class FActionLog : public BaseOrvaneLog {
public:
    std::string aFrom; // "aFrom$"
    std::string aTo;   // "aTo$"
    int aTime = 0;
    int sessionId = 0;
    std::string sessionUid;

    explicit FActionLog(const std::string& actionName);
    std::string Event() const override { return "f_sdk_action_data"; }
    // Queued only while the remote switch fCoreAnalyticActionLogEnable is on.
    void Send() override;

    // A GUID made once per application run.
    static std::string SessionGuid();
    static std::string LastAction();
    static int64_t LastActionTime();
    // "GameContinue" records at every continue; a "GameStop" record posted at once, on a
    // thread of its own, at every stop.
    static void HookGameEvents();
    static void Reset();

protected:
    void WriteFields(Json& out) const override;
};

} // namespace Orvane
