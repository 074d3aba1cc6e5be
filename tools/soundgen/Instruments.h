#pragma once
// Voices shared by the effects and the music: struck wood and bars, bells, plucked strings,
// pads, drums and swept tones. Each returns one note from time 0, ending in silence.

#include "Dsp.h"

#include <functional>
#include <vector>

namespace soundgen {

// One ringing partial of a struck object.
struct Mode {
    double hz;
    double tau; // seconds for the partial to fall to 1/e
    double amp;
};

// Struck partials with a smooth attack of `attack` seconds.
Buffer Modes(const std::vector<Mode>& modes, double seconds, double attack = 0.0015);

// A short burst of filtered noise: the contact of a mallet, a knuckle or a click.
Buffer Tick(Rng& rng, double hz, double q, double tau, double seconds = 0.03);

// Hard wood knocked: a dry, short, pitched click (`hz` its main partial).
Buffer WoodKnock(Rng& rng, double hz, double brightness, double decay = 1);
// A marimba bar: warm fundamental, the tuned fourth partial, a soft mallet.
Buffer Marimba(Rng& rng, double hz, double velocity, double seconds);
// A small bell: bright, slightly inharmonic, long.
Buffer Bell(double hz, double velocity, double seconds);
// A plucked string (Karplus-Strong), darker when `brightness` is low.
Buffer Pluck(Rng& rng, double hz, double velocity, double seconds, double brightness);
// A soft sustained note of detuned harmonics; `attack` and `release` in seconds.
Buffer Pad(double hz, double seconds, double attack, double release, double brightness);
// A warm, round bass note.
Buffer Bass(double hz, double velocity, double seconds);
// A bright sustained note that opens up with its envelope, for fanfares.
Buffer Brass(double hz, double velocity, double seconds);

// A soft drum: a sine falling from `fromHz` to `toHz`.
Buffer Kick(double fromHz, double toHz, double tau, double seconds);
// A shaker grain.
Buffer Shaker(Rng& rng, double velocity, double seconds);

// A tone whose pitch and level follow the curves (of time in seconds), with the given
// harmonic weights (first = fundamental); harmonics past the audible band are left out.
Buffer Sweep(const std::function<double(double)>& hz, const std::function<double(double)>& level,
             double seconds, const std::vector<double>& harmonics = {1.0});

} // namespace soundgen
