// The game's effects: wooden clicks and knocks for bolts and planks, pops, crunches, chimes and
// fanfares, warnings, and the pets' voices.

#include "Instruments.h"
#include "Sounds.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// Ends every effect cleanly: no click at the start, a smooth fade into true silence.
Buffer Finish(Buffer b, double fadeIn = 0.001, double fadeOut = 0.015) {
    // The floor is a share of the effect's own peak, about -66 dB, so the cut does not depend on
    // how loud the layers were mixed. It also removes what a reverb's tail leaves unused.
    TrimTail(b, 0.0005f, fadeOut);
    FadeIn(b, fadeIn);
    return b;
}

Buffer Button() {
    // A generator of its own with a fixed seed: the click comes out the same on every run,
    // whichever sounds were made before it.
    Rng rng(11);
    Buffer b = Modes({{2350, 0.006, 1.0}, {1480, 0.009, 0.6}, {3900, 0.003, 0.3}}, 0.05, 0.0006);
    MixAt(b, Tick(rng, 3000, 1.5, 0.0015, 0.01), 0, 0.3f);
    LowPass(b, 7000);
    return Finish(b, 0.0005, 0.008);
}

Buffer SelectBolt() {
    Rng rng(12);
    Buffer b = WoodKnock(rng, 1150, 0.8, 0.8);
    // The glint of the screw as it lifts.
    MixAt(b, Modes({{3350, 0.035, 1.0}, {5120, 0.02, 0.4}}, 0.12), 0.012, 0.12f);
    MixAt(b, WoodKnock(rng, 1500, 0.5, 0.5), 0.028, 0.35f);
    return Finish(b);
}

Buffer PlaceBolt() {
    Rng rng(13);
    // A soft thock into the board...
    Buffer b = Modes({{265, 0.055, 1.0}, {610, 0.025, 0.45}, {140, 0.07, 0.6}, {1040, 0.012, 0.2}},
                     0.25, 0.0012);
    MixAt(b, Tick(rng, 1800, 1.0, 0.003, 0.02), 0, 0.35f);
    // ...and two small turns of the screw seating itself.
    MixAt(b, WoodKnock(rng, 1850, 0.6, 0.4), 0.045, 0.22f);
    MixAt(b, WoodKnock(rng, 2050, 0.6, 0.35), 0.082, 0.16f);
    LowPass(b, 6500);
    return Finish(b);
}

Buffer Unscrew() {
    Rng rng(14);
    Buffer b;
    // A ratchet turning faster and higher as the screw comes loose.
    double at = 0;
    for (int i = 0; i < 7; ++i) {
        // Runs from 0 at the first knock to exactly 1 at the seventh, so the pitch goes from 1350
        // to 2250 Hz and the gain from 0.5 to 0.8.
        const double k = i / 6.0;
        MixAt(b, WoodKnock(rng, 1350 + 900 * k, 0.7, 0.45), at, static_cast<float>(0.5 + 0.3 * k));
        // The gap shrinks from 48 to 30 ms. One is added after the last knock too, so at ends at
        // 0.273 s and the pop starts at 0.283 s, 40 ms after that knock.
        at += 0.048 - 0.018 * k;
    }
    // Then it pops out.
    MixAt(b,
          Sweep([](double t) { return 480 + 520 * std::min(1.0, t / 0.05); },
                [](double t) { return Strike(t, 0.003, 0.03); }, 0.12, {1.0, 0.3}),
          at + 0.01, 0.7f);
    LowPass(b, 7000);
    return Finish(b);
}

