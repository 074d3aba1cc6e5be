#pragma once
// Sprites: the size, pivot and 9-slice border of a picture, loaded from the SVG art under
// assets/sprites/ or made from pixels. Devices turn them into textures at the size they need.

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Source pixels kept unscaled at each edge by sliced and tiled drawing.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
};

// What a sprite is made from.
struct SpriteDesc {
    std::string name;
    Vector2 pixelSize;
    float pixelsPerUnit = 100;
    Vector2 pivot{0.5f, 0.5f};
    SpriteBorder border;
    std::string path;
    std::vector<uint8_t> pixels;
};

class Sprite {
public:
    explicit Sprite(SpriteDesc desc);

    // "bolt" for assets/sprites/bolt.svg.
    const std::string& name() const { return d_.name; }
    // Source size in pixels (the SVG's width and height).
    Vector2 pixelSize() const { return d_.pixelSize; }
    float pixelsPerUnit() const { return d_.pixelsPerUnit; }
    // A fraction of the size, y up from the bottom.
    Vector2 pivot() const { return d_.pivot; }
    SpriteBorder border() const { return d_.border; }
    // World units: pixelSize / pixelsPerUnit.
    Vector2 boundsSize() const { return d_.pixelSize / d_.pixelsPerUnit; }
    // The file; empty for sprites made from pixels.
    const std::string& path() const { return d_.path; }
    // RGBA8 rows top first for sprites made from pixels, else empty.
    const std::vector<uint8_t>& pixels() const { return d_.pixels; }

private:
    SpriteDesc d_;
};

using SpriteRef = std::shared_ptr<const Sprite>;

// The sprite library: SVG files under assets/sprites/ by name, loaded once.
class Sprites {
public:
    // "bolt" reads assets/sprites/bolt.svg. A missing or unreadable file gives none and one
    // error line per call: "[Sprites] Missing sprite: <name>".
    static SpriteRef Get(std::string_view name);
    static SpriteRef FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba,
                                float pixelsPerUnit = 100, Vector2 pivot = {0.5f, 0.5f});
    // Forgets every loaded sprite (after the assets folder changed); held references stay valid.
    static void ClearCache();
};

// The size and sprite attributes read from the root element of an SVG document: `width` and
// `height` (px, or pt/mm/cm/in at 96 per inch; the viewBox when absent), `data-border="l b r t"`,
// `data-pivot="x y"` and `data-ppu`. False when the root is not an `svg` element or has no size.
bool ReadSvgSpriteInfo(std::string_view svg, SpriteDesc& out);

} // namespace engine
