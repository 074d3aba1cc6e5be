#pragma once
// RIFF WAVE files: reading integer or float PCM into 16-bit samples, and writing 16-bit PCM.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct WavData {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples; // interleaved frames
};

// 8-, 16-, 24- and 32-bit integer PCM and 32-bit float, plain or extensible; none, with the
// reason in `error`, for anything else or a damaged file.
std::optional<WavData> DecodeWav(std::string_view bytes, std::string* error = nullptr);

// A 16-bit PCM file of interleaved `samples`.
std::string EncodeWav(const std::vector<int16_t>& samples, int channels, int rate);

} // namespace engine
