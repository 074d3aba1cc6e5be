#pragma once
// A contact sheet of a pet's looks: one row per clip, its pose sampled at equal steps across the
// clip, each look's rig built from its parts and posed by the game's animator, rendered offscreen.

#include "PetLook.h"

#include <string>
#include <vector>

namespace petview {

struct SheetOptions {
    std::string path;
    int samples = 5;
    int pixelsPerUnit = 80;
    // Each picture's square, in world units.
    float cell = 2.1f;
    // Adds a column showing the trapped look's first pose behind the cage bars.
    bool cage = true;
};

// False, with `error` saying why, when nothing could be drawn or written.
bool RenderSheet(const std::vector<Look>& looks, const SheetOptions& options, std::string& error);

} // namespace petview
