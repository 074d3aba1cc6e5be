#pragma once
// The fonts of assets/fonts/ opened through SDL2_ttf once per file, size and outline, and lines of
// text rasterised with them: white glyphs over an optional outline in the outline colour.

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlFonts {
public:
    // The font used when a style names a font that is not shipped.
    static constexpr const char* kFallbackFont = "Lato-Black";

    SdlFonts();
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // Size of the rendered line in pixels, outline included; zero width for empty text, and
    // zero when no font can be opened.
    Vector2 Measure(const TextStyle& style, std::string_view text);
    // A new ARGB surface with straight alpha, owned by the caller; none for empty text or when no
    // font can be opened (logged once per font).
    SDL_Surface* Render(const TextStyle& style, std::string_view text);

    // The outline thickness in whole pixels the style asks for.
    static int OutlinePixels(const TextStyle& style);

private:
    // (file stem, pixel size, outline pixels)
    using Key = std::tuple<std::string, int, int>;
    TTF_Font* Font(const std::string& stem, int pixelSize, int outline);
    TTF_Font* Open(const std::string& stem, int pixelSize, int outline);

    bool ready_ = false;
    std::map<Key, TTF_Font*> fonts_;
    std::set<std::string> missing_;
};

} // namespace engine
