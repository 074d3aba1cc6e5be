#pragma once
// One step of the SDK's start-up sequence.

#include "engine/routine/Routine.h"

namespace Orvane {

class IFInit {
public:
    virtual ~IFInit() = default;
    // A routine the sequence runs to its end (nested routines and waits included).
    virtual engine::Routine Init() = 0;
};

} // namespace Orvane
