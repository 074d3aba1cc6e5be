/*
 * Hands out copies of the event log's switches from a mutex-guarded cache, which Refresh fills at
 * Hook, on a configuration update, or on an Instance call that finds it empty.
 */
#include "sdk/log/AnalyticConfigs.h"

#include "sdk/config/OrvaneConfig.h"

#include <mutex>
#include <optional>

namespace Orvane {

namespace {

std::mutex& ConfigMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}
std::optional<AnalyticConfig>& Slot() {
    static auto* slot = new std::optional<AnalyticConfig>();
    return *slot;
}

} // namespace

AnalyticConfig AnalyticConfigs::Instance() {
    {
        std::lock_guard guard(ConfigMutex());
        if (Slot()) return *Slot();
    }
    // Runs after the guard is released, because Refresh locks the same non-recursive mutex.
    Refresh();
    std::lock_guard guard(ConfigMutex());
    return *Slot();
}

void AnalyticConfigs::Refresh() {
    const AnalyticConfig current = *OrvaneConfig::Instance<AnalyticConfig>();
    std::lock_guard guard(ConfigMutex());
    Slot() = current;
}

void AnalyticConfigs::Hook() {
    Refresh();
    OrvaneConfig::OnUpdateFromNet().Add("AnalyticConfigs", [] { Refresh(); });
}

void AnalyticConfigs::Reset() {
    std::lock_guard guard(ConfigMutex());
    Slot().reset();
}

} // namespace Orvane
