// The two music loops: eight bars each, every note and echo wrapped round the loop point so the
// end runs into the start without a seam.

#include "Instruments.h"
#include "Sounds.h"

#include <cmath>
#include <utility>

namespace soundgen {

namespace {

// An entry with three numbers takes velocity 0.8; the melodies mark softer notes with 0.6. Callers
// add some time to ring to length, so notes may overlap.
struct Note {
    double beat;   // from the start of the bar
    double length; // beats
    double midi;
    double velocity = 0.8;
};

// A loop of whole 4/4 bars, with instruments on their own tracks so each can be treated alone.
class Loop {
public:
    // The beat is made a whole number of samples first, and both the track length and
    // beatSeconds() come from it. Eight bars are therefore exactly 32 equal beats, with no
    // fraction left over to drift at the loop point.
    Loop(double bpm, int bars) : beat_(Samples(60.0 / bpm)), bars_(bars) {}
    size_t beatSamples() const { return beat_; }
    double beatSeconds() const { return Seconds(beat_); }
    int bars() const { return bars_; }
    Buffer Track() const { return Buffer(beat_ * 4 * static_cast<size_t>(bars_), 0.0f); }
    // Puts `sound` at `beat` of bar `bar` (both from 0) of `track`.
    void Place(Buffer& track, const Buffer& sound, int bar, double beat, float gain) const {
        // Bar 7, beat 3.5 is 31.5 beats in, rounded to the nearest sample. In an eight-bar loop
        // only half a beat is left there, so a longer sound relies on MixLooped to carry its tail
        // to the start.
        const double at = (bar * 4 + beat) * static_cast<double>(beat_);
        MixLooped(track, sound, static_cast<size_t>(std::llround(at)), gain);
    }

private:
    size_t beat_;
    int bars_;
};

void Add(Buffer& mix, const Buffer& track, float gain) {
    for (size_t i = 0; i < mix.size(); ++i)
        mix[i] += track[i] * gain;
}

// The finishing touch on a loop: rumble out, a little air in. Run over the loop twice so the
// filters are settled at the loop point.
void Master(Buffer& mix) {
    Biquad rumble = Biquad::HighPass(45);
    Biquad air = Biquad::HighPass(2500);
    Buffer out(mix.size());
    // Both filters keep their state from the first pass to the second, which overwrites out with
    // the settled result. mix must stay unchanged until the end: working in place would make the
    // second pass filter the sound twice.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < mix.size(); ++i) {
            const float x = rumble.Process(mix[i]);
            out[i] = x + 0.35f * air.Process(x);
        }
    }
    mix = std::move(out);
}

// ---- the menu: F major, unhurried ------------------------------------------------------------

