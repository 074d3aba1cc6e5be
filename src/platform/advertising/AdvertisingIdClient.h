#pragma once
// The platform's advertising-id client. A phone asks the operating system; a desktop has no
// advertising id, so its client answers empty — later, on the main thread, as a phone's would.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class AdvertisingIdClient {
public:
    // The id, or none with the reason when the platform could not give one.
    using Answer = std::function<void(std::optional<std::string> id, std::string error)>;

    virtual ~AdvertisingIdClient() = default;
    // Asks for the id of the current activity; `answer` runs later, on the main thread.
    virtual void RequestId(Answer answer) = 0;
    // What the platform holds right now, asked synchronously (empty when it has none).
    virtual std::string CurrentId() = 0;

    // The client in use; the desktop one until another is installed.
    static AdvertisingIdClient& Current();
    static void Use(std::unique_ptr<AdvertisingIdClient> client);
};

// The desktop client: empty id, answered `delaySeconds` of real time later on the main thread of
// the current engine, through a helper object kept across scene loads.
class DesktopAdvertisingIdClient : public AdvertisingIdClient {
public:
    explicit DesktopAdvertisingIdClient(double delaySeconds = 0.05) : delaySeconds_(delaySeconds) {}
    void RequestId(Answer answer) override;
    std::string CurrentId() override { return {}; }

private:
    double delaySeconds_;
};

} // namespace platform
