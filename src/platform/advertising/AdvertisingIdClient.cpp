/*
 * Holds the process-wide advertising-id client and gives the desktop one its delayed answers.
 * RequestId queues the callback with a due time on a component of a persistent helper object, and
 * that component's Update delivers it once the engine's real-time clock gets there.
 */
#include "platform/advertising/AdvertisingIdClient.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

#include <mutex>
#include <vector>

namespace platform {

namespace {

// Delivers the desktop client's answers once their time has come.
class AdvertisingIdDelivery : public engine::Component {
public:
    struct Pending {
        double dueRealSeconds;
        AdvertisingIdClient::Answer answer;
    };
    void Add(Pending p) { pending_.push_back(std::move(p)); }
    void Update() override {
        const double now = gameObject().engine().clock().RealSeconds();
        // Due answers leave pending_ before any of them runs, because a callback may call
        // RequestId again and so add to the list being walked.
        std::vector<Pending> due;
        std::erase_if(pending_, [&](Pending& p) {
            if (p.dueRealSeconds > now) return false;
            due.push_back(std::move(p));
            return true;
        });
        // The id is an empty string, not an absent one, and there is no error text.
        for (auto& p : due)
            p.answer(std::string{}, std::string{});
    }

private:
    std::vector<Pending> pending_;
};

// Allocated and never freed, so the mutex and the slot stay usable while other statics are
// destroyed at exit.
std::mutex& ClientMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}
std::unique_ptr<AdvertisingIdClient>& ClientSlot() {
    static auto* slot = new std::unique_ptr<AdvertisingIdClient>();
    return *slot;
}

} // namespace

AdvertisingIdClient& AdvertisingIdClient::Current() {
    // The lock covers the check and the creation together, so two threads cannot each make a
    // client.
    std::lock_guard guard(ClientMutex());
    if (!ClientSlot()) ClientSlot() = std::make_unique<DesktopAdvertisingIdClient>();
    return *ClientSlot();
}

void AdvertisingIdClient::Use(std::unique_ptr<AdvertisingIdClient> client) {
    std::lock_guard guard(ClientMutex());
    ClientSlot() = std::move(client);
}

void DesktopAdvertisingIdClient::RequestId(Answer answer) {
    engine::Engine& e = engine::Engine::Current();
    // Looked up by name so that later requests share one helper and one delivery component.
    engine::SceneObject* helper = e.Find("[@AdvertisingIdClient]");
    if (!helper) {
        helper = &e.CreateObject("[@AdvertisingIdClient]");
        e.DontDestroyOnLoad(*helper);
    }
    auto* delivery = helper->GetComponent<AdvertisingIdDelivery>();
    if (!delivery) delivery = &helper->AddComponent<AdvertisingIdDelivery>();
    delivery->Add({e.clock().RealSeconds() + delaySeconds_, std::move(answer)});
}

} // namespace platform
