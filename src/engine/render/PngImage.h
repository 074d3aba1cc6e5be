#pragma once
// PNG files decoded into RGBA8 pixels (rows top first), whatever their colour type, bit depth or
// interlacing: the custom piece images designers drop into the working folder.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // None when the bytes are not a PNG it can read; `error` then says why.
    static std::optional<PngImage> Decode(std::span<const uint8_t> bytes,
                                          std::string* error = nullptr);
    // None when the file is missing or unreadable as well.
    static std::optional<PngImage> Load(const std::string& path, std::string* error = nullptr);
};

} // namespace engine
