/*
 * Times play between stops with startTime, which each continue renews, while runStart keeps the
 * moment of Start for the whole run. In both, -1 means not set.
 */
#include "sdk/log/PlayTimeCheckService.h"

#include "sdk/core/FGameObj.h"
#include "sdk/core/FThreadPool.h"
#include "sdk/core/FTime.h"
#include "sdk/log/DataWrapper.h"
#include "sdk/log/FSessionLog.h"

#include <atomic>

namespace Orvane {

namespace {

std::atomic<int64_t> startTime{-1};
std::atomic<int64_t> runStart{-1};

} // namespace

void PlayTimeCheckService::Start() {
    const int64_t now = FTime::CurrentTimeSec();
    startTime = now;
    runStart = now;
    FGameObj::OnGameContinue().Add("PlayTimeCheckService",
                                   [] { startTime = FTime::CurrentTimeSec(); });
    FGameObj::OnGameStop().Add("PlayTimeCheckService", [] {
        // Worked out before the thread starts and captured by value, so a continue that renews
        // startTime cannot change it.
        const int seconds = static_cast<int>(FTime::CurrentTimeSec() - startTime.load());
        FThreadPool::StartThread(
            [seconds] { SendSingle(DataWrapper::Of(FSessionLog("USER_TOTAL_TIME", seconds, 0))); });
    });
}

int64_t PlayTimeCheckService::RunStartSeconds() {
    // Asked before Start, the first call sets the moment itself.
    if (runStart.load() < 0) runStart = FTime::CurrentTimeSec();
    return runStart.load();
}

void PlayTimeCheckService::Reset() {
    startTime = -1;
    runStart = -1;
}

} // namespace Orvane
