#pragma once
// One-shot particle effects: a burst that waits to be played, drawn on a sorting layer, and goes
// back to its pool when it is done.

#include "engine/core/Engine.h"
#include "engine/render/ParticleBurst.h"

#include <functional>
#include <string>

namespace effect {

// `look` sets the burst's own sprite, counts, speeds and colours; `seconds` is how long it lives.
engine::Template Burst(std::string name, const char* sortingLayer, int sortingOrder,
                       std::function<void(engine::ParticleBurst&)> look, float seconds);

} // namespace effect
