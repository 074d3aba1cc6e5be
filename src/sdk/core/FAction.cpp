/*
 * Carries queued actions from the frame loop to pool workers. Schedule appends an action, each
 * scheduler step examines the one at the head, and Invoke runs it on a worker, from where
 * MainThreadAction passes itself on to the main-thread dispatcher. An exception from a callable is
 * kept in the action, and a repeating action queues itself again after each run.
 */
#include "sdk/core/FAction.h"

#include "sdk/core/FGameObj.h"
#include "sdk/core/FThreadPool.h"
#include "sdk/core/FThreadService.h"
#include "sdk/core/FTime.h"
#include "sdk/core/OrvaneMain.h"

namespace Orvane {

std::exception_ptr FAction::Exception() const {
    std::lock_guard guard(mutex_);
    return exception_;
}

void FAction::SetException(std::exception_ptr e) {
    std::lock_guard guard(mutex_);
    exception_ = std::move(e);
}

FQueue<std::shared_ptr<FAction>>& FAction::ActionQueue() {
    static auto* queue = new FQueue<std::shared_ptr<FAction>>();
    return *queue;
}

void FAction::Schedule() {
    ActionQueue().Enqueue(shared_from_this());
}

void FAction::Cancel() {
    ActionQueue().Remove(shared_from_this());
}

void FAction::InitFAction() {
    FGameObj::SubscribeUpdate("FAction", [] { RunScheduler(); });
}

void FAction::RunScheduler() {
    auto head = ActionQueue().TryDequeue();
    if (!head) return;
    std::shared_ptr<FAction> action = std::move(*head);
    // An unready action does not block those behind it, but with n actions waiting each is
    // examined only about once in n steps.
    if (action->CanInvoke())
        FThreadPool::Submit([action] { action->Invoke(); });
    else
        ActionQueue().Enqueue(std::move(action));
}

void UnitAction::Invoke() {
    try {
        if (callable_) callable_();
    } catch (...) {
        SetException(std::current_exception());
    }
    // Set last, so whoever sees Done() can already read the exception; a failed run counts as done
    // too.
    SetDone(true);
}

void ChainAction::Invoke() {
    base_->Invoke();
    SetException(base_->Exception());
    SetDone(base_->Done());
}

WaitInit::WaitInit(std::function<void()> callable)
    : ChainAction(std::make_shared<UnitAction>(std::move(callable))) {}

bool WaitInit::CanInvoke() const {
    return OrvaneMain::InitState() == ExecState::Succeed;
}

MainThreadAction::MainThreadAction(std::function<void()> callable)
    : ChainAction(std::make_shared<UnitAction>(std::move(callable))) {}

void MainThreadAction::Invoke() {
    // On a worker the action is only queued, so Done() stays false until RunHere has run.
    if (FThreadService::IsMainThread())
        RunHere();
    else
        FThreadService::MainThreadActions().Enqueue(
            std::static_pointer_cast<MainThreadAction>(shared_from_this()));
}

RepeatAction::RepeatAction(std::function<void()> callable, int64_t intervalMs)
    : callable_(std::move(callable)), intervalMs_(intervalMs),
      invokableTime_(FTime::CurrentTimeMillis()) {}

bool RepeatAction::CanInvoke() const {
    return !cancel_.load() && invokableTime_.load() <= FTime::CurrentTimeMillis();
}

void RepeatAction::Invoke() {
    if (cancel_.load()) return;
    try {
        if (callable_) callable_();
    } catch (...) {
        SetException(std::current_exception());
    }
    // Measured from the end of the run: with an interval of 15000 ms, a run of 2000 ms puts the
    // starts at least 17000 ms apart.
    invokableTime_.store(FTime::CurrentTimeMillis() + intervalMs_);
    if (!cancel_.load()) Schedule();
}

void RepeatAction::Cancel() {
    // The flag goes first, so a run that reaches its last check after this point does not queue
    // itself again.
    cancel_.store(true);
    FAction::Cancel();
}

} // namespace Orvane
