#pragma once
// One undo snapshot of one piece.

#include "engine/core/Math.h"

#include <string>

struct History {
    virtual ~History() = default;
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 scale{1, 1, 1};
    // Only cage bars use it: "active" or "inactive".
    std::string state;
};

struct BarHistory : History {
    bool screwed = true;
};

struct BoltHistory : History {};

// Holds only the active flag; the transform fields stay unset.
struct TurbineHistory : History {
    bool isActive = false;
};
