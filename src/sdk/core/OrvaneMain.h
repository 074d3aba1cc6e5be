#pragma once
// The SDK's initialisation: its start-up steps, run once, in a fixed order, on the persistent
// object. Order: "OrvaneAdvertisingId", "OrvaneSDKInit", "FConfigInit". The SDK makes the first
// and the last; the game's attribution start-up registers "OrvaneSDKInit" with RegisterStep, and
// a build without it runs the other two.

#include "sdk/core/ExecState.h"
#include "sdk/core/FEvent.h"
#include "sdk/core/IFInit.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orvane {

class OrvaneMain {
public:
    using StepFactory = std::function<std::unique_ptr<IFInit>()>;

    // Starts the sequence, or starts it again after a failure; ignored while it runs or after it
    // succeeded.
    static void Init();
    static ExecState InitState();
    static bool InitComplete() { return InitState() == ExecState::Succeed; }
    // Raised once, on the main thread, when every step has finished.
    static FEvent<>& OnInitComplete();

    // The step names in the order they run.
    static const std::vector<std::string>& StepOrder();
    // Installs (or replaces) the maker of a named step; false for a name not in StepOrder().
    static bool RegisterStep(const std::string& typeName, StepFactory factory);
    static void UnregisterStep(const std::string& typeName);

    // Back to NotStarted with the SDK's own steps only.
    static void Reset();
};

} // namespace Orvane
