#pragma once
// RGBA8 pictures in memory, read from and written to image files through SDL2_image: screenshots,
// and the reference images tests and tools compare against.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // rows top first, 4 bytes a pixel

    struct Rgba {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        constexpr bool operator==(const Rgba&) const = default;
    };
    // The pixel at column x, row y from the top; transparent black outside the picture.
    Rgba At(int x, int y) const;
};

// Any format SDL2_image reads (PNG, SVG at its own size, ...); none with `error` set on failure.
std::optional<PixelImage> LoadPixelImage(const std::string& path, std::string* error = nullptr);
// False with `error` set when the file cannot be written.
bool SavePng(const PixelImage& image, const std::string& path, std::string* error = nullptr);

} // namespace engine
