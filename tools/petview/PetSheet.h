#pragma once
// A contact sheet of a pet's looks: one row per clip, its pose sampled at equal steps across the
// clip, each look built by the pet catalogue's own loader and posed by the game's animator,
// rendered offscreen.

#include "meta/pets/PetConfigAsset.h"

#include <string>
#include <vector>

namespace petview {

struct SheetLook {
    std::string name; // "trapped" or "released"
    PetConfig config;
};

struct SheetOptions {
    std::string path;
    int samples = 5;
    int pixelsPerUnit = 80;
    // Each picture's square, in world units.
    float cell = 2.1f;
    // Adds a column: the trapped look behind the cage bars, and the released look as built,
    // before any clip has posed it.
    bool cage = true;
};

// False, with `error` saying why, when nothing could be drawn or written.
bool RenderSheet(const std::vector<SheetLook>& looks, const SheetOptions& options,
                 std::string& error);

} // namespace petview