// variant must be 1 to 4, since variant - 1 indexes the three tables. It also picks the seed, so
// the planks differ in noise as well as in pitch.
Buffer PieceTouch(int variant) {
    Rng rng(20 + static_cast<uint64_t>(variant));
    // Four planks of slightly different size and grain.
    static const double kPitch[] = {310, 352, 284, 392};
    static const double kBright[] = {0.55, 0.45, 0.6, 0.4};
    static const double kDecay[] = {1.0, 0.9, 1.15, 0.85};
    const double hz = kPitch[variant - 1];
    // The upper partials lie at 2.72 and 5.1 times the pitch, not at whole multiples, which
    // suggests a struck bar rather than a string. Variant 3 gives 284 and about 772 Hz.
    Buffer b = Modes({{hz, 0.045 * kDecay[variant - 1], 1.0},
                      {hz * 2.72, 0.02 * kDecay[variant - 1], 0.4 * kBright[variant - 1]},
                      {hz * 5.1, 0.009, 0.18 * kBright[variant - 1]},
                      {118.0 + 6.0 * variant, 0.05, 0.5}},
                     0.2, 0.0015);
    MixAt(b, Tick(rng, 1400 + 150 * variant, 0.9, 0.0025, 0.02), 0, 0.3f);
    LowPass(b, 5000);
    return Finish(b, 0.001, 0.02);
}

Buffer PieceDrop() {
    Rng rng(30);
    // A plank falling past: a whoosh sinking in pitch.
    const double seconds = 0.5;
    Buffer b(Samples(seconds), 0.0f);
    Biquad band;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = Seconds(i);
        const double k = t / seconds;
        // An equal ratio per unit of time, so the fall sounds even: 1700 Hz at the start, 850
        // halfway, 425 at the end. The filter is re-tuned at each sample but keeps its history, so
        // the sweep has no steps.
        band.SetBandPass(1700 * std::pow(0.25, k), 1.6);
        // k stays below 1 for each sample, which matters: a negative base with the power 1.5 would
        // give NaN.
        const double env = Rise(t, 0.07) * std::pow(1.0 - k, 1.5);
        b[i] = band.Process(static_cast<float>(rng.Signed() * env));
    }
    // A faint airy body under it.
    MixAt(b,
          Sweep([](double t) { return 190 - 90 * t; },
                [seconds](double t) { return 0.12 * Rise(t, 0.05) * Rise(seconds - t, 0.3); },
                seconds),
          0, 1.0f);
    return Finish(b, 0.002, 0.05);
}

Buffer Stuck() {
    Rng rng(31);
    // A dull thunk...
    Buffer b = Modes({{205, 0.045, 1.0}, {470, 0.02, 0.45}, {120, 0.05, 0.4}}, 0.22, 0.0012);
    MixAt(b, Tick(rng, 700, 1.0, 0.004, 0.03), 0, 0.3f);
    // ...and a short, muffled buzz: "that won't go".
    const double seconds = 0.2;
    // Weights of harmonics 1 to 11; the zeros leave out the even ones, which makes the buzz
    // hollow, like a square wave.
    const std::vector<double> odd = {1.0, 0.0, 0.4, 0.0, 0.25, 0.0, 0.16, 0.0, 0.12, 0.0, 0.09};
    const auto level = [seconds](double t) { return Rise(t, 0.008) * Rise(seconds - t, 0.07); };
    Buffer buzz = Sweep([](double) { return 140.0; }, level, seconds, odd);
    // 7 Hz above the first tone, so the two beat against each other and the buzz turns rough.
    MixAt(buzz, Sweep([](double) { return 147.0; }, level, seconds, odd), 0, 0.7f);
    LowPass(buzz, 1400);
    MixAt(b, buzz, 0.012, 0.5f);
    return Finish(b, 0.001, 0.03);
}

Buffer TimeItem() {
    // A bright little chime rising through E major.
    Buffer b;
    const double notes[] = {88, 95, 100}; // E6, B6, E7
    for (int i = 0; i < 3; ++i)
        MixAt(b, Bell(MidiHz(notes[i]), 1.0 - 0.15 * i, 0.9), 0.065 * i, 0.5f);
    // Lengthens the buffer by half a second for the room to ring; Finish then trims what falls
    // silent, so it must come last.
    AddReverb(b, 0.5, 0.4, 0.25f, 0.5);
    LowPass(b, 11000);
    return Finish(b, 0.001, 0.1);
}

