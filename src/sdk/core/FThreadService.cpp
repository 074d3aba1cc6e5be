/*
 * Remembers which thread is the main one and feeds it queued actions. Items in MainThreadActions
 * wait until FGameObj raises its frame event, whose handler calls RunOne. The thread id has its
 * own mutex, separate from the queue's lock.
 */
#include "sdk/core/FThreadService.h"

#include "sdk/core/FAction.h"
#include "sdk/core/FGameObj.h"

#include <mutex>

namespace Orvane {

namespace {

std::mutex& IdMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}
std::optional<std::thread::id>& IdSlot() {
    static auto* id = new std::optional<std::thread::id>();
    return *id;
}

} // namespace

void FThreadService::Init() {
    SetMainThread(std::this_thread::get_id());
    // The fixed key makes a repeated Init replace the handler, so there is still one action per
    // frame.
    FGameObj::SubscribeUpdate("FThreadService", [] { RunOne(); });
}

std::optional<std::thread::id> FThreadService::MainThreadId() {
    std::lock_guard guard(IdMutex());
    return IdSlot();
}

void FThreadService::SetMainThread(std::thread::id id) {
    std::lock_guard guard(IdMutex());
    IdSlot() = id;
}

// False on every thread while no id is recorded.
bool FThreadService::IsMainThread() {
    std::lock_guard guard(IdMutex());
    return IdSlot() && *IdSlot() == std::this_thread::get_id();
}

FQueue<std::shared_ptr<MainThreadAction>>& FThreadService::MainThreadActions() {
    static auto* queue = new FQueue<std::shared_ptr<MainThreadAction>>();
    return *queue;
}

void FThreadService::RunOne() {
    // Three queued actions take three frames. The queue's lock is already released when the action
    // runs, so it may queue another.
    if (auto action = MainThreadActions().TryDequeue()) (*action)->RunHere();
}

void FThreadService::Reset() {
    std::lock_guard guard(IdMutex());
    IdSlot().reset();
    MainThreadActions().Clear();
}

FThreadService& FThreadService::Service() {
    static auto* service = new FThreadService();
    return *service;
}

void FThreadService::OnPreContinue() {
    SetMainThread(std::this_thread::get_id());
}

} // namespace Orvane
