/*
 * Builds notes sample by sample from summed sines, filtered noise, or noise circling a delay line.
 * WoodKnock, Marimba and Bell are sets of partials given to Modes, the first two with a Tick mixed
 * in at the start; Bass and Kick are pitch and level curves given to Sweep. The functions share no
 * state except the Rng a caller passes in, which each noisy voice advances. With one Rng, then,
 * the order of calls and the number of draws in each decide the samples of later noisy notes.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

Buffer Modes(const std::vector<Mode>& modes, double seconds, double attack) {
    Buffer b(Samples(seconds), 0.0f);
    for (const Mode& m : modes) {
        // Partials this near half the sample rate are dropped, as above half they would fold back
        // as unrelated lower pitches.
        if (m.hz >= kRate * 0.45) continue;
        const double w = 2.0 * kPi * m.hz / kRate;
        for (size_t i = 0; i < b.size(); ++i) {
            const double t = Seconds(i);
            b[i] += static_cast<float>(m.amp * Strike(t, attack, m.tau) *
                                       std::sin(w * static_cast<double>(i)));
        }
    }
    FadeOut(b, std::min(0.01, seconds * 0.2));
    return b;
}

Buffer Tick(Rng& rng, double hz, double q, double tau, double seconds) {
    Buffer b(Samples(seconds), 0.0f);
    Biquad f = Biquad::BandPass(hz, q);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = f.Process(static_cast<float>(rng.Signed() * Strike(Seconds(i), 0.0004, tau)));
    FadeOut(b, seconds * 0.2);
    return b;
}

Buffer WoodKnock(Rng& rng, double hz, double brightness, double decay) {
    const double seconds = 0.14 * decay + 0.02;
    Buffer b = Modes({{hz, 0.030 * decay, 1.0},
                      {hz * 2.31, 0.014 * decay, 0.45 * brightness},
                      {hz * 3.93, 0.008 * decay, 0.25 * brightness},
                      {hz * 0.46, 0.040 * decay, 0.35}},
                     seconds, 0.0008);
    MixAt(b, Tick(rng, hz * 3.0, 1.2, 0.002, 0.02), 0, static_cast<float>(0.25 * brightness));
    return b;
}

Buffer Marimba(Rng& rng, double hz, double velocity, double seconds) {
    // Higher bars ring shorter.
    const double ring = std::clamp(0.9 * std::pow(220.0 / hz, 0.6), 0.15, 1.2);
    // ring is 0.9 s at 220 Hz and about 0.39 s at 880 Hz. Velocity weights the upper partials here
    // and scales the whole note below, so a harder stroke is brighter as well as louder.
    Buffer b = Modes({{hz, ring, 1.0},
                      {hz * 3.99, ring * 0.2, 0.28 + 0.15 * velocity},
                      {hz * 9.2, ring * 0.05, 0.05 * velocity},
                      {hz * 2.0, ring * 0.4, 0.04}},
                     seconds, 0.002);
    MixAt(b, Tick(rng, std::min(hz * 6.0, 6000.0), 0.8, 0.0015, 0.015), 0,
          static_cast<float>(0.2 * velocity));
    for (float& s : b)
        s *= static_cast<float>(velocity);
    FadeOut(b, std::min(0.05, seconds * 0.3));
    return b;
}

Buffer Bell(double hz, double velocity, double seconds) {
    // The time constants scale with the length, so at the end the fundamental is still at about
    // 11% (e^-2.2) and needs the closing fade to reach silence.
    Buffer b = Modes({{hz, 0.45 * seconds, 1.0},
                      {hz * 2.0, 0.30 * seconds, 0.45},
                      {hz * 2.76, 0.18 * seconds, 0.30},
                      {hz * 4.07, 0.10 * seconds, 0.18},
                      {hz * 5.43, 0.06 * seconds, 0.10}},
                     seconds, 0.001);
    for (float& s : b)
        s *= static_cast<float>(velocity);
    FadeOut(b, std::min(0.08, seconds * 0.3));
    return b;
}

Buffer Pluck(Rng& rng, double hz, double velocity, double seconds, double brightness) {
    Buffer b(Samples(seconds), 0.0f);
    // The loss filter mixes each sample with the one before: more of the new one is brighter,
    // and delays the loop by (1 - blend) samples, which the delay line leaves out.
    const double blend = 0.5 + 0.35 * brightness;
    // For a period of 100 samples and brightness 0, delay is 99.5 and the line has 102 slots. The
    // read point is then write + 2.5, halfway between values 100 and 99 samples old. The spare
    // slots keep both neighbours clear of the slot being written.
    const double delay = static_cast<double>(kRate) / hz - (1.0 - blend);
    // The loop is passed about hz times a second, so this gain per pass takes any pitch down to
    // 0.001 (-60 dB) in 2.5 s; the loss filter shortens the high harmonics further.
    const double decay = std::pow(0.001, 1.0 / (hz * 2.5));
    std::vector<double> line(static_cast<size_t>(delay) + 3, 0.0);
    // A pick of smoothed noise: softer than white noise, so the string starts warm.
    double smooth = 0;
    for (double& v : line) {
        smooth += (rng.Signed() - smooth) * (0.3 + 0.6 * brightness);
        v = smooth;
    }
    const size_t n = line.size();
    size_t write = 0;
    double previous = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double from = static_cast<double>(write + n) - delay;
        const auto whole = static_cast<size_t>(from);
        const double frac = from - static_cast<double>(whole);
        const double out = line[whole % n] * (1.0 - frac) + line[(whole + 1) % n] * frac;
        // The two weights add up to 1, so the gain round the loop stays below 1 and the string
        // cannot build up.
        line[write] = decay * (blend * out + (1.0 - blend) * previous);
        previous = out;
        write = (write + 1) % n;
        b[i] = static_cast<float>(out * velocity);
    }
    LowPass(b, 2000 + 7000 * brightness);
    FadeIn(b, 0.002);
    FadeOut(b, std::min(0.06, seconds * 0.3));
    return b;
}

Buffer Pad(double hz, double seconds, double attack, double release, double brightness) {
    Buffer b(Samples(seconds), 0.0f);
    // Two slightly detuned sets of harmonics beat slowly against each other: a gentle chorus.
    for (double detune : {-0.0035, 0.0035}) {
        // At 200 Hz the two sets sit at 199.3 and 200.7 Hz and beat 1.4 times a second, the fifth
        // harmonic five times as fast.
        for (int h = 1; h <= 10; ++h) {
            const double f = hz * h * (1.0 + detune);
            if (f > 9000) break;
            const double amp = std::pow(static_cast<double>(h), -1.2 - 1.2 * (1.0 - brightness));
            const double w = 2.0 * kPi * f / kRate;
            const double phase = 0.7 * h + (detune > 0 ? 1.9 : 0.0);
            for (size_t i = 0; i < b.size(); ++i)
                b[i] += static_cast<float>(amp * std::sin(w * static_cast<double>(i) + phase));
        }
    }
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = Seconds(i);
        const double env = Rise(t, attack) * Rise(seconds - t, release);
        b[i] *= static_cast<float>(0.35 * env);
    }
    return b;
}

Buffer Bass(double hz, double velocity, double seconds) {
    Buffer b =
        Sweep([hz](double) { return hz; },
              [seconds](double t) { return Strike(t, 0.006, 0.35) * Rise(seconds - t, 0.04); },
              seconds, {1.0, 0.6, 0.3, 0.15, 0.06});
    for (float& s : b)
        s *= static_cast<float>(velocity);
    return b;
}

Buffer Brass(double hz, double velocity, double seconds) {
    Buffer b(Samples(seconds), 0.0f);
    double phase = 0;
    const double w = 2.0 * kPi * hz / kRate;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = Seconds(i);
        // The level settles from its peak towards 0.75 with a 0.15 s time constant. Through amp it
        // also steers the harmonic slope: h^-1.2 at full level, steeper as it fades.
        const double env = Rise(t, 0.03) * (0.75 + 0.25 * std::exp(-t / 0.15)) *
                           Rise(seconds - t, std::min(0.25, seconds * 0.4));
        // A touch of vibrato after the onset.
        phase += w * (1.0 + 0.003 * Rise(t, 0.3) * std::sin(2 * kPi * 5.2 * t));
        double v = 0;
        for (int h = 1; h <= 12 && hz * h < 10000; ++h) {
            // The brighter harmonics come in with the level, as with a blown horn.
            const double amp = std::pow(static_cast<double>(h), -(2.3 - 1.1 * env));
            v += amp * std::sin(phase * h);
        }
        b[i] = static_cast<float>(0.5 * v * env * velocity);
    }
    return b;
}

Buffer Kick(double fromHz, double toHz, double tau, double seconds) {
    // Kick(100, 58, ...) starts at 100 Hz and is near 73.5 Hz after 35 ms.
    return Sweep([=](double t) { return toHz + (fromHz - toHz) * std::exp(-t / 0.035); },
                 [=](double t) { return Strike(t, 0.002, tau) * Rise(seconds - t, 0.01); }, seconds,
                 {1.0, 0.08});
}

Buffer Shaker(Rng& rng, double velocity, double seconds) {
    Buffer b(Samples(seconds), 0.0f);
    Biquad hp = Biquad::HighPass(5500, 0.8);
    Biquad lp = Biquad::LowPass(11000);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = Seconds(i);
        const double env = Strike(t, 0.004, 0.018) * Rise(seconds - t, 0.005);
        b[i] = lp.Process(hp.Process(static_cast<float>(rng.Signed() * env * velocity)));
    }
    return b;
}

Buffer Sweep(const std::function<double(double)>& hz, const std::function<double(double)>& level,
             double seconds, const std::vector<double>& harmonics) {
    Buffer b(Samples(seconds), 0.0f);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = Seconds(i);
        const double f = hz(t);
        double v = 0;
        for (size_t h = 0; h < harmonics.size(); ++h) {
            // Harmonics keep full weight up to 12 kHz, half at 14 kHz and none from 16 kHz.
            const double n = static_cast<double>(h + 1);
            // Fade a harmonic out as it nears the top of the band instead of cutting it.
            const double room = std::clamp((16000.0 - f * n) / 4000.0, 0.0, 1.0);
            v += harmonics[h] * room * std::sin(phase * n);
        }
        b[i] = static_cast<float>(v * level(t));
        // Adding up the phase keeps the wave continuous while the pitch moves; sin(2 pi f t) with
        // a changing f would jump. It advances after use, so the first sample is 0.
        phase += 2.0 * kPi * f / kRate;
    }
    return b;
}

} // namespace soundgen
