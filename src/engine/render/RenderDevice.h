#pragma once
// What drawing needs of a back end: textures for sprites and text, textured triangles, clipping,
// and offscreen layers for masked groups. The SDL back end draws; the recording device of headless
// runs keeps the list of what would have been drawn, which tests read.

#include "engine/app/Backend.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Sprite;

// A texture made by a device; 0 is none (draws untextured, in the vertex colour).
using TextureId = uint32_t;

struct TextureInfo {
    TextureId id = 0;
    int width = 0; // pixels
    int height = 0;
};

// Device pixels: origin at the top left, y down.
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const RectInt&) const = default;
};

struct RenderVertex {
    Vector2 position; // device pixels
    Color color;      // multiplies the texture; straight (not premultiplied) alpha
    Vector2 uv;       // 0..1 across the texture, (0, 0) at its top left
};

// One line of text. `font` is a file stem under assets/fonts/.
struct TextStyle {
    std::string font = "Lato-Black";
    int pixelSize = 32;
    float outlineWidth = 0; // pixels; 0 for none
    Color outlineColor = Color::black();
    constexpr bool operator==(const TextStyle&) const = default;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual ScreenSize size() const = 0;

    // Begins a frame, cleared to the colour.
    virtual void BeginFrame(Color clear) = 0;
    // Ends the frame's drawing; showing it (and drawing developer panels over it) is the back
    // end's, after this.
    virtual void EndFrame() = 0;

    // The sprite rasterised at about `scale` device pixels per source pixel, cached per sprite and
    // size step so that asking again each frame is cheap.
    virtual TextureInfo SpriteTexture(const Sprite& sprite, float scale) = 0;
    // One line of white text (tinted through the vertex colour), cached per style and text.
    virtual TextureInfo TextTexture(const TextStyle& style, std::string_view text) = 0;
    // The size in pixels the text would take, without drawing it.
    virtual Vector2 MeasureText(const TextStyle& style, std::string_view text) = 0;

    virtual void DrawTriangles(TextureId texture, std::span<const RenderVertex> vertices,
                               std::span<const int> indices) = 0;
    // Later draws only touch pixels inside the rectangle; none lifts the clip.
    virtual void SetClip(std::optional<RectInt> clip) = 0;

    // A masked group: draws go to a transparent offscreen layer covering `bounds` until EndLayer
    // composites it onto what lies below at `alpha`. EraseTriangles makes the layer transparent
    // inside the triangles (a hole cut through the group). Layers do not nest.
    virtual void BeginLayer(RectInt bounds) = 0;
    virtual void EraseTriangles(std::span<const RenderVertex> vertices,
                                std::span<const int> indices) = 0;
    virtual void EndLayer(float alpha = 1) = 0;
};

} // namespace engine
