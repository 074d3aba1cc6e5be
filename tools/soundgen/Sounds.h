#pragma once
// Every sound the game uses, by id, with the level it is finished to.

#include "Dsp.h"

#include <functional>
#include <string>
#include <vector>

namespace soundgen {

struct SoundRecipe {
    std::string name;
    std::function<Buffer()> make;
    // How loud it is finished to (see Loudness), in dBFS: frequent small sounds sit low,
    // fanfares high; the peak never passes -1 dBFS whatever this asks.
    double loudness = -18;
    // A seamless loop: its end runs straight into its start.
    bool loop = false;
};

// The effects, in the order they are written.
std::vector<SoundRecipe> EffectSounds();
// "bgm-menu" and "bgm-ingame".
std::vector<SoundRecipe> MusicSounds();

} // namespace soundgen
