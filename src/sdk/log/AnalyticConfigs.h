#pragma once
// The event log's remote switches, kept current: read at start-up and again whenever the
// configuration gateway delivered new values.

#include "sdk/config/ConfigClasses.h"

namespace Orvane {

class AnalyticConfigs {
public:
    static AnalyticConfig Instance();
    // Reads the switches now and subscribes to configuration updates.
    static void Hook();
    static void Refresh();
    static void Reset();
};

} // namespace Orvane
