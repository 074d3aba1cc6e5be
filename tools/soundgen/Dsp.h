#pragma once
// The building blocks of every generated sound: a seeded random source, filters, envelopes,
// mixing into plain and looping buffers, a small reverb, and level measurements.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Mono samples at kRate, nominally within -1..1.
using Buffer = std::vector<float>;

// xorshift64*: the same numbers on every machine, unlike the standard distributions.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t Next();
    // 0 <= x < 1.
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // -1 <= x < 1.
    double Signed() { return Uniform() * 2.0 - 1.0; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
    uint64_t state_;
};

double MidiHz(double midi);
size_t Samples(double seconds);
double Seconds(size_t samples);

// A second-order filter (the audio EQ cookbook's), re-tunable while it runs.
class Biquad {
public:
    static Biquad LowPass(double hz, double q = 0.7071);
    static Biquad HighPass(double hz, double q = 0.7071);
    // Unity gain at the centre.
    static Biquad BandPass(double hz, double q);
    void SetLowPass(double hz, double q = 0.7071);
    void SetHighPass(double hz, double q = 0.7071);
    void SetBandPass(double hz, double q);
    float Process(float x);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

void LowPass(Buffer& b, double hz, double q = 0.7071);
void HighPass(Buffer& b, double hz, double q = 0.7071);

// 0 at t = 0 to 1 at t = seconds, along a smooth S.
double Rise(double t, double seconds);
// A strike: a smooth rise over `attack` seconds, then exponential decay with time constant `tau`.
double Strike(double t, double attack, double tau);

// Smooth fades at the ends, so a sound starts and ends at exactly zero.
void FadeIn(Buffer& b, double seconds);
void FadeOut(Buffer& b, double seconds);
// Cuts away near-silence at the end (below `floor` of the peak), keeping a smooth fade.
void TrimTail(Buffer& b, float floor, double fadeSeconds);

// Adds `src` times `gain` into `dst` starting at `at` seconds, growing `dst` as needed.
void MixAt(Buffer& dst, const Buffer& src, double at, float gain = 1);
// Adds `src` into a loop, wrapping whatever runs past the end round to the start.
void MixLooped(Buffer& loop, const Buffer& src, size_t at, float gain = 1);

// A Schroeder-Moorer room: parallel damped combs into series all-passes; wet signal only.
class Reverb {
public:
    Reverb(double size, double damping);
    float Process(float x);

private:
    struct Comb {
        std::vector<float> line;
        size_t at = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        size_t at = 0;
    };
    std::vector<Comb> combs_;
    std::vector<AllPass> allPasses_;
    float feedback_;
    float damping_;
};

// `b` with its reverb added at `wet`, grown by `tail` seconds for the reverb to ring out.
void AddReverb(Buffer& b, double size, double damping, float wet, double tail);
// The same for a loop: the room rings across the loop point exactly as it would on repeat.
void AddLoopedReverb(Buffer& loop, double size, double damping, float wet);
// A feedback echo of a loop, `delay` seconds apart.
void AddLoopedEcho(Buffer& loop, double delay, float feedback, float wet, double lowPassHz);

float Peak(const Buffer& b);
double Rms(const Buffer& b);
// How loud a sound strikes the ear, in dBFS: the RMS of its loudest 100 ms, leaving out the
// lows below 150 Hz that small speakers and ears barely hear.
double Loudness(const Buffer& b);
// Scales to `loudness` dBFS, or less when that would take the peak past `maxPeak`.
void Normalise(Buffer& b, double loudness, float maxPeak);

} // namespace soundgen
