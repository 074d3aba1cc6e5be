/*
 * Loads image files into tightly packed RGBA bytes and saves such bytes as PNG, with SDL surfaces
 * as the step between. Failures are returned to the caller, with a message if a string was passed
 * for it.
 */
#include "engine/backend/sdl/PixelImage.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {
namespace {

// Frees the surface on every return path. For a surface made over borrowed pixels, SDL leaves the
// pixels themselves alone.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

} // namespace

PixelImage::Rgba PixelImage::At(int x, int y) const {
    // Points outside the picture give a default Rgba, so callers may probe past the edges.
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

std::optional<PixelImage> LoadPixelImage(const std::string& path, std::string* error) {
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        SetError(error, "cannot read image '" + path + "': " + IMG_GetError());
        return std::nullopt;
    }
    // RGBA32 means the bytes R, G, B, A in memory order on any machine, which is the order At
    // reads.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        SetError(error, "cannot convert image '" + path + "': " + SDL_GetError());
        return std::nullopt;
    }
    PixelImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    const size_t row = static_cast<size_t>(image.width) * 4;
    image.rgba.resize(row * static_cast<size_t>(image.height));
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Copied row by row because a surface's rows may be padded: the pitch can be larger than width
    // × 4, while image.rgba has no gaps.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgba.data() + row * static_cast<size_t>(y),
                    src + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), row);
    return image;
}

bool SavePng(const PixelImage& image, const std::string& path, std::string* error) {
    // SDL trusts the given width, height and pitch, so a buffer of another length must be turned
    // away before it is read. A 2 × 3 picture needs exactly 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        SetError(error, "cannot write '" + path + "': the picture is empty");
        return false;
    }
    // SDL only reads the pixels here; the surface borrows them.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()),
                                                          image.width, image.height, 32,
                                                          image.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        SetError(error, "cannot write '" + path + "': " + SDL_GetError());
        return false;
    }
    // Written beside and renamed over, so a failed write never leaves half a picture at `path`.
    const std::string partial = path + ".partial";
    if (IMG_SavePNG(surface.get(), partial.c_str()) != 0) {
        SetError(error, "cannot write '" + path + "': " + IMG_GetError());
        std::remove(partial.c_str());
        return false;
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        // The message is built before the clean-up, since std::remove may change errno.
        SetError(error, "cannot write '" + path + "': " + std::strerror(errno));
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

} // namespace engine
