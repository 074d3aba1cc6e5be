#pragma once
// The start-up step that fetches the remote A/B configuration once per application start.

#include "sdk/core/IFInit.h"

namespace Orvane {

class FConfigInit : public IFInit {
public:
    // Schedules the update and waits, frame by frame, until it has finished (well or not).
    engine::Routine Init() override;
    // One update: post the request, store the answer, rebuild the configuration classes and tell
    // OnUpdateFromNet's subscribers on the main thread. A failure keeps the stored values.
    static void UpdateFromWeb();
};

} // namespace Orvane
