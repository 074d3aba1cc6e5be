/*
 * Keeps one immutable, shared snapshot of the stored A/B answer, so the stored text is parsed once
 * and a reader holding an older snapshot is undisturbed when Store swaps in a new one.
 */
#include "sdk/config/FConfigRepo.h"

#include "sdk/core/FDataPool.h"

#include <mutex>

namespace Orvane {

namespace {

std::mutex& ViewMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}
std::shared_ptr<const FConfigRepo::View>& ViewSlot() {
    static auto* view = new std::shared_ptr<const FConfigRepo::View>();
    return *view;
}

std::shared_ptr<const FConfigRepo::View> MakeView(ConfigResponse answer) {
    auto view = std::make_shared<FConfigRepo::View>();
    view->testingConfigs = answer.TestingConfigs();
    view->nonTestConfigs = answer.NonTestConfigs();
    view->answer = std::move(answer);
    return view;
}

} // namespace

std::shared_ptr<const FConfigRepo::View> FConfigRepo::Current() {
    std::lock_guard guard(ViewMutex());
    if (!ViewSlot()) {
        const Json stored = FDataPool::Instance().GetOrSet<Json>(Config, ConfigResponse{}.ToJson());
        // Stored JSON that does not parse as an answer yields an empty view, while the stored
        // value stays in the pool.
        auto answer = ConfigResponse::Parse(JsonUtil::Dump(stored));
        ViewSlot() = MakeView(answer ? std::move(*answer) : ConfigResponse{});
    }
    return ViewSlot();
}

void FConfigRepo::Store(const ConfigResponse& answer) {
    FDataPool::Instance().Save(Config, answer.ToJson());
    // Taken only after the save has released the pool's key lock. Current nests the two the other
    // way, view mutex first, so saving under this guard is not needed and a reversed nesting could
    // deadlock.
    std::lock_guard guard(ViewMutex());
    ViewSlot() = MakeView(answer);
}

void FConfigRepo::Reset() {
    std::lock_guard guard(ViewMutex());
    ViewSlot().reset();
}

} // namespace Orvane
