/*
 * Keeps the advertising id in one slot guarded by a mutex, so it can be read from other threads
 * while the start-up step changes it. Init() fills the slot from the key-value store, asks the
 * platform, and suspends until an answer or the deadline. Only an answer that carries an id
 * replaces the slot and the stored value.
 */
#include "sdk/core/OrvaneAdvertisingId.h"

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "platform/advertising/AdvertisingIdClient.h"
#include "sdk/core/FDataPool.h"
#include "sdk/log/FPlayerInfoRepo.h"

#include <memory>
#include <mutex>
#include <optional>

namespace Orvane {

namespace {

// Allocated once and never freed, so the mutex stays usable while static objects are being
// destroyed at exit.
std::mutex& IdMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}
std::string& IdSlot() {
    static auto* id = new std::string();
    return *id;
}

void SetId(std::string id) {
    std::lock_guard guard(IdMutex());
    IdSlot() = std::move(id);
}

struct Reply {
    bool answered = false;
    std::optional<std::string> id;
};

} // namespace

std::string OrvaneAdvertisingId::orvaneAdvertisingId() {
    std::lock_guard guard(IdMutex());
    return IdSlot();
}

void OrvaneAdvertisingId::Reset() {
    SetId({});
}

engine::Routine OrvaneAdvertisingId::Init() {
    SetId(FDataPool::Instance().GetOrSet<std::string>(ORVANE_ADVERTISING_ID, ""));
    // Shared with the callback, which may run after the deadline, when this routine and its locals
    // are gone.
    auto reply = std::make_shared<Reply>();
    try {
        platform::AdvertisingIdClient::Current().RequestId(
            [reply](std::optional<std::string> id, const std::string& /*error*/) {
                reply->id = std::move(id);
                reply->answered = true;
            });
    } catch (...) {
        // A request that throws counts as answered without an id, so the wait below ends without
        // using up the time-out.
        reply->answered = true;
    }
    const engine::Clock& clock = engine::Engine::Current().clock();
    const double deadline = clock.RealSeconds() + engine::Settings::Current()->GetDouble(
                                                      "sdk.advertisingIdTimeoutSeconds", 10);
    // A named awaitable: GCC 12 mishandles lambda temporaries inside a co_await expression.
    engine::WaitUntil answeredOrLate{
        [reply, &clock, deadline] { return reply->answered || clock.RealSeconds() >= deadline; }};
    co_await std::move(answeredOrLate);
    if (!reply->id) co_return;
    SetId(*reply->id);
    FDataPool::Instance().Save(ORVANE_ADVERTISING_ID, *reply->id);
    FPlayerInfoRepo::SetSelfDefinedProperty("advertisingId", *reply->id);
}

} // namespace Orvane
