/*
 * Keeps SDL2_ttf fonts open in a map keyed by file stem, pixel size and outline, so a style used
 * again reuses its handle. Measure and Render both get fonts through Font, which turns to the
 * fallback font when a file cannot be opened and remembers the outcome either way. Render draws
 * the line a second time with an outlined font and lays the white fill over it, while Measure only
 * adds the outline's width to the plain size. Handles stay open until the destructor.
 */
#include "engine/backend/sdl/SdlFonts.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Font sizes past this are a caller's mistake (a unit mix-up) and would make huge glyph caches.
constexpr int kMaxPixelSize = 512;

} // namespace

SdlFonts::SdlFonts() {
    ready_ = TTF_Init() == 0;
    if (!ready_) Debug::LogError("[Text] SDL2_ttf cannot start: {}", TTF_GetError());
}

SdlFonts::~SdlFonts() {
    // A missing font's entries share the fallback's handle.
    std::set<TTF_Font*> open;
    for (auto& [key, font] : fonts_)
        if (font) open.insert(font);
    // Fonts have to be closed before TTF_Quit, which shuts down the library they belong to.
    for (TTF_Font* font : open)
        TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

int SdlFonts::OutlinePixels(const TextStyle& style) {
    // The negated comparison makes a NaN width give no outline as well.
    if (!(style.outlineWidth > 0)) return 0;
    // A positive width gives at least one pixel: 0.3 rounds to 0 and is raised to 1, 2.5 rounds to
    // 3, and 128 is the ceiling.
    return std::clamp(static_cast<int>(std::lround(style.outlineWidth)), 1, kMaxPixelSize / 4);
}

TTF_Font* SdlFonts::Open(const std::string& stem, int pixelSize, int outline) {
    const std::string path = Assets::Path("fonts/" + stem + ".ttf");
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    return font;
}

TTF_Font* SdlFonts::Font(const std::string& stem, int pixelSize, int outline) {
    if (!ready_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    Key key{stem, pixelSize, outline};
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = Open(stem, pixelSize, outline);
    if (!font) {
        // The set holds stems, not keys, so a missing font asked for in ten sizes is logged once.
        if (missing_.insert(stem).second)
            Debug::LogError("[Text] Missing font: {} ({})", Assets::Path("fonts/" + stem + ".ttf"),
                            TTF_GetError());
        // The recursion is one step deep, because the fallback's own stem fails this test.
        if (stem != kFallbackFont) font = Font(kFallbackFont, pixelSize, outline);
    }
    // A null is stored too, so a key that failed does not go back to the disk.
    fonts_[key] = font;
    return font;
}

Vector2 SdlFonts::Measure(const TextStyle& style, std::string_view text) {
    TTF_Font* font = Font(style.font, style.pixelSize, 0);
    if (!font) return {};
    const int outline = OutlinePixels(style);
    int w = 0, h = TTF_FontHeight(font);
    if (!text.empty() && TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) != 0) return {};
    // With a 2 pixel outline, a 40 x 20 line measures 44 x 24.
    return {static_cast<float>(text.empty() ? 0 : w + 2 * outline),
            static_cast<float>(h + 2 * outline)};
}

SDL_Surface* SdlFonts::Render(const TextStyle& style, std::string_view text) {
    if (text.empty()) return nullptr;
    TTF_Font* font = Font(style.font, style.pixelSize, 0);
    if (!font) return nullptr;
    const std::string line(text);
    SDL_Surface* fill = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!fill) {
        Debug::LogError("[Text] Cannot draw \"{}\": {}", line, TTF_GetError());
        return nullptr;
    }
    const int outline = OutlinePixels(style);
    if (outline == 0) return fill;
    TTF_Font* outlineFont = Font(style.font, style.pixelSize, outline);
    const Color c = style.outlineColor;
    SDL_Surface* under =
        outlineFont
            ? TTF_RenderUTF8_Blended(outlineFont, line.c_str(),
                                     SDL_Color{Mathf::UnitToByte(c.r), Mathf::UnitToByte(c.g),
                                               Mathf::UnitToByte(c.b), Mathf::UnitToByte(c.a)})
            : nullptr;
    if (!under) {
        Debug::LogError("[Text] Cannot outline \"{}\": {}", line, TTF_GetError());
        return fill;
    }
    // The outlined glyphs are `outline` pixels larger on every side; the fill goes over them.
    SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
    SDL_Rect at{outline, outline, fill->w, fill->h};
    SDL_BlitSurface(fill, nullptr, under, &at);
    SDL_FreeSurface(fill);
    // The caller gets the outlined surface; the fill has been copied into it and freed.
    return under;
}

} // namespace engine
