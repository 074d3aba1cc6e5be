/*
 * Holds the process-wide reachability implementation in one shared slot, which Installed fills
 * with a desktop one on first use and Use replaces.
 */
#include "platform/Reachability.h"

#include "engine/core/Log.h"

namespace platform {

namespace {
std::shared_ptr<Reachability>& Slot() {
    static std::shared_ptr<Reachability> installed;
    return installed;
}
} // namespace

Reachability& Reachability::Installed() {
    std::shared_ptr<Reachability>& installed = Slot();
    if (!installed) installed = std::make_shared<DesktopReachability>();
    return *installed;
}

// The slot's share of the old implementation is released here, so a reference from Installed
// should not be kept across this call.
void Reachability::Use(std::shared_ptr<Reachability> reachability) {
    Slot() = std::move(reachability);
}

NetworkReachability DesktopReachability::Current() const {
    return offline_ ? NetworkReachability::NotReachable
                    : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void DesktopReachability::SetOffline(bool offline) {
    // Setting the same state again logs nothing.
    if (offline_ == offline) return;
    offline_ = offline;
    engine::Debug::Log(offline ? "[Reachability] Offline" : "[Reachability] Online");
}

} // namespace platform
