#pragma once
// The SDK's worker threads: a small pool for scheduled actions, and threads of their own for the
// sends made at application stop, which must be able to finish in the background.

#include <chrono>
#include <functional>

namespace Orvane {

class FThreadPool {
public:
    // Runs `work` on a pool worker; the pool starts on first use with `sdk.workerThreads` workers.
    static void Submit(std::function<void()> work);
    // Runs `work` on a new thread of its own.
    static void StartThread(std::function<void()> work);
    // True once nothing is queued or running on the pool or on threads of their own.
    static bool WaitIdle(std::chrono::milliseconds timeout);
    // Waits (at most `timeout`) for running work, then stops and joins the workers. Later use
    // starts a new pool.
    static void Shutdown(std::chrono::milliseconds timeout);
};

} // namespace Orvane