Buffer Menu() {
    // A fixed number here gives the same noise on each run, which the byte-for-byte check in main
    // depends on. Adding, removing or reordering calls that use rng changes the notes that follow.
    Rng rng(100);
    const Loop loop(112, 8);
    const double b = loop.beatSeconds();
    // One row per bar, indexed without a bounds check, so chords, roots and melody each need
    // loop.bars() entries. The voicings stay between 52 and 65 while the root moves in the bass:
    // 53 57 60 64 over 41 is F major seventh, 53 57 60 62 over 38 is D minor seventh.
    const std::vector<std::vector<double>> chords = {
        {53, 57, 60, 64}, {53, 57, 60, 62}, {53, 57, 58, 62}, {52, 55, 60, 64},
        {53, 57, 60, 64}, {52, 57, 60, 64}, {53, 57, 58, 62}, {52, 55, 60, 65}};
    const double roots[] = {41, 38, 46, 48, 41, 45, 46, 48};
    const std::vector<std::vector<Note>> melody = {
        {{0, 1, 69}, {1, 1, 72}, {2, 1.5, 76}, {3.5, 0.5, 74, 0.6}},
        {{0, 1, 72}, {1, 0.5, 74, 0.6}, {1.5, 0.5, 72, 0.6}, {2, 2, 69}},
        {{0, 1, 74}, {1, 1, 77}, {2, 1.5, 81}, {3.5, 0.5, 79, 0.6}},
        {{0, 1, 77}, {1, 1, 76}, {2, 1, 72}, {3, 1, 67, 0.6}},
        {{0, 1, 69}, {1, 1, 72}, {2, 1.5, 77}, {3.5, 0.5, 76, 0.6}},
        {{0, 1, 76}, {1, 0.5, 74, 0.6}, {1.5, 0.5, 72, 0.6}, {2, 1, 76}, {3, 1, 79}},
        {{0, 1.5, 77}, {1.5, 0.5, 74, 0.6}, {2, 1, 70}, {3, 1, 74}},
        {{0, 1, 67}, {1, 1, 70}, {2, 2, 72}}};

    Buffer pad = loop.Track(), lead = loop.Track(), arp = loop.Track(), bass = loop.Track(),
           drums = loop.Track();
    for (int bar = 0; bar < loop.bars(); ++bar) {
        // Each chord lasts 4.6 beats and starts its release at 3.4, so it fades across the next
        // bar's attack.
        for (double n : chords[static_cast<size_t>(bar)])
            loop.Place(pad, Pad(MidiHz(n), 4.6 * b, 0.5 * b, 1.2 * b, 0.5), bar, 0, 0.3f);
        for (const Note& n : melody[static_cast<size_t>(bar)])
            loop.Place(lead, Marimba(rng, MidiHz(n.midi), n.velocity, n.length * b + 0.8), bar,
                       n.beat, 0.55f);
        // A quiet harp-like ripple of the chord, two octaves above the pad.
        const auto& c = chords[static_cast<size_t>(bar)];
        const int order[] = {0, 1, 2, 3, 2, 1, 3, 2};
        for (int i = 0; i < 8; ++i)
            loop.Place(arp,
                       Pluck(rng, MidiHz(c[static_cast<size_t>(order[i])] + 12),
                             i % 2 == 0 ? 0.7 : 0.5, 1.2, 0.35),
                       bar, 0.5 * i, 0.22f);
        const double r = roots[bar];
        loop.Place(bass, Bass(MidiHz(r), 0.9, 1.9 * b), bar, 0, 0.4f);
        loop.Place(bass, Bass(MidiHz(r + 7), 0.6, 1.4 * b), bar, 2, 0.4f);
        loop.Place(bass, Bass(MidiHz(r + 12), 0.5, 0.45 * b), bar, 3.5, 0.4f);
        loop.Place(drums, Kick(100, 58, 0.12, 0.35), bar, 0, 0.35f);
        loop.Place(drums, WoodKnock(rng, 820, 0.4, 0.7), bar, 3, 0.16f);
        for (int i = 0; i < 4; ++i)
            loop.Place(drums, Shaker(rng, 0.55, 0.09), bar, i + 0.5, 0.2f);
    }
    // Only the melody gets the echo, so it has to be added before lead goes into the mix; the
    // reverb below then covers all the tracks.
    AddLoopedEcho(lead, 0.75 * b, 0.35f, 0.35f, 3000);
    Buffer mix = loop.Track();
    // These gains multiply the ones given to Place: arp ends at 0.22 * 3.6, about 0.79, and pad at
    // 0.15. The overall level is set later by Normalise in main.
    Add(mix, pad, 0.5f);
    Add(mix, lead, 1.0f);
    Add(mix, arp, 3.6f);
    Add(mix, bass, 1.0f);
    Add(mix, drums, 1.25f);
    AddLoopedReverb(mix, 0.75, 0.45, 0.3f);
    Master(mix);
    return mix;
}

// ---- in play: C major, a little more driven ----------------------------------------------------