Buffer Turbine() {
    Rng rng(32);
    // Blades spinning up: an airy whirr pulsing with the blades, over a rising hum.
    const double seconds = 0.85;
    Buffer b(Samples(seconds), 0.0f);
    Biquad band = Biquad::BandPass(900, 0.9);
    double bladePhase = 0, humPhase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = Seconds(i);
        // Nears 1 with a time constant of 0.22 s: about 0.63 at 0.22 s and 0.98 at the end. Blade
        // rate, hum pitch, filter centre and hum level all follow it, so they rise together.
        const double spin = 1.0 - std::exp(-t / 0.22);
        const double env = Rise(t, 0.05) * Rise(seconds - t, 0.3);
        // The phases are summed sample by sample because the rates change; the sine of rate times
        // time would bend the pitch. The blades go from 14 towards 44 pulses a second, the hum
        // from 150 towards 320 Hz.
        bladePhase += 2 * kPi * (14 + 30 * spin) / kRate;
        humPhase += 2 * kPi * (150 + 170 * spin) / kRate;
        band.SetBandPass(700 + 900 * spin, 0.9);
        const double pulse = 0.55 + 0.45 * std::sin(bladePhase);
        const double air = band.Process(static_cast<float>(rng.Signed())) * pulse;
        const double hum = std::sin(humPhase) + 0.3 * std::sin(2 * humPhase);
        b[i] = static_cast<float>(env * (0.9 * air + 0.22 * hum * spin));
    }
    LowPass(b, 6000);
    return Finish(b, 0.002, 0.04);
}

// A small bunch of keys clinking, then the lock clacks open.
Buffer LockAndKey() {
    Rng rng(33);
    Buffer b;
    const double times[] = {0.0, 0.045, 0.1, 0.14, 0.205, 0.25};
    for (double at : times) {
        // One factor for all four partials keeps their ratios, so each clink is a key of another
        // size: the lowest partial lies between 2835 and 3528 Hz.
        const double k = rng.Range(0.9, 1.12);
        const double level = rng.Range(0.5, 1.0);
        MixAt(b,
              Modes({{3150 * k, 0.07, 1.0},
                     {4420 * k, 0.05, 0.6},
                     {5870 * k, 0.035, 0.4},
                     {7390 * k, 0.02, 0.25}},
                    0.25, 0.0005),
              at, static_cast<float>(0.28 * level));
    }
    // Built in its own buffer so that body and tick start together at 0.34 s under one gain, 90 ms
    // after the last key.
    Buffer clack = Modes({{920, 0.03, 1.0}, {2140, 0.018, 0.5}, {205, 0.05, 0.7}}, 0.2, 0.0008);
    MixAt(clack, Tick(rng, 2500, 1.0, 0.002, 0.02), 0, 0.3f);
    MixAt(b, clack, 0.34, 0.9f);
    AddReverb(b, 0.3, 0.5, 0.18f, 0.3);
    LowPass(b, 10000);
    return Finish(b, 0.0005, 0.05);
}

// A cardboard box popping open: a bubbly blip, rising.
Buffer BoxPop(int variant) {
    Rng rng(40 + static_cast<uint64_t>(variant));
    // Gives 475, 570 and 665 Hz for variants 1 to 3. The sweep climbs from there towards 2.3 times
    // the base: variant 1 is near 865 Hz after 25 ms and approaches 1092.
    const double base = 380 + 95 * variant;
    Buffer b = Sweep([base](double t) { return base * (1.0 + 1.3 * (1.0 - std::exp(-t / 0.025))); },
                     [](double t) { return Strike(t, 0.002, 0.035); }, 0.16, {1.0, 0.15});
    MixAt(b, Tick(rng, 2400 + 300 * variant, 1.2, 0.0015, 0.015), 0, 0.35f);
    return Finish(b, 0.0005, 0.02);
}

