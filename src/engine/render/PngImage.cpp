/*
 * Turns PNG bytes or a file into tightly packed RGBA pixels through libpng's simplified reader.
 * Load reads the whole file and hands it to Decode, which reads the header, checks the size,
 * allocates and then decodes. Failures return an empty optional and fill the error text if the
 * caller gave one.
 */
#include "engine/render/PngImage.h"

#include <png.h>

#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Larger images are refused before any pixel memory is taken.
constexpr png_uint_32 kMaxSide = 4096;

void Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
}

} // namespace

std::optional<PngImage> PngImage::Decode(std::span<const uint8_t> bytes, std::string* error) {
    png_image image{};
    // libpng checks this field and rejects the structure if it is not set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        Fail(error, image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    // Only the header has been read so far, so a huge declared size costs no pixel memory. The
    // largest accepted image takes 4096 x 4096 x 4 bytes, or 64 MiB.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide) {
        Fail(error, "image size " + std::to_string(image.width) + "x" +
                        std::to_string(image.height) + " is outside 1.." +
                        std::to_string(kMaxSide));
        png_image_free(&image);
        return std::nullopt;
    }
    // The format must be set before PNG_IMAGE_SIZE, which derives the byte count from it: 2 x 3
    // pixels give 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    PngImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // The simplified reader frees its state itself when it finishes or fails.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        Fail(error, image.message);
        return std::nullopt;
    }
    return out;
}

std::optional<PngImage> PngImage::Load(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Fail(error, "cannot open " + path);
        return std::nullopt;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    if (file.bad()) {
        Fail(error, "cannot read " + path);
        return std::nullopt;
    }
    return Decode(bytes, error);
}

} // namespace engine
