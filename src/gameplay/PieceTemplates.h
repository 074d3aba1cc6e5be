#pragma once
// The templates every level is built from: a bar, a bolt, a board hole, the hole mask cut into a
// bar where a bolt passes, a key, a time item and a turbine, each with its views, colliders,
// layers and tags set as the pieces expect.

#include "engine/core/Engine.h"

class PieceTemplates {
public:
    static const engine::Template& Bar();
    static const engine::Template& Bolt();
    static const engine::Template& BoardHole();
    static const engine::Template& BoardMask();
    static const engine::Template& Key();
    static const engine::Template& TimeItem();
    static const engine::Template& Turbine();
};