// A wooden cage splintering: a sharp crack, then crackling bits, under a low thud.
Buffer Break(int variant) {
    Rng rng(50 + static_cast<uint64_t>(variant));
    const double centre = variant == 1 ? 1700 : 1250;
    Buffer b = Kick(200, 100, 0.06, 0.25);
    // Done while the buffer holds only the thud, so the crack and the bits keep their full level.
    for (float& s : b)
        s *= 0.7f;
    MixAt(b, Tick(rng, centre * 1.4, 0.7, 0.008, 0.06), 0, 1.0f);
    double at = 0.01;
    for (int i = 0; i < 16; ++i) {
        const double k = i / 15.0;
        MixAt(b, Tick(rng, centre * rng.Range(0.6, 1.8), rng.Range(1.5, 4.0), 0.004, 0.03), at,
              static_cast<float>(rng.Range(0.3, 0.8) * (1.0 - 0.7 * k)));
        MixAt(b, WoodKnock(rng, centre * rng.Range(0.3, 0.55), 0.6, 0.5), at,
              static_cast<float>(0.25 * (1.0 - k)));
        // The gaps widen as the bits settle: 8 to 30 ms after the first one, about 19 to 72 ms
        // before the last.
        at += rng.Range(0.008, 0.03) * (1.0 + 1.5 * k);
    }
    LowPass(b, 8000);
    return Finish(b, 0.0005, 0.05);
}

// Sparkles of release: quick high bell grains climbing a pentatonic scale.
Buffer BreakSuccess(int variant) {
    Rng rng(60 + static_cast<uint64_t>(variant));
    // Both are major pentatonics, on C and on F, in which no two notes are a semitone apart, so
    // bells that ring into each other do not clash.
    const std::vector<double> scale = variant == 1
                                          ? std::vector<double>{84, 86, 88, 91, 93, 96, 98, 100}
                                          : std::vector<double>{89, 91, 93, 96, 98, 101, 103, 105};
    Buffer b;
    double at = 0.03;
    for (int i = 0; i < 12; ++i) {
        // The cast drops the fraction. Bell 0 takes step 0 or 1; bell 11 gives 7.7 to 9.7, which
        // the minimum holds at 7, the last step.
        const size_t step =
            std::min(scale.size() - 1, static_cast<size_t>(i * 0.7 + rng.Range(0, 2)));
        MixAt(b, Bell(MidiHz(scale[step]), rng.Range(0.5, 1.0), 0.45), at, 0.25f);
        at += rng.Range(0.03, 0.065);
    }
    AddReverb(b, 0.6, 0.35, 0.35f, 0.6);
    HighPass(b, 600);
    LowPass(b, 12000);
    return Finish(b, 0.002, 0.12);
}

// A rubber stamp pressed onto a card.
Buffer Stamp() {
    Rng rng(70);
    Buffer b = Kick(175, 85, 0.07, 0.3);
    for (float& s : b)
        s *= 0.6f;
    MixAt(b, Modes({{310, 0.03, 1.0}, {690, 0.015, 0.4}}, 0.15, 0.001), 0, 0.8f);
    Buffer slap(Samples(0.08), 0.0f);
    Biquad band = Biquad::BandPass(1100, 0.9);
    for (size_t i = 0; i < slap.size(); ++i)
        slap[i] = band.Process(static_cast<float>(rng.Signed() * Strike(Seconds(i), 0.001, 0.02)));
    MixAt(b, slap, 0, 1.0f);
    MixAt(b, WoodKnock(rng, 420, 0.3, 0.8), 0.002, 0.3f);
    return Finish(b, 0.0005, 0.03);
}

// A short major arpeggio in bells and marimba over a brass chord.
Buffer Fanfare(const std::vector<double>& run, const std::vector<double>& chord, double step,
               double hold, uint64_t seed) {
    Rng rng(seed);
    Buffer b;
    double at = 0;
    for (double note : run) {
        MixAt(b, Marimba(rng, MidiHz(note), 0.9, 0.6), at, 0.45f);
        MixAt(b, Bell(MidiHz(note + 12), 0.6, 0.5), at, 0.12f);
        // After the loop at is one step past the last note, which is where the chord falls: 0.21 s
        // for RewardClaim, 0.36 s for SubLevelWin.
        at += step;
    }
    for (double note : chord)
        MixAt(b, Brass(MidiHz(note), 0.8, hold), at, 0.16f);
    // The last note of chord is taken as its top, so chords are listed from low to high and must
    // not be empty. run may be empty, and the chord then comes at once.
    MixAt(b, Marimba(rng, MidiHz(chord.back() + 12), 1.0, 0.9), at, 0.45f);
    MixAt(b, Kick(130, 70, 0.12, 0.4), at, 0.35f);
    AddReverb(b, 0.6, 0.4, 0.3f, 0.8);
    LowPass(b, 11000);
    return Finish(b, 0.001, 0.15);
}

