#include "sdk/config/FConfigInit.h"

#include "engine/core/Log.h"
#include "sdk/config/ConfigRequest.h"
#include "sdk/config/OrvaneConfig.h"
#include "sdk/core/FAction.h"

namespace Orvane {

engine::Routine FConfigInit::Init() {
    auto update = std::make_shared<UnitAction>([] { UpdateFromWeb(); });
    update->Schedule();
    // A named awaitable: GCC 12 mishandles lambda temporaries inside a co_await expression.
    engine::WaitUntil done{[update] { return update->Done(); }};
    co_await std::move(done);
}

void FConfigInit::UpdateFromWeb() {
    try {
        const ConfigRequest request = ConfigRequest::Build();
        OrvaneConfig::SetUpdateFromNet(ExecState::Processing);
        // The send happens outside the lock, so that the A/B text (read on the main thread when
        // a record is built) never waits on the network.
        ConfigResponse answer = request.Connect();
        {
            std::lock_guard guard(OrvaneConfig::Locker());
            OrvaneConfig::SetUpdateFromNet(ExecState::Succeed);
            FConfigRepo::Store(answer);
            OrvaneConfig::Invalidate();
        }
    } catch (const std::exception& e) {
        OrvaneConfig::SetUpdateFromNet(ExecState::Failed);
        engine::Debug::LogWarning("[OrvaneConfig] Update failed: {}", e.what());
        return;
    }
    std::make_shared<MainThreadAction>([] {
        OrvaneConfig::OnUpdateFromNet().Invoke([](const std::string& key, const std::string& what) {
            engine::Debug::LogError("[OrvaneConfig] OnUpdateFromNet {} failed: {}", key, what);
        });
    })->Schedule();
}

} // namespace Orvane
