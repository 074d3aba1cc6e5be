/*
 * Keeps the one store the process uses and converts failure reasons to and from their names.
 * Current, Installed and Use share a single slot behind one mutex; Current fills an empty slot
 * with a default DesktopStore, and Use swaps in another.
 */
#include "platform/store/Store.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "platform/store/DesktopStore.h"

#include <array>
#include <mutex>
#include <utility>

#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::array<std::pair<PurchaseFailureReason, const char*>, 9> kReasons{{
    {PurchaseFailureReason::PurchasingUnavailable, "PurchasingUnavailable"},
    {PurchaseFailureReason::ExistingPurchasePending, "ExistingPurchasePending"},
    {PurchaseFailureReason::ProductUnavailable, "ProductUnavailable"},
    {PurchaseFailureReason::SignatureInvalid, "SignatureInvalid"},
    {PurchaseFailureReason::UserCancelled, "UserCancelled"},
    {PurchaseFailureReason::PaymentDeclined, "PaymentDeclined"},
    {PurchaseFailureReason::DuplicateTransaction, "DuplicateTransaction"},
    {PurchaseFailureReason::NetworkUnavailable, "NetworkUnavailable"},
    {PurchaseFailureReason::Unknown, "Unknown"},
}};

// Allocated once and not freed, like the slot below, so both remain usable while other statics are
// destroyed at exit.
std::mutex& StoreMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}
std::unique_ptr<Store>& StoreSlot() {
    static auto* slot = new std::unique_ptr<Store>();
    return *slot;
}

} // namespace

const char* ReasonName(PurchaseFailureReason reason) {
    for (const auto& [value, name] : kReasons)
        if (value == reason) return name;
    return "Unknown";
}

// The match is exact, case included. An unlisted name gives none, not the Unknown reason.
std::optional<PurchaseFailureReason> ReasonFromName(std::string_view name) {
    for (const auto& [value, known] : kReasons)
        if (name == known) return value;
    return std::nullopt;
}

Store& Store::Current() {
    std::lock_guard guard(StoreMutex());
    if (!StoreSlot()) StoreSlot() = std::make_unique<DesktopStore>();
    return *StoreSlot();
}

bool Store::Installed() {
    std::lock_guard guard(StoreMutex());
    return StoreSlot() != nullptr;
}

void Store::Use(std::unique_ptr<Store> store) {
    // The old store leaves the slot under the lock but is disconnected and destroyed after it, so
    // code that calls Current or Installed from there does not deadlock on the mutex.
    std::unique_ptr<Store> previous;
    {
        std::lock_guard guard(StoreMutex());
        previous = std::exchange(StoreSlot(), std::move(store));
    }
    if (previous) previous->Disconnect();
}

// SIGKILL cannot be caught: no destructor or exit handler runs.
void TestKillPoint(std::string_view point) {
    const auto settings = engine::Settings::Current();
    if (!settings || settings->GetString("store.testKillAt") != point) return;
    engine::Debug::LogWarning("[TestStore] Killed at \"{}\" as the setting store.testKillAt asks",
                              point);
    ::kill(::getpid(), SIGKILL);
}

} // namespace platform