Buffer RewardClaim() {
    // Comes back already filtered and finished, as does the glitter laid over it, whose first bell
    // falls at 0.23 s, just after the chord. The second Finish tidies the end of the two together.
    Buffer b = Fanfare({72, 76, 79}, {60, 64, 67, 72}, 0.07, 0.55, 80);
    // The ticket glitter.
    MixAt(b, BreakSuccess(1), 0.2, 0.35f);
    return Finish(b, 0.001, 0.12);
}

Buffer SubLevelWin() {
    return Fanfare({67, 72, 76, 79}, {60, 64, 67, 72, 76}, 0.09, 0.8, 81);
}

// The level fanfare: a run up, a turn through the subdominant, a full held tonic.
Buffer LevelWin() {
    Rng rng(82);
    Buffer b;
    const double run[] = {67, 69, 71, 72, 74, 76, 79};
    for (int i = 0; i < 7; ++i) {
        MixAt(b, Marimba(rng, MidiHz(run[i]), 0.85, 0.5), 0.065 * i, 0.42f);
        MixAt(b, Bell(MidiHz(run[i] + 12), 0.5, 0.4), 0.065 * i, 0.08f);
    }
    struct Hit {
        double at, hold;
        std::vector<double> notes;
    };
    // F, G and C major, each with its bass an octave under the next note. The first two are held
    // until 20 ms before the following chord. The marimba doubles the top notes, so the tune
    // climbs C, D, E.
    const Hit hits[] = {{0.5, 0.32, {53, 65, 69, 72}},
                        {0.84, 0.32, {55, 67, 71, 74}},
                        {1.18, 1.45, {48, 60, 64, 67, 72, 76}}};
    for (const Hit& h : hits) {
        for (double note : h.notes)
            MixAt(b, Brass(MidiHz(note), 0.85, h.hold), h.at, 0.13f);
        MixAt(b, Marimba(rng, MidiHz(h.notes.back() + 12), 1.0, 0.8), h.at, 0.4f);
        MixAt(b, Kick(125, 65, 0.14, 0.45), h.at, 0.4f);
    }
    MixAt(b, BreakSuccess(1), 1.2, 0.45f);
    MixAt(b, Pad(MidiHz(72), 1.6, 0.2, 0.9, 0.6), 1.18, 0.35f);
    AddReverb(b, 0.7, 0.4, 0.32f, 1.0);
    LowPass(b, 11000);
    return Finish(b, 0.001, 0.2);
}

// The clock ran out: soft notes stepping down, the last one sagging.
Buffer TimeUp() {
    Buffer b;
    const double notes[] = {67, 64, 60, 55};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const double hold = last ? 0.6 : 0.2;
        const double hz = MidiHz(notes[i]);
        // Only the last note sags, by 5%: from 196 Hz to about 186. The earlier ones last 0.2 s
        // but start 0.19 s apart, so each closes just as the next begins.
        Buffer note =
            Sweep([hz, last](double t) { return hz * (last ? 1.0 - 0.05 * Rise(t, 0.5) : 1.0); },
                  [hold](double t) { return Strike(t, 0.01, 0.3) * Rise(hold - t, 0.06); }, hold,
                  {1.0, 0.0, 0.12, 0.0, 0.04});
        MixAt(b, note, 0.19 * i, 0.5f);
    }
    AddReverb(b, 0.5, 0.5, 0.2f, 0.5);
    return Finish(b, 0.001, 0.1);
}

