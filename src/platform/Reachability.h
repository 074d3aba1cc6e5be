#pragma once
// Internet reachability as the platform reports it. A phone build installs its platform's
// implementation; the desktop one is reachable unless it was put offline (the `--offline`
// switch, or a test).

#include <memory>

namespace platform {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

class Reachability {
public:
    virtual ~Reachability() = default;
    virtual NetworkReachability Current() const = 0;

    // The implementation in use; a desktop one until another is installed.
    static Reachability& Installed();
    // None goes back to a fresh desktop implementation.
    static void Use(std::shared_ptr<Reachability> reachability);
    // The installed implementation reports no reachability at all.
    static bool IsOffline() { return Installed().Current() == NetworkReachability::NotReachable; }
};

// The desktop's network: the local area network unless it was put offline. Each change is
// logged as "[Reachability] Offline" or "[Reachability] Online".
class DesktopReachability : public Reachability {
public:
    NetworkReachability Current() const override;
    void SetOffline(bool offline);
    bool offline() const { return offline_; }

private:
    bool offline_ = false;
};

} // namespace platform
