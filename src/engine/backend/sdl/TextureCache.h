#pragma once
// Sprites and lines of text turned into pictures and kept for the devices that draw them. SVG
// sprites are rasterised at the size asked for, rounded up to quarter-octave steps so that a
// window being resized or a sprite being scaled by a tween does not make a new picture every
// frame. A device that draws in software may ask for exact sizes once they hold still: a sprite
// asked for at the same size two frames running gets a picture of exactly that size, which it
// copies instead of filtering. Text lines are kept least-recently-used first out, so that a
// running timer does not grow memory without bound. Pictures last used in an earlier frame are
// the ones let go.

#include "engine/backend/sdl/SdlFonts.h"
#include "engine/render/RenderDevice.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

struct SDL_Surface;

namespace engine {

class TextureCache {
public:
    struct Budget {
        size_t spriteBytes = size_t{256} << 20;
        size_t textBytes = size_t{32} << 20;
        size_t textEntries = 1024;
        int maxTextureSide = 4096;
    };

    struct Stats {
        size_t spriteTextures = 0, spriteBytes = 0;
        size_t textTextures = 0, textBytes = 0;
        uint64_t texturesMade = 0, texturesEvicted = 0;
    };

    // Where the pictures go: SDL textures, or pixels a device keeps itself.
    class Store {
    public:
        virtual ~Store() = default;
        // Keeps the picture (a straight-alpha ARGB8888 surface, still the caller's) under the
        // id; false when it cannot.
        virtual bool Keep(TextureId id, SDL_Surface& picture) = 0;
        virtual void Drop(TextureId id) = 0;
    };

    TextureCache(Store& store, Budget budget, bool exactWhenSteady = false);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The size step a sprite drawn at `scale` device pixels per source pixel is rasterised at.
    static float ScaleStep(float scale);

    TextureInfo SpriteTexture(const Sprite& sprite, float scale);
    TextureInfo TextTexture(const TextStyle& style, std::string_view text);
    Vector2 MeasureText(const TextStyle& style, std::string_view text);
    // Marks the texture as used in this frame; false for an id it does not hold (never made,
    // or let go since the caller asked for it).
    bool Use(TextureId id);
    // A new frame: what is over the budget goes, least recently used first.
    void BeginFrame();
    // Lets every picture go.
    void Clear();

    const Stats& stats() const { return stats_; }
    const Budget& budget() const { return budget_; }
    // The largest side the store takes (the renderer's limit).
    void LimitTextureSide(int side);

private:
    enum class Kind { Sprite, Text };
    struct Entry {
        TextureInfo info;
        Kind kind = Kind::Sprite;
        size_t bytes = 0;
        uint64_t lastUsed = 0;
        std::string key;                     // empty for sprites made from pixels
        const Sprite* pixelSprite = nullptr; // for sprites made from pixels
    };
    struct PixelKey {
        TextureId id = 0;
        uint64_t fingerprint = 0;
    };

    TextureInfo Keep(SDL_Surface* picture, Kind kind, std::string key, const Sprite* pixelSprite);
    TextureInfo Touch(TextureId id);
    void Forget(TextureId id);
    void Evict(Kind kind, size_t maxBytes, size_t maxEntries);
    TextureInfo RasteriseSvg(const Sprite& sprite, int width, int height, const std::string& key);
    TextureInfo UploadPixels(const Sprite& sprite);

    // The size a sprite is drawn at this frame; exact when it was asked for at it last frame too.
    bool SteadySize(const std::string& key);

    Store& store_;
    Budget budget_;
    bool exactWhenSteady_;
    // Exact sizes asked for: the frame each was first and last asked for in a run of frames.
    struct Asked {
        uint64_t first = 0, last = 0;
    };
    std::unordered_map<std::string, Asked> asked_;
    Stats stats_;
    SdlFonts fonts_;
    uint64_t frame_ = 1;
    TextureId nextId_ = 1;
    std::unordered_map<TextureId, Entry> entries_;
    std::unordered_map<std::string, TextureId> byKey_;
    std::unordered_map<const Sprite*, PixelKey> pixelSprites_;
    std::unordered_map<std::string, std::string> svgText_; // path -> file contents
    std::unordered_set<std::string> svgFailed_;            // logged once per path
};

// What a device reports of its frames and pictures.
struct DrawStats : TextureCache::Stats {
    int drawCalls = 0; // in the current frame
    int layers = 0;    // masked groups in the current frame
};

} // namespace engine
