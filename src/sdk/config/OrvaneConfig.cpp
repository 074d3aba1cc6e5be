#include "sdk/config/OrvaneConfig.h"

#include <atomic>
#include <optional>

namespace Orvane {

namespace {

std::atomic<ExecState> updateState{ExecState::NotStarted};

std::optional<std::string>& AbStringSlot() {
    static auto* slot = new std::optional<std::string>();
    return *slot;
}

std::string InvariantText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    return JsonUtil::Dump(value);
}

} // namespace

std::mutex& OrvaneConfig::Locker() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

FConcurrentDict<std::type_index, std::shared_ptr<const void>>& OrvaneConfig::Cache() {
    static auto* cache = new FConcurrentDict<std::type_index, std::shared_ptr<const void>>();
    return *cache;
}

std::string OrvaneConfig::AbTestingString() {
    std::lock_guard guard(Locker());
    auto& cached = AbStringSlot();
    if (!cached) {
        std::string text;
        const Json testing = FConfigRepo::TestingConfigs();
        for (const auto& [key, value] : testing.items()) {
            if (!text.empty()) text += "_";
            text += key + ":" + InvariantText(value);
        }
        cached = std::move(text);
    }
    return *cached;
}

ExecState OrvaneConfig::UpdateFromNet() {
    return updateState.load();
}

void OrvaneConfig::SetUpdateFromNet(ExecState state) {
    updateState.store(state);
}

FEvent<>& OrvaneConfig::OnUpdateFromNet() {
    static auto* event = new FEvent<>();
    return *event;
}

void OrvaneConfig::Invalidate() {
    AbStringSlot().reset();
    Cache().Clear();
}

void OrvaneConfig::Reset() {
    {
        std::lock_guard guard(Locker());
        Invalidate();
    }
    updateState.store(ExecState::NotStarted);
    OnUpdateFromNet().Clear();
}

} // namespace Orvane
