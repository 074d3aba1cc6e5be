/*
 * Implements the arithmetic behind the generated sounds: random numbers, second-order filters,
 * envelopes, mixing, reverb, echo and level measurement. The buffer functions take times in
 * seconds and convert them with Samples, except MixLooped, whose position is already in samples.
 * Filters and rooms carry state from one sample to the next, so each buffer function makes a fresh
 * one and feeds it from front to back. Later steps build on earlier ones: TrimTail uses Peak and
 * FadeOut, and Normalise weighs Peak against Loudness, which itself runs a high-pass.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

// The three shifts can never turn a nonzero state into zero, and the constructor replaces a zero
// seed, so the sequence cannot get stuck. The multiplication scrambles only the result, not the
// state.
uint64_t Rng::Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880 Hz. Fractions of a note work too.
double MidiHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Rounds to the nearest sample: 0.05 s gives 2205. Zero and negative times give 0, since a
// negative value cast to size_t would become huge.
size_t Samples(double seconds) {
    return seconds > 0 ? static_cast<size_t>(std::llround(seconds * kRate)) : 0;
}

double Seconds(size_t samples) {
    return static_cast<double>(samples) / kRate;
}

// ---- filters ----------------------------------------------------------------------------------

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    // Dividing by a0 here spares Process a division per sample. The history is left alone, so a
    // running filter can be retuned without a restart.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

namespace {
struct Omega {
    double cos, alpha;
};
// The clamp keeps the frequency within 10 to 19845 Hz, short of half the sample rate, where the
// sine and with it alpha would fall to zero.
Omega Tune(double hz, double q) {
    const double w = 2.0 * kPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}
} // namespace

void Biquad::SetLowPass(double hz, double q) {
    const Omega o = Tune(hz, q);
    Set((1 - o.cos) / 2, 1 - o.cos, (1 - o.cos) / 2, 1 + o.alpha, -2 * o.cos, 1 - o.alpha);
}

void Biquad::SetHighPass(double hz, double q) {
    const Omega o = Tune(hz, q);
    Set((1 + o.cos) / 2, -(1 + o.cos), (1 + o.cos) / 2, 1 + o.alpha, -2 * o.cos, 1 - o.alpha);
}

void Biquad::SetBandPass(double hz, double q) {
    const Omega o = Tune(hz, q);
    Set(o.alpha, 0, -o.alpha, 1 + o.alpha, -2 * o.cos, 1 - o.alpha);
}

Biquad Biquad::LowPass(double hz, double q) {
    Biquad f;
    f.SetLowPass(hz, q);
    return f;
}

Biquad Biquad::HighPass(double hz, double q) {
    Biquad f;
    f.SetHighPass(hz, q);
    return f;
}

Biquad Biquad::BandPass(double hz, double q) {
    Biquad f;
    f.SetBandPass(hz, q);
    return f;
}

float Biquad::Process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

void LowPass(Buffer& b, double hz, double q) {
    Biquad f = Biquad::LowPass(hz, q);
    for (float& s : b)
        s = f.Process(s);
}

void HighPass(Buffer& b, double hz, double q) {
    Biquad f = Biquad::HighPass(hz, q);
    for (float& s : b)
        s = f.Process(s);
}

// ---- envelopes --------------------------------------------------------------------------------

double Rise(double t, double seconds) {
    // Testing t first and the length second also covers a length of zero, which jumps straight to
    // 1 without dividing.
    if (t <= 0) return 0;
    if (t >= seconds) return 1;
    const double s = std::sin(0.5 * kPi * t / seconds);
    return s * s;
}

// Both branches meet at 1 when t equals attack. One tau later the level is about 0.37.
double Strike(double t, double attack, double tau) {
    if (t < attack) return Rise(t, attack);
    return std::exp(-(t - attack) / tau);
}

void FadeIn(Buffer& b, double seconds) {
    const size_t n = std::min(b.size(), Samples(seconds));
    for (size_t i = 0; i < n; ++i)
        b[i] *= static_cast<float>(Rise(Seconds(i), seconds));
}

void FadeOut(Buffer& b, double seconds) {
    const size_t n = std::min(b.size(), Samples(seconds));
    for (size_t i = 0; i < n; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(Rise(Seconds(i), seconds));
}

void TrimTail(Buffer& b, float floor, double fadeSeconds) {
    // For a silent buffer the limit is 0 and nothing lies below it, so its length is kept.
    const float limit = Peak(b) * floor;
    size_t end = b.size();
    while (end > 0 && std::fabs(b[end - 1]) < limit)
        --end;
    // Keeps up to fadeSeconds of the quiet tail, so the fade falls there and not on the audible
    // part.
    b.resize(std::min(b.size(), end + Samples(fadeSeconds)));
    FadeOut(b, fadeSeconds);
}

// ---- mixing -----------------------------------------------------------------------------------

void MixAt(Buffer& dst, const Buffer& src, double at, float gain) {
    const size_t start = Samples(at);
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[start + i] += src[i] * gain;
}

// The loop must not be empty, because its length is the divisor. A source longer than the loop
// wraps several times.
void MixLooped(Buffer& loop, const Buffer& src, size_t at, float gain) {
    const size_t n = loop.size();
    for (size_t i = 0; i < src.size(); ++i)
        loop[(at + i) % n] += src[i] * gain;
}

// ---- reverb -----------------------------------------------------------------------------------

Reverb::Reverb(double size, double damping)
    : feedback_(static_cast<float>(0.70 + 0.28 * size)), damping_(static_cast<float>(damping)) {
    // Mutually prime lengths at 44.1 kHz, so the echoes never line up into a buzz.
    for (int length : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617})
        combs_.push_back({std::vector<float>(static_cast<size_t>(length), 0.0f)});
    for (int length : {556, 441, 341, 225})
        allPasses_.push_back({std::vector<float>(static_cast<size_t>(length), 0.0f)});
}

// The combs run side by side and are summed, then the all-passes run in turn. For a size of 0 to 1
// the feedback is 0.70 to 0.98, below 1, so the echoes die away.
float Reverb::Process(float x) {
    const float in = x * 0.015f;
    float out = 0;
    for (Comb& c : combs_) {
        const float y = c.line[c.at];
        // A one-pole low-pass inside the loop: with more damping, high notes fade sooner.
        c.store = y * (1 - damping_) + c.store * damping_;
        c.line[c.at] = in + c.store * feedback_;
        c.at = (c.at + 1) % c.line.size();
        out += y;
    }
    for (AllPass& a : allPasses_) {
        const float y = a.line[a.at];
        a.line[a.at] = out + y * 0.5f;
        a.at = (a.at + 1) % a.line.size();
        out = y - out;
    }
    return out;
}

void AddReverb(Buffer& b, double size, double damping, float wet, double tail) {
    b.resize(b.size() + Samples(tail), 0.0f);
    Reverb room(size, damping);
    for (float& s : b)
        s += wet * room.Process(s);
}

void AddLoopedReverb(Buffer& loop, double size, double damping, float wet) {
    Reverb room(size, damping);
    // One pass to fill the room with the loop's own ending, then the pass that is kept.
    for (float s : loop)
        room.Process(s);
    for (float& s : loop)
        s += wet * room.Process(s);
}

void AddLoopedEcho(Buffer& loop, double delay, float feedback, float wet, double lowPassHz) {
    const size_t d = Samples(delay);
    const size_t n = loop.size();
    Buffer echo(n, 0.0f);
    Biquad tone = Biquad::LowPass(lowPassHz);
    // Echoes of echoes: enough rounds for the feedback to die away across the loop point.
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < n; ++i) {
            // Adding n first keeps the unsigned difference from wrapping. With n = 100, d = 30 and
            // i = 10 this reads index 80, near the end of the loop.
            const size_t from = (i + n - d % n) % n;
            echo[i] = tone.Process(loop[from] + echo[from] * feedback);
        }
    }
    for (size_t i = 0; i < n; ++i)
        loop[i] += wet * echo[i];
}

// ---- levels -----------------------------------------------------------------------------------

float Peak(const Buffer& b) {
    float p = 0;
    for (float s : b)
        p = std::max(p, std::fabs(s));
    return p;
}

double Rms(const Buffer& b) {
    if (b.empty()) return 0;
    double sum = 0;
    for (float s : b)
        sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(b.size()));
}

double Loudness(const Buffer& b) {
    Buffer heard = b;
    HighPass(heard, 150);
    const size_t window = Samples(0.1), hop = Samples(0.01);
    double loudest = 0;
    // The first window runs even when the sound is shorter than 100 ms. Its sum is still divided
    // by the full window, so a 50 ms burst measures 3 dB lower.
    for (size_t start = 0; start == 0 || start + window <= heard.size(); start += hop) {
        const size_t end = std::min(heard.size(), start + window);
        double sum = 0;
        for (size_t i = start; i < end; ++i)
            sum += static_cast<double>(heard[i]) * heard[i];
        loudest = std::max(loudest, sum / static_cast<double>(window));
        if (end == heard.size()) break;
    }
    return loudest > 0 ? 10.0 * std::log10(loudest) : -120.0;
}

void Normalise(Buffer& b, double loudness, float maxPeak) {
    const float p = Peak(b);
    if (p <= 0) return;
    // Takes the smaller of two gains. Going from -30 to -16 dBFS needs a factor of about 5, but a
    // peak of 0.3 with maxPeak 0.9 allows only 3.
    const double g =
        std::min(std::pow(10.0, (loudness - Loudness(b)) / 20.0), static_cast<double>(maxPeak / p));
    for (float& s : b)
        s = static_cast<float>(s * g);
}

} // namespace soundgen
