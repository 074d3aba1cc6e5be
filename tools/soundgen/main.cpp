// Synthesises every sound of the game and writes them as WAV files, or checks that the files
// on disk are exactly what it makes. Prints each sound's length, levels and, for the music,
// how smoothly its end runs into its start.
//
//   soundgen                     writes assets/sounds/*.wav of the source tree
//   soundgen --out DIR           writes them to DIR
//   soundgen --check DIR         fails unless every file in DIR matches, byte for byte

#include "Sounds.h"
#include "WavFile.h"

#include "engine/audio/Wav.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Sounds are finished to a peak of at most -1 dBFS; the check allows a hair above that.
constexpr float kFinishPeak = 0.89f;
constexpr double kMaxPeak = 0.9;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

int Usage() {
    std::fprintf(stderr, "usage: soundgen [--out DIR | --check DIR]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string dir = BOLTWOOD_SOURCE_DIR "/assets/sounds";
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--out" || arg == "--check") && i + 1 < argc) {
            check = arg == "--check";
            dir = argv[++i];
        } else {
            return Usage();
        }
    }

    std::vector<soundgen::SoundRecipe> all = soundgen::EffectSounds();
    for (auto& music : soundgen::MusicSounds())
        all.push_back(std::move(music));

    int failures = 0;
    std::printf("%-16s %7s %8s %8s %8s %8s  %s\n", "sound", "seconds", "peak dB", "RMS dB",
                "loud dB", "KB", "ends / loop seam");
    for (const soundgen::SoundRecipe& recipe : all) {
        soundgen::Buffer b = recipe.make();
        soundgen::Normalise(b, recipe.loudness, kFinishPeak);
        const double loudness = soundgen::Loudness(b);
        const std::vector<int16_t> samples = soundgen::Quantise(b);
        const soundgen::Report r = soundgen::Analyse(samples, soundgen::kRate);
        const std::string bytes = engine::EncodeWav(samples, 1, soundgen::kRate);
        const std::string path = dir + "/" + recipe.name + ".wav";

        char ends[128];
        if (recipe.loop)
            std::snprintf(ends, sizeof ends, "seam step %.4f (median step %.4f, 99.9%% %.4f)",
                          r.seamStep, r.typicalStep, r.largeStep);
        else
            std::snprintf(ends, sizeof ends, "first %.5f last %.5f", r.firstSample, r.lastSample);
        std::printf("%-16s %7.3f %8.2f %8.2f %8.2f %8.1f  %s\n", recipe.name.c_str(), r.seconds,
                    r.peakDb, r.rmsDb, loudness, static_cast<double>(bytes.size()) / 1024.0, ends);

        if (r.peak > kMaxPeak) {
            std::fprintf(stderr, "%s: peak %.3f is above %.2f\n", recipe.name.c_str(), r.peak,
                         kMaxPeak);
            ++failures;
        }
        // A loop's seam may jump no more than the largest steps inside it.
        if (recipe.loop && r.seamStep > r.largeStep) {
            std::fprintf(stderr, "%s: the loop seam jumps %.4f\n", recipe.name.c_str(), r.seamStep);
            ++failures;
        }
        if (check) {
            if (ReadFile(path) != bytes) {
                std::fprintf(stderr, "%s differs from what soundgen makes\n", path.c_str());
                ++failures;
            }
        } else if (!WriteFile(path, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
