#pragma once
// Actions: units of SDK work run by the scheduler, at most one started per frame, each on a pool
// worker. Hold actions in std::shared_ptr (Schedule() queues the action itself).
//
//   std::make_shared<RepeatAction>([] { Flush(); }, 15000)->Schedule();
//   std::make_shared<WaitInit>([] { AfterInit(); })->Schedule();

#include "sdk/core/FQueue.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace Orvane {

class FAction : public std::enable_shared_from_this<FAction> {
public:
    virtual ~FAction() = default;
    virtual void Invoke() = 0;
    virtual bool CanInvoke() const = 0;
    bool Done() const { return done_.load(std::memory_order_acquire); }
    std::exception_ptr Exception() const;
    // Appends this action to the scheduler's queue.
    void Schedule();
    // Takes this action off the queue.
    virtual void Cancel();

    // The scheduler's queue of waiting actions.
    static FQueue<std::shared_ptr<FAction>>& ActionQueue();
    // Hooks the scheduler onto the persistent object's frames.
    static void InitFAction();
    // One scheduler step: the head action starts on a worker when ready, else goes to the tail.
    static void RunScheduler();

protected:
    void SetDone(bool done) { done_.store(done, std::memory_order_release); }
    void SetException(std::exception_ptr e);

private:
    std::atomic<bool> done_{false};
    mutable std::mutex mutex_;
    std::exception_ptr exception_;
};

// Ready at once.
class StartAction : public FAction {
public:
    bool CanInvoke() const override { return true; }
};

// Runs one callable; an exception is kept in Exception() and goes no further.
class UnitAction : public StartAction {
public:
    explicit UnitAction(std::function<void()> callable) : callable_(std::move(callable)) {}
    void Invoke() override;

private:
    std::function<void()> callable_;
};

// Holds a base action and becomes ready only when its own condition holds.
class ChainAction : public FAction {
public:
    explicit ChainAction(std::shared_ptr<FAction> base) : base_(std::move(base)) {}
    void Invoke() override;
    const std::shared_ptr<FAction>& base() const { return base_; }

private:
    std::shared_ptr<FAction> base_;
};

// Runs its callable once the SDK initialisation has succeeded.
class WaitInit : public ChainAction {
public:
    explicit WaitInit(std::function<void()> callable);
    bool CanInvoke() const override;
};

// Runs its callable on the main thread: at once when invoked there, else through the
// main-thread dispatcher (one item per frame).
class MainThreadAction : public ChainAction {
public:
    explicit MainThreadAction(std::function<void()> callable);
    bool CanInvoke() const override { return true; }
    void Invoke() override;
    // Runs the callable here and now; the dispatcher calls it on the main thread.
    void RunHere() { ChainAction::Invoke(); }
};

class EndAction : public FAction {};

// Runs its callable, then again no sooner than `intervalMs` after each run ended, until
// cancelled. Ready as soon as it is made.
class RepeatAction : public EndAction {
public:
    RepeatAction(std::function<void()> callable, int64_t intervalMs);
    bool CanInvoke() const override;
    void Invoke() override;
    void Cancel() override;
    int64_t invokableTime() const { return invokableTime_.load(); }
    int64_t TimeSpan() const { return intervalMs_; }
    bool cancelled() const { return cancel_.load(); }

private:
    std::function<void()> callable_;
    int64_t intervalMs_;
    std::atomic<int64_t> invokableTime_;
    std::atomic<bool> cancel_{false};
};

} // namespace Orvane