// Two tones, twice: high, low, high, low.
Buffer Warning() {
    Buffer b;
    for (int i = 0; i < 4; ++i) {
        // 880 Hz on even turns, about 659 on odd ones. A tone fills 0.16 s of each 0.19, which
        // leaves a gap of 30 ms.
        const double hz = MidiHz(i % 2 == 0 ? 81 : 76);
        Buffer tone = Sweep([hz](double) { return hz; },
                            [](double t) { return Rise(t, 0.012) * Rise(0.16 - t, 0.04); }, 0.16,
                            {1.0, 0.0, 0.2, 0.0, 0.07});
        LowPass(tone, 3500);
        MixAt(b, tone, 0.19 * i, 0.5f);
    }
    AddReverb(b, 0.3, 0.5, 0.12f, 0.3);
    return Finish(b, 0.001, 0.06);
}

// A voice: a buzzing source with its pitch curve, shaped by two moving mouth resonances.
Buffer Voice(uint64_t seed, double seconds, const std::function<double(double)>& pitch,
             const std::function<double(double)>& level, const std::function<double(double)>& f1,
             const std::function<double(double)>& f2, double breath) {
    Rng rng(seed);
    std::vector<double> harmonics;
    // Falling as 1 / h, the weights of a sawtooth, which gives the resonances plenty of harmonics
    // to pick from.
    for (int h = 1; h <= 24; ++h)
        harmonics.push_back(1.0 / h);
    // Kept at full level here; level is applied after the filters, so their ringing is closed off
    // with the voice.
    Buffer source = Sweep(
        pitch, [](double) { return 1.0; }, seconds, harmonics);
    Buffer out(source.size(), 0.0f);
    Biquad a, c;
    for (size_t i = 0; i < source.size(); ++i) {
        const double t = Seconds(i);
        a.SetBandPass(f1(t), 5.0);
        c.SetBandPass(f2(t), 7.0);
        // Breath is added before the filters, so the noise takes on the same mouth shape as the
        // tone.
        const auto x = static_cast<float>(source[i] + breath * rng.Signed());
        out[i] = static_cast<float>((a.Process(x) + 0.6 * c.Process(x)) * level(t));
    }
    return out;
}

Buffer PetCat() {
    // The pitch arc is over after s / 1.15, about 0.54 s, and from there only the steady fall goes
    // on. The voice starts at 520 Hz, peaks near 686 and ends near 464.
    const double s = 0.62;
    // "mi-aow": the mouth opens, the pitch lifts and falls.
    Buffer b = Voice(
        90, s,
        [s](double t) { return 520 + 190 * std::sin(kPi * std::min(1.0, t / s * 1.15)) - 90 * t; },
        [s](double t) { return Rise(t, 0.05) * Rise(s - t, 0.18); },
        [s](double t) { return 650 + 450 * std::sin(kPi * t / s); },
        [s](double t) { return 1500 + 600 * std::sin(kPi * std::min(1.0, t / s * 1.3)); }, 0.05);
    LowPass(b, 6000);
    return Finish(b, 0.002, 0.04);
}

Buffer PetDog() {
    // "Woof-woof", the second a little lower.
    Buffer b;
    for (int i = 0; i < 2; ++i) {
        // The first bark starts at 1.25 times 240, which is 300 Hz, and drops to about 206 by its
        // end, fastest at the front. Its breath of 0.35 is the highest among the pets.
        const double s = 0.17, base = i == 0 ? 240.0 : 215.0;
        Buffer bark = Voice(
            91 + static_cast<uint64_t>(i), s,
            [base](double t) { return base * (1.0 + 0.25 * std::exp(-t / 0.03)) - 200 * t; },
            [s](double t) { return Rise(t, 0.008) * std::exp(-t / 0.09) * Rise(s - t, 0.04); },
            [](double t) { return 560 - 600 * t; }, [](double t) { return 1150 - 900 * t; }, 0.35);
        MixAt(b, bark, 0.27 * i, 1.0f);
    }
    LowPass(b, 4500);
    return Finish(b, 0.002, 0.04);
}

