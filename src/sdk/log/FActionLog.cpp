/*
 * Chains named actions into records, each going from the previous action to the new one with the
 * whole seconds between them. One process-wide state, guarded by its mutex, holds the last action,
 * its time and the run's GUID. Constructing a record reads and advances that state, even if Send()
 * then queues nothing. The game hooks feed the same chain.
 */
#include "sdk/log/FActionLog.h"

#include "sdk/core/FGameObj.h"
#include "sdk/core/FThreadPool.h"
#include "sdk/core/FTime.h"
#include "sdk/log/AnalyticConfigs.h"
#include "sdk/log/DataWrapper.h"
#include "sdk/log/FPlayerInfoRepo.h"
#include "sdk/log/Guid.h"
#include "sdk/log/PlayTimeCheckService.h"

#include <mutex>

namespace Orvane {

namespace {

struct ActionState {
    std::mutex mutex;
    std::string sessionGuid = NewGuid();
    std::string lastAction = "GameStart";
    int64_t lastActionTime = -1;
};

ActionState*& StateSlot() {
    static ActionState* state = new ActionState();
    return state;
}

} // namespace

FActionLog::FActionLog(const std::string& actionName) : BaseOrvaneLog("FActionLog") {
    ActionState& s = *StateSlot();
    std::lock_guard guard(s.mutex);
    // -1 marks a chain with no action yet, so the first one is timed from the run start: start 100
    // and "Shop" at 107 give "GameStart" to "Shop", aTime 7.
    if (s.lastActionTime == -1) s.lastActionTime = PlayTimeCheckService::RunStartSeconds();
    const int64_t now = FTime::CurrentTimeSec();
    aFrom = s.lastAction;
    aTo = actionName;
    aTime = static_cast<int>(now - s.lastActionTime);
    sessionId = FPlayerInfoRepo::SessionCount();
    sessionUid = s.sessionGuid;
    s.lastActionTime = now;
    s.lastAction = actionName;
}

void FActionLog::Send() {
    if (AnalyticConfigs::Instance().fCoreAnalyticActionLogEnable) BaseOrvaneLog::Send();
}

void FActionLog::WriteFields(Json& out) const {
    Put(out, "aFrom$", aFrom);
    Put(out, "aTo$", aTo);
    Put(out, "aTime", aTime);
    Put(out, "sessionId", sessionId);
    Put(out, "sessionUid", sessionUid);
}

std::string FActionLog::SessionGuid() {
    std::lock_guard guard(StateSlot()->mutex);
    return StateSlot()->sessionGuid;
}

std::string FActionLog::LastAction() {
    std::lock_guard guard(StateSlot()->mutex);
    return StateSlot()->lastAction;
}

int64_t FActionLog::LastActionTime() {
    std::lock_guard guard(StateSlot()->mutex);
    return StateSlot()->lastActionTime;
}

void FActionLog::HookGameEvents() {
    FGameObj::OnGameContinue().Add("FActionLog", [] { FActionLog("GameContinue").Send(); });
    FGameObj::OnGameStop().Add("FActionLog", [] {
        // The record is built inside the new thread, so its time and its place in the chain are
        // those of the moment that thread runs.
        FThreadPool::StartThread([] { SendSingle(DataWrapper::Of(FActionLog("GameStop"))); });
    });
}

// The new state brings a new GUID, "GameStart" and -1.
void FActionLog::Reset() {
    ActionState* old = StateSlot();
    StateSlot() = new ActionState();
    delete old;
}

} // namespace Orvane
