/*
 * Reads and updates the player's stored facts, with the key-value store as the only lasting copy.
 * Counters and purchase totals change inside a single Compute call, so the old value is read and
 * the new one written in one step. The session number is the exception in being held in memory
 * too, behind a mutex, so that it stays fixed for the run. Getters supply a default when a key is
 * absent; OnStart() should run before the first-run dates are needed.
 */
#include "sdk/log/FPlayerInfoRepo.h"

#include "sdk/core/FDataPool.h"
#include "sdk/core/FDeviceInfoRepo.h"

#include <chrono>
#include <mutex>

namespace Orvane {

namespace {

// Allocated once and never freed, so the mutex stays usable while other statics are destroyed at
// exit.
std::mutex& SessionMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}
std::optional<int>& SessionSlot() {
    static auto* slot = new std::optional<int>();
    return *slot;
}

// Returns the value after the step: 1 for a new key, 5 when 4 was stored. The lambda never returns
// empty, so the result can be dereferenced.
int Increment(const std::string& key) {
    return *FDataPool::Instance().Compute<int>(
        key,
        [](bool has, std::optional<int> old) -> std::optional<int> { return has ? *old + 1 : 1; });
}

} // namespace

void to_json(Json& j, const InAppData& d) {
    j = Json{{"total", d.total},
             {"max", d.max},
             {"count", d.count},
             {"isoCurrencyCode", d.isoCurrencyCode}};
}

// Absent fields become zero or empty, so partial entries still load. A value that is not an object
// throws in value(), which ReportedTotals() catches.
void from_json(const Json& j, InAppData& d) {
    d.total = j.contains("total") ? j.at("total").get<Decimal>() : Decimal();
    d.max = j.contains("max") ? j.at("max").get<Decimal>() : Decimal();
    d.count = j.value("count", 0);
    d.isoCurrencyCode = j.value("isoCurrencyCode", std::string());
}

// Later runs find both keys present and leave them unchanged.
void FPlayerInfoRepo::OnStart() {
    FDataPool& pool = FDataPool::Instance();
    pool.ComputeIfAbsent<std::string>(FirstDateKey,
                                      [] { return FTime::DateTimeToString(FTime::LocalNow()); });
    pool.ComputeIfAbsent<int64_t>(CreateDateKey, [] { return FTime::CurrentTimeMillis(); });
}

// Missing or unparsable text falls back to the present moment, which makes the retention day 0.
FTime::DateTime FPlayerInfoRepo::FirstLoginDate() {
    const auto text = FDataPool::Instance().Get<std::string>(FirstDateKey);
    if (text)
        if (auto date = FTime::StringToDate(*text)) return *date;
    return FTime::LocalNow();
}

int64_t FPlayerInfoRepo::CreateDateMillis() {
    return FDataPool::Instance().GetOrDefault<int64_t>(CreateDateKey, FTime::CurrentTimeMillis());
}

int FPlayerInfoRepo::RetentionDay() {
    return RetentionDay(FirstLoginDate());
}

int FPlayerInfoRepo::RetentionDay(FTime::DateTime firstLoginDate) {
    using namespace std::chrono;
    // Both times are cut to midnight before subtracting, so calendar days count, not 24-hour
    // spans: a first login at 23:50 is day 1 at 00:10 the next day.
    const auto first = floor<days>(firstLoginDate);
    const auto today = floor<days>(FTime::LocalNow());
    return today > first ? static_cast<int>((today - first).count()) : 0;
}

// The device id stands in until an account id is saved. It is not stored here, so a saved id takes
// over at the next call.
std::string FPlayerInfoRepo::AccountId() {
    auto id = FDataPool::Instance().Get<std::string>(AccountIdKey);
    return id ? *id : FDeviceInfoRepo::Info().DeviceId;
}

void FPlayerInfoRepo::SetAccountId(const std::string& id) {
    FDataPool::Instance().Save(AccountIdKey, id);
}

int FPlayerInfoRepo::MaxPassedLevel() {
    return FDataPool::Instance().GetOrDefault<int>(MaxLevelKey, 0);
}

void FPlayerInfoRepo::SetMaxPassedLevel(int level) {
    FDataPool::Instance().Save(MaxLevelKey, level);
}