Buffer PetBird() {
    // Three quick tweets and a little trill.
    Buffer b;
    for (int i = 0; i < 3; ++i) {
        const double s = 0.075, lift = 1.0 + 0.04 * i;
        Buffer tweet = Sweep(
            [lift, s](double t) {
                const double k = t / s;
                // An arch on a falling line: 2900 Hz at the start, 4200 in the middle, 2500 at the
                // end, before lift and a 2% flutter at 60 Hz.
                return lift * (2900 + 1500 * std::sin(kPi * k) - 400 * k) *
                       (1.0 + 0.02 * std::sin(2 * kPi * 60 * t));
            },
            [s](double t) { return Rise(t, 0.008) * Rise(s - t, 0.02); }, s, {1.0, 0.08});
        MixAt(b, tweet, 0.1 * i, 0.6f);
    }
    const double s = 0.16;
    Buffer trill = Sweep([](double t) { return 3600 + 500 * std::sin(2 * kPi * 32 * t); },
                         [s](double t) { return Rise(t, 0.02) * Rise(s - t, 0.06); }, s, {1.0});
    MixAt(b, trill, 0.32, 0.4f);
    AddReverb(b, 0.3, 0.5, 0.12f, 0.25);
    return Finish(b, 0.001, 0.04);
}

Buffer PetBunny() {
    // Two soft, high squeaks through the nose, the second a little higher.
    Buffer b;
    for (int i = 0; i < 2; ++i) {
        const double s = 0.11, base = i == 0 ? 880.0 : 990.0;
        Buffer squeak = Voice(
            92 + static_cast<uint64_t>(i), s,
            [base, s](double t) { return base * (1.0 + 0.12 * std::sin(kPi * t / s)); },
            [s](double t) { return Rise(t, 0.012) * Rise(s - t, 0.04); },
            [](double) { return 1300.0; }, [](double t) { return 2600 + 1500 * t; }, 0.12);
        MixAt(b, squeak, 0.15 * i, 1.0f);
    }
    LowPass(b, 6500);
    return Finish(b, 0.002, 0.03);
}

Buffer PetFox() {
    // A cub's yip: a bright yelp sliding up, then a shorter one falling away.
    Buffer b;
    for (int i = 0; i < 2; ++i) {
        const double s = i == 0 ? 0.16 : 0.12;
        // The glide is done after 70% of the yip: the first reaches 880 Hz at 112 ms, the second
        // is down at 560 Hz after 84 ms.
        const double from = i == 0 ? 620.0 : 760.0, to = i == 0 ? 880.0 : 560.0;
        Buffer yip = Voice(
            94 + static_cast<uint64_t>(i), s,
            [from, to, s](double t) { return from + (to - from) * Rise(t, s * 0.7); },
            [s](double t) { return Rise(t, 0.01) * std::exp(-t / 0.12) * Rise(s - t, 0.03); },
            [s](double t) { return 900 + 500 * std::sin(kPi * t / s); },
            [](double) { return 2200.0; }, 0.2);
        MixAt(b, yip, 0.2 * i, i == 0 ? 1.0f : 0.8f);
    }
    LowPass(b, 6000);
    return Finish(b, 0.002, 0.04);
}

Buffer PetPanda() {
    // A low, round bleat with a little wobble, like a sleepy cub's "mhaa".
    const double s = 0.5;
    Buffer b = Voice(
        96, s,
        [s](double t) {
            // Two movements added: an arch from 300 up to 360 Hz and back, over by 0.42 s, and a
            // wobble of 12 Hz either way, seven times a second.
            return 300 + 60 * std::sin(kPi * std::min(1.0, t / s * 1.2)) +
                   12 * std::sin(2 * kPi * 7 * t);
        },
        [s](double t) { return Rise(t, 0.06) * Rise(s - t, 0.16); },
        [s](double t) { return 500 + 350 * Rise(t, s * 0.4); }, [](double) { return 1100.0; },
        0.08);
    LowPass(b, 4000);
    return Finish(b, 0.003, 0.05);
}

