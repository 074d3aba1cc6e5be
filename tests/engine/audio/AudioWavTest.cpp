// Reading WAV files: the sample formats designers may drop in, and damaged files that must
// neither crash nor read past their end.

#include "engine/audio/Wav.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A WAV file with a format chunk of the given fields and `data` as the sample bytes.
std::string File(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                 const std::string& data, uint32_t dataSize = 0xFFFFFFFF) {
    // Low byte first, as RIFF stores its numbers, whatever the byte order of the machine.
    auto u16 = [](uint16_t v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    };
    auto u32 = [&](uint32_t v) {
        return u16(static_cast<uint16_t>(v & 0xFFFF)) + u16(static_cast<uint16_t>(v >> 16));
    };
    // Bytes in one frame: two channels of 16 bits take 4.
    const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    std::string fmt =
        u16(format) + u16(channels) + u32(rate) + u32(rate * block) + u16(block) + u16(bits);
    // An unrelated LIST chunk sits between the format and the data. Its size of 3 is odd, so a
    // padding byte follows that the size leaves out; a reader has to skip both to find the data.
    // Left at its default, `dataSize` means the true size, and another value lets a test make the
    // header disagree with the bytes.
    std::string body =
        "WAVEfmt " + u32(16) + fmt + "LIST" + u32(3) + "abc" + std::string(1, '\0') + "data" +
        u32(dataSize == 0xFFFFFFFF ? static_cast<uint32_t>(data.size()) : dataSize) + data;
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

TEST(AudioWavTest, SampleFormatsReadAsSixteenBit) {
    struct Case {
        const char* what;
        uint16_t format, bits;
        std::string bytes; // one sample at about half scale, one at negative full scale
        std::vector<int16_t> expected;
    };
    // The integer formats reach -32768, while float -1 is expected as -32767, which fits a scale
    // of 32767: 0.5 then gives 16383.5, rounded to 16384. 8-bit samples are unsigned around 128,
    // so 0xC0 is (192 - 128) * 256 = 16384. The 24-bit sample carries a low byte of 0xFF that must
    // be dropped without changing the result.
    const Case cases[] = {
        {"8-bit", 1, 8, std::string("\xC0\x00", 2), {16384, -32768}},
        {"16-bit", 1, 16, std::string("\x00\x40\x00\x80", 4), {16384, -32768}},
        {"24-bit", 1, 24, std::string("\xFF\x00\x40\x00\x00\x80", 6), {16384, -32768}},
        {"32-bit", 1, 32, std::string("\x00\x00\x00\x40\x00\x00\x00\x80", 8), {16384, -32768}},
        {"float", 3, 32, std::string("\x00\x00\x00\x3F\x00\x00\x80\xBF", 8), {16384, -32767}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto wav = DecodeWav(File(c.format, 1, 22050, c.bits, c.bytes), &error);
        ASSERT_TRUE(wav) << c.what << ": " << error;
        EXPECT_EQ(wav->rate, 22050) << c.what;
        EXPECT_EQ(wav->samples, c.expected) << c.what;
    }
}

TEST(AudioWavTest, WrittenFileReadsBack) {
    // Three stereo frames that include both 16-bit limits, which have to survive without clipping
    // or scaling.
    const std::vector<int16_t> stereo = {1, -1, 32767, -32768, 0, 5};
    auto wav = DecodeWav(EncodeWav(stereo, 2, 48000));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->channels, 2);
    EXPECT_EQ(wav->rate, 48000);
    EXPECT_EQ(wav->samples, stereo);
}

TEST(AudioWavTest, TruncatedDataKeepsTheWholeFramesThatArrived) {
    // Two stereo frames and half of a third; the header claims far more.
    const std::string data("\x01\x00\x02\x00\x03\x00\x04\x00\x05\x00", 10);
    // The header claims 2^30 bytes where 10 exist. A frame takes 4, so two whole frames are kept
    // and the last 2 bytes, the value 5, are dropped.
    auto wav = DecodeWav(File(1, 2, 44100, 16, data, 1u << 30));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->samples, (std::vector<int16_t>{1, 2, 3, 4}));
}

TEST(AudioWavTest, DamagedOrUnsupportedFilesAreRefusedWithAReason) {
    // The format chunk of this file ends at byte 36: 12 for the RIFF header, 8 for the chunk's own
    // header and 16 for its fields. Cutting at 30 therefore lands inside the fields, and cutting
    // at 36 leaves them whole with nothing after.
    const std::string good = File(1, 1, 44100, 16, std::string(4, '\0'));
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The last four are complete files with unacceptable format fields, so it takes a check of the
    // values, not of the length, to refuse them.
    const Case cases[] = {
        {"empty", ""},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"cut inside the format chunk", good.substr(0, 30)},
        {"no data chunk", good.substr(0, 36)},
        {"compressed", File(2, 1, 44100, 4, std::string(4, '\0'))},
        {"no channels", File(1, 0, 44100, 16, std::string(4, '\0'))},
        {"odd sample size", File(1, 1, 44100, 12, std::string(4, '\0'))},
        {"absurd rate", File(1, 1, 7, 16, std::string(4, '\0'))},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeWav(c.bytes, &error)) << c.what;
        // A refusal alone is not enough: the caller must also get a text to report.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

} // namespace