int FPlayerInfoRepo::SessionCount() {
    // The lock covers both the test and the increment; otherwise two first readers could each
    // advance the stored counter.
    std::lock_guard guard(SessionMutex());
    if (!SessionSlot()) SessionSlot() = Increment(SessionCountKey);
    return *SessionSlot();
}

std::string FPlayerInfoRepo::InstallVersion() {
    // The first version stored stays, so an updated application still reports the version it was
    // first seen with.
    return FDataPool::Instance().GetOrSet<std::string>(InstallVersionKey,
                                                       FDeviceInfoRepo::Info().AppVersion);
}

Json FPlayerInfoRepo::SelfDefinedProperties() {
    auto props = FDataPool::Instance().Get<Json>(SelfDefinedPropertiesKey);
    return props && props->is_object() ? *props : Json::object();
}

void FPlayerInfoRepo::SetSelfDefinedProperty(const std::string& name, const Json& value) {
    // All properties share one key, so the whole object is rebuilt inside the computation; a
    // separate read and save could lose a property set meanwhile.
    FDataPool::Instance().Compute<Json>(
        SelfDefinedPropertiesKey, [&](bool has, std::optional<Json> old) -> std::optional<Json> {
            Json props = has && old->is_object() ? *old : Json::object();
            props[name] = value;
            return props;
        });
}

int FPlayerInfoRepo::InAppCount() {
    return FDataPool::Instance().GetOrDefault<int>(InAppCountKey, 0);
}

int FPlayerInfoRepo::IncrementInAppCount() {
    return Increment(InAppCountKey);
}

// One stored object maps each currency to its totals. USD purchases of 5 and then 3 leave total 8,
// max 5 and count 2.
void FPlayerInfoRepo::AddPurchase(const std::string& currency, Decimal amount) {
    FDataPool::Instance().Compute<Json>(
        InAppLtvKey, [&](bool has, std::optional<Json> old) -> std::optional<Json> {
            Json totals = has && old->is_object() ? *old : Json::object();
            InAppData entry;
            if (totals.contains(currency))
                entry = totals[currency].get<InAppData>();
            else
                entry.isoCurrencyCode = currency;
            entry.total += amount;
            if (amount > entry.max) entry.max = amount;
            entry.count += 1;
            totals[currency] = entry;
            return totals;
        });
}

InAppData FPlayerInfoRepo::ReportedTotals() {
    InAppData best;
    best.isoCurrencyCode = "unknown";
    const auto totals = FDataPool::Instance().Get<Json>(InAppLtvKey);
    if (!totals || !totals->is_object()) return best;
    bool found = false;
    for (const auto& [currency, value] : totals->items()) {
        InAppData entry;
        try {
            entry = value.get<InAppData>();
        } catch (const Json::exception&) {
            // An unreadable entry is skipped so that it does not cost the other currencies their
            // totals.
            continue;
        }
        if (entry.isoCurrencyCode.empty()) entry.isoCurrencyCode = currency;
        // The flag lets the first readable entry replace the "unknown" placeholder even when its
        // count is 0, which the comparison alone would refuse.
        if (!found || entry.count > best.count) {
            best = entry;
            found = true;
        }
    }
    return best;
}

std::optional<double> FPlayerInfoRepo::AdLtv() {
    return FDataPool::Instance().Get<double>(AdLtvKey);
}

void FPlayerInfoRepo::SetAdLtv(double ltv) {
    FDataPool::Instance().Save(AdLtvKey, ltv);
}

// The type's name is part of the stored key, so changing what AdTypeName() returns would start
// that count afresh.
std::string FPlayerInfoRepo::AdCountKey(AdType type) {
    return "Analytic_SDK_Data_" + AdTypeName(type) + "_Ad_Count";
}

int FPlayerInfoRepo::AdCount(AdType type) {
    return FDataPool::Instance().GetOrDefault<int>(AdCountKey(type), 0);
}

void FPlayerInfoRepo::SetAdCount(AdType type, int count) {
    FDataPool::Instance().Save(AdCountKey(type), count);
}

int FPlayerInfoRepo::IncrementAdCount(AdType type) {
    return Increment(AdCountKey(type));
}

// Only the in-memory number is cleared. The stored counter stays, so after session 7 the next
// SessionCount() gives 8.
void FPlayerInfoRepo::Reset() {
    std::lock_guard guard(SessionMutex());
    SessionSlot().reset();
}

} // namespace Orvane
