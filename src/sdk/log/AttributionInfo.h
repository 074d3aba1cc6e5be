#pragma once
// Attribution values every record carries: the AppsFlyer id and conversion values (set by the
// game's attribution start-up once it has them) and the Adjust values, which nothing fills.

#include "sdk/core/JsonUtil.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Orvane {

struct AttributionInfo {
    std::optional<std::string> appsflyerId;
    std::optional<std::string> appsflyerAdgroupID;
    std::optional<std::string> appsflyerOrigCost;
    std::optional<std::string> appsflyerAfCostCurrency;
    bool appsflyerIsFirstLaunch = false;
    std::optional<std::string> appsflyerCampaignID;
    std::optional<std::string> appsflyerAfCid;
    std::optional<std::string> appsflyerMediaSource;
    std::optional<std::string> appsflyerAdvertisingID;
    std::optional<std::string> appsflyerAfStatus;
    std::optional<std::string> appsflyerCostCentsUsd;
    std::optional<std::string> appsflyerAfCostValue;
    std::optional<std::string> appsflyerAfCostModel;
    std::optional<std::string> appsflyerAfAD;
    bool appsflyerIsRetargeting = false;
    std::optional<std::string> appsflyerAdgroup;

    static AttributionInfo Current() {
        std::lock_guard guard(Mutex());
        return Slot();
    }
    static void Set(AttributionInfo info) {
        std::lock_guard guard(Mutex());
        Slot() = std::move(info);
        SharedSlot().reset();
    }
    // The record members of the current values, made once per change.
    static std::shared_ptr<const Json> Shared();

private:
    static std::shared_ptr<const Json>& SharedSlot() {
        static auto* shared = new std::shared_ptr<const Json>();
        return *shared;
    }
    static std::mutex& Mutex() {
        static auto* mutex = new std::mutex();
        return *mutex;
    }
    static AttributionInfo& Slot() {
        static auto* info = new AttributionInfo();
        return *info;
    }
};

} // namespace Orvane