Buffer PetChick() {
    // "Peep-peep": two bright chirps that rise and drop.
    Buffer b;
    for (int i = 0; i < 2; ++i) {
        const double s = 0.09;
        Buffer peep = Sweep(
            [s](double t) {
                const double k = t / s;
                // Ends lower than it starts: 3300 Hz at first, 3850 in the middle, 2600 at the
                // end.
                return 3300 + 900 * std::sin(kPi * k) - 700 * k;
            },
            [s](double t) { return Rise(t, 0.006) * Rise(s - t, 0.025); }, s, {1.0, 0.15, 0.04});
        MixAt(b, peep, 0.14 * i, i == 0 ? 0.6f : 0.55f);
    }
    AddReverb(b, 0.25, 0.5, 0.1f, 0.2);
    return Finish(b, 0.001, 0.03);
}

Buffer PetHamster() {
    // Three tiny quick squeaks, rising.
    Buffer b;
    for (int i = 0; i < 3; ++i) {
        // 1500, 1620 and 1740 Hz, each climbing 15% within its 55 ms; the next starts 20 ms after
        // it ends.
        const double s = 0.055, base = 1500 + 120 * i;
        Buffer squeak = Voice(
            97 + static_cast<uint64_t>(i), s,
            [base, s](double t) { return base * (1.0 + 0.15 * Rise(t, s)); },
            [s](double t) { return Rise(t, 0.006) * Rise(s - t, 0.02); },
            [](double) { return 2000.0; }, [](double) { return 3800.0; }, 0.1);
        MixAt(b, squeak, 0.075 * i, 1.0f);
    }
    LowPass(b, 8000);
    return Finish(b, 0.001, 0.03);
}

// A small soft body landing on grass: a low, short thump with a brush of noise.
Buffer PetLand() {
    Rng rng(98);
    Buffer b = Kick(150, 70, 0.06, 0.2);
    MixAt(b, Tick(rng, 700, 0.8, 0.02, 0.06), 0, 0.25f);
    LowPass(b, 2500);
    return Finish(b, 0.001, 0.03);
}

} // namespace

// Pairs names with functions: nothing is synthesised here, only when a recipe's function is
// called. The functions keep no state between calls, so they can run in any order and one at a
// time.
std::vector<SoundRecipe> EffectSounds() {
    std::vector<SoundRecipe> all = {
        {"button", Button, -24},
        {"select_bolt", SelectBolt, -19},
        {"place_bolt", PlaceBolt, -17},
        {"unscrew", Unscrew, -18},
        {"piece-drop", PieceDrop, -20},
        {"stuck", Stuck, -17},
        {"time_item", TimeItem, -16},
        {"turbine", Turbine, -18},
        {"lock-and-key", LockAndKey, -17},
        {"stamp", Stamp, -15},
        {"reward-claim", RewardClaim, -14},
        {"sub-level-win", SubLevelWin, -14},
        {"level-win", LevelWin, -13},
        {"timeup", TimeUp, -15},
        {"warning", Warning, -16},
        {"pet-cat", PetCat, -16},
        {"pet-dog", PetDog, -16},
        {"pet-bird", PetBird, -17},
        {"pet-bunny", PetBunny, -17},
        {"pet-fox", PetFox, -16},
        {"pet-panda", PetPanda, -16},
        {"pet-chick", PetChick, -17},
        {"pet-hamster", PetHamster, -18},
        {"pet-land", PetLand, -20},
    };
    // i is captured by value because the lambda runs after the loop has ended. Numbers start at 1,
    // as the functions expect; a fifth plank would need a fifth entry in each of PieceTouch's
    // tables.
    for (int i = 1; i <= 4; ++i)
        all.push_back({"piece-touch" + std::to_string(i), [i] { return PieceTouch(i); }, -21});
    for (int i = 1; i <= 3; ++i)
        all.push_back({"box-pop" + std::to_string(i), [i] { return BoxPop(i); }, -17});
    for (int i = 1; i <= 2; ++i) {
        all.push_back({"break_" + std::to_string(i), [i] { return Break(i); }, -16});
        all.push_back({"break_success_" + std::to_string(i), [i] { return BreakSuccess(i); }, -19});
    }
    return all;
}

} // namespace soundgen