Buffer InGame() {
    Rng rng(200);
    const Loop loop(120, 8);
    const double b = loop.beatSeconds();
    // Bars 4 to 7 of this table repeat bars 0 to 3 except for the top notes of the last two. The
    // final 65 over root 43 makes a G seventh, which leads back to the C chord of bar 0.
    const std::vector<std::vector<double>> chords = {
        {52, 55, 60, 64}, {52, 57, 60, 64}, {53, 57, 60, 65}, {55, 59, 62, 67},
        {52, 55, 60, 64}, {52, 57, 60, 64}, {53, 57, 60, 62}, {55, 59, 62, 65}};
    const double roots[] = {48, 45, 41, 43, 48, 45, 38, 43};
    const std::vector<std::vector<Note>> melody = {
        {{0, 0.5, 76},
         {0.5, 0.5, 79},
         {1.5, 0.5, 76, 0.6},
         {2, 0.5, 74},
         {2.5, 1, 72},
         {3.5, 0.5, 67, 0.6}},
        {{0, 0.5, 69}, {0.5, 0.5, 72}, {1, 1, 76}, {2, 0.5, 74}, {2.5, 0.5, 72, 0.6}, {3, 1, 69}},
        {{0, 0.5, 65, 0.6},
         {0.5, 0.5, 69},
         {1, 0.5, 72},
         {1.5, 1, 77},
         {2.5, 0.5, 76, 0.6},
         {3, 1, 74}},
        {{0, 0.5, 74}, {0.5, 0.5, 71, 0.6}, {1, 1, 67}, {2, 0.5, 71}, {2.5, 0.5, 74}, {3, 1, 79}},
        {{0, 0.5, 76}, {0.5, 0.5, 79}, {1, 1, 84}, {2, 0.5, 83, 0.6}, {2.5, 0.5, 79}, {3, 1, 76}},
        {{0, 1, 81}, {1, 0.5, 79, 0.6}, {1.5, 0.5, 76}, {2, 1, 72}, {3, 1, 76}},
        {{0, 0.5, 77}, {0.5, 0.5, 76, 0.6}, {1, 1, 74}, {2, 0.5, 69}, {2.5, 0.5, 72}, {3, 1, 74}},
        {{0, 0.5, 71},
         {0.5, 0.5, 74},
         {1, 1.5, 79},
         {2.5, 0.5, 77, 0.6},
         {3, 0.5, 74},
         {3.5, 0.5, 71, 0.6}}};

    Buffer pad = loop.Track(), lead = loop.Track(), arp = loop.Track(), bass = loop.Track(),
           drums = loop.Track();
    for (int bar = 0; bar < loop.bars(); ++bar) {
        const auto& c = chords[static_cast<size_t>(bar)];
        for (double n : c)
            loop.Place(pad, Pad(MidiHz(n), 4.4 * b, 0.3 * b, 1.0 * b, 0.45), bar, 0, 0.22f);
        for (const Note& n : melody[static_cast<size_t>(bar)])
            loop.Place(lead, Pluck(rng, MidiHz(n.midi), n.velocity, n.length * b + 0.6, 0.75), bar,
                       n.beat, 0.5f);
        // Marimba eighths running through the chord.
        const int order[] = {0, 2, 1, 3, 2, 1, 3, 2};
        for (int i = 0; i < 8; ++i)
            loop.Place(arp,
                       Marimba(rng, MidiHz(c[static_cast<size_t>(order[i])] + 12),
                               i % 2 == 0 ? 0.75 : 0.5, 0.6),
                       bar, 0.5 * i, 0.38f);
        const double r = roots[bar];
        // The 0.05 s added to each length below is 0.1 beat at this tempo and leaves room for
        // Bass's 0.04 s release.
        const Note line[] = {{0, 0.45, r, 0.9},     {0.75, 0.2, r, 0.5}, {1.5, 0.4, r + 7, 0.7},
                             {2, 0.45, r, 0.85},    {2.75, 0.2, r, 0.5}, {3, 0.4, r + 12, 0.7},
                             {3.5, 0.4, r + 7, 0.6}};
        for (const Note& n : line)
            loop.Place(bass, Bass(MidiHz(n.midi), n.velocity, n.length * b + 0.05), bar, n.beat,
                       0.4f);
        loop.Place(drums, Kick(115, 58, 0.1, 0.3), bar, 0, 0.42f);
        loop.Place(drums, Kick(115, 58, 0.1, 0.3), bar, 2, 0.38f);
        // Bars 3 and 7 get an extra kick half a beat before the next bar, the last one leading
        // into the loop's start.
        if (bar % 4 == 3) loop.Place(drums, Kick(115, 58, 0.08, 0.25), bar, 3.5, 0.28f);
        for (double beat : {1.0, 3.0}) {
            Buffer snap = WoodKnock(rng, 760, 0.7, 0.8);
            MixAt(snap, Shaker(rng, 0.9, 0.12), 0, 0.6f);
            loop.Place(drums, snap, bar, beat, 0.28f);
        }
        const double accent[] = {0.6, 0.25, 0.45, 0.25};
        for (int i = 0; i < 16; ++i)
            loop.Place(drums, Shaker(rng, accent[i % 4], 0.07), bar, 0.25 * i, 0.22f);
    }
    AddLoopedEcho(lead, 0.75 * b, 0.25f, 0.25f, 3500);
    Buffer mix = loop.Track();
    Add(mix, pad, 0.57f);
    Add(mix, lead, 4.6f);
    Add(mix, arp, 0.7f);
    Add(mix, bass, 0.9f);
    Add(mix, drums, 1.6f);
    AddLoopedReverb(mix, 0.6, 0.5, 0.22f);
    Master(mix);
    return mix;
}

} // namespace

// Menu and InGame are stored here, not run; main renders each through make(). The true flag has
// main compare the seam with the steps inside the loop.
std::vector<SoundRecipe> MusicSounds() {
    // Music sits under the effects.
    return {{"bgm-menu", Menu, -19, true}, {"bgm-ingame", InGame, -19, true}};
}

} // namespace soundgen
