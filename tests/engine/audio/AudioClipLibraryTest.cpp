// The clip library: every sound the game asks for is shipped, every shipped file reads back
// clean, and damaged files are skipped by name.

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The build has to define BOLTWOOD_SOURCE_DIR as a string literal, because it is joined to the
// next one by adjacency.
const std::string kSounds = BOLTWOOD_SOURCE_DIR "/assets/sounds";

// Every id the game plays: the sound table, its numbered variants, the pets and the music.
const char* const kGameSounds[] = {
    "bgm-ingame",   "bgm-menu",        "level-win",       "sub-level-win", "timeup",
    "button",       "lock-and-key",    "stuck",           "unscrew",       "place_bolt",
    "select_bolt",  "reward-claim",    "warning",         "piece-drop",    "time_item",
    "turbine",      "stamp",           "piece-touch1",    "piece-touch2",  "piece-touch3",
    "piece-touch4", "box-pop1",        "box-pop2",        "box-pop3",      "break_1",
    "break_2",      "break_success_1", "break_success_2", "pet-cat",       "pet-dog",
    "pet-bird",     "pet-bunny",       "pet-fox",         "pet-panda",     "pet-chick",
    "pet-hamster",  "pet-land",
};

// Sizes the string from the file system and fills it in one read. Binary mode keeps the bytes
// untranslated, so the count matches; file_size throws when the file is missing.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string bytes(fs::file_size(p), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

TEST(AudioClipLibraryTest, HoldsEverySoundTheGamePlays) {
    const ClipLibrary library(kSounds);
    for (const char* id : kGameSounds) {
        // A missing id gives null, and the checks after the assertion dereference the clip, so the
        // test has to stop there.
        AudioClipRef clip = library.Get(id);
        ASSERT_NE(clip, nullptr) << id;
        EXPECT_EQ(clip->name(), id);
        EXPECT_GT(clip->length(), 0.04f) << id;
    }
    // Both ids are also in kGameSounds, so the loop above has already shown that they are not
    // null.
    for (const char* music : {"bgm-menu", "bgm-ingame"})
        EXPECT_GE(library.Get(music)->length(), 15.0f) << music;
    // Names match exactly: a prefix or another case is not a clip.
    EXPECT_EQ(library.Get("piece-touch"), nullptr);
    EXPECT_EQ(library.Get("Place_Bolt"), nullptr);
    // The shared default library has to find the clip too, not just the one built here on kSounds.
    EXPECT_NE(ClipLibrary::Default().Get("place_bolt"), nullptr);
}

// Decodes the .wav files of the folder itself rather than a list of ids, so a sound added later is
// covered without touching the test.
TEST(AudioClipLibraryTest, EveryShippedSoundDecodesWithHeadroomAndSilentEnds) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(kSounds)) {
        if (entry.path().extension() != ".wav") continue;
        ++files;
        const std::string name = entry.path().stem().string();
        std::string error;
        std::optional<WavData> wav = DecodeWav(ReadFile(entry.path()), &error);
        ASSERT_TRUE(wav) << name << ": " << error;
        EXPECT_EQ(wav->rate, 44100) << name;
        ASSERT_FALSE(wav->samples.empty()) << name;
        int peak = 0;
        // Widening to int first lets the lowest sample, -32768, have the magnitude 32768, which a
        // 16-bit value cannot hold.
        for (int16_t s : wav->samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        // On the 16-bit scale 0.9 allows a peak of 29491 at most.
        EXPECT_LE(peak / 32768.0, 0.9) << name;
        const double first = std::abs(wav->samples.front()) / 32768.0;
        const double last = std::abs(wav->samples.back()) / 32768.0;
        if (name.rfind("bgm-", 0) == 0) {
            // A loop runs from its last sample into its first without a jump.
            EXPECT_LT(std::abs(wav->samples.back() - wav->samples.front()) / 32768.0, 0.01) << name;
        } else {
            // Below 0.001 of full scale means at most 32 in sample units, so a one-shot starts and
            // ends next to silence instead of with a click.
            EXPECT_LT(first, 0.001) << name;
            EXPECT_LT(last, 0.001) << name;
        }
    }
    // Without this a folder holding no .wav file would pass, the loop having checked nothing.
    EXPECT_GT(files, 0);
}

TEST(AudioClipLibraryTest, DamagedFileIsSkippedWithAnErrorNamingIt) {
    // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/boltwood-sounds-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    // Each stream is a temporary that closes at the end of its statement, so the contents are
    // written out before the library reads the folder.
    std::ofstream(dir / "good.wav", std::ios::binary) << EncodeWav({0, 1000, -1000, 0}, 1, 22050);
    std::ofstream(dir / "bad.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEjunk";
    std::ofstream(dir / "notes.txt") << "not a sound";

    // Has to exist before the library is built in order to catch what is logged during
    // construction.
    ScopedLogCapture log;
    const ClipLibrary library(dir.string());
    // An exact list: neither the damaged file nor the text file may leave a name behind.
    EXPECT_EQ(library.names(), std::vector<std::string>{"good"});
    // Four mono samples at 22050 Hz last about 0.18 ms.
    EXPECT_NEAR(library.Get("good")->length(), 4.0 / 22050, 1e-9);
    EXPECT_TRUE(log->Contains("[ClipLibrary] Cannot read sound " + (dir / "bad.wav").string()));
    fs::remove_all(dir);
}

} // namespace
