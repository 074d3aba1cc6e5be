#pragma once
// The main-thread dispatcher: work handed over from worker threads runs on the engine's main
// thread, one item per frame.

#include "sdk/core/FQueue.h"
#include "sdk/core/IPioneerService.h"

#include <memory>
#include <optional>
#include <thread>

namespace Orvane {

class MainThreadAction;

class FThreadService : public IPioneerService {
public:
    // Records the calling thread as the main thread and hooks the dispatcher onto the frames.
    static void Init();
    static std::optional<std::thread::id> MainThreadId();
    static void SetMainThread(std::thread::id id);
    static bool IsMainThread();
    static FQueue<std::shared_ptr<MainThreadAction>>& MainThreadActions();
    // Runs the oldest queued main-thread action, if any.
    static void RunOne();
    static void Reset();

    static FThreadService& Service();
    // The main thread may change across a stop (a new activity on a phone).
    void OnPreContinue() override;
};

} // namespace Orvane
