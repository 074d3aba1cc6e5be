/*
 * Turns sprites and text lines into ARGB pictures, hands them to the store under increasing ids
 * and keeps the bookkeeping to find, reuse and drop them. A request first looks for an existing
 * picture, by text key or by sprite address for sprites made from pixels, and marks it as used in
 * this frame; otherwise it makes one and passes it through Keep. BeginFrame advances the frame
 * counter that those marks are compared with, then evicts the least recently used pictures while a
 * kind is over its budget. Entries, both indexes and the statistics change together in Keep,
 * SpriteTexture and Forget.
 */
#include "engine/backend/sdl/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace engine {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Samples the pixels of a sprite made in memory, so that a new sprite that happens to reuse a
// freed one's address is not drawn with the old one's picture.
uint64_t Fingerprint(const Sprite& sprite) {
    const std::vector<uint8_t>& px = sprite.pixels();
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    // The buffer's address and size go in first, so pixels held in another buffer give another
    // print even where the samples agree.
    mix(reinterpret_cast<uintptr_t>(px.data()));
    mix(px.size());
    const size_t pixels = px.size() / 4;
    const size_t samples = std::min<size_t>(pixels, 64);
    for (size_t i = 0; i < samples; ++i) {
        // Spreads the samples evenly over the picture: with 1000 pixels, samples 0, 1 and 63 read
        // pixels 0, 15 and 984. With 64 pixels or fewer each one is read, and with none the loop,
        // and so the division, is skipped.
        const size_t p = (i * pixels / samples) * 4;
        mix(uint64_t{px[p]} | uint64_t{px[p + 1]} << 8 | uint64_t{px[p + 2]} << 16 |
            uint64_t{px[p + 3]} << 24);
    }
    return h;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Stores take one format.
SurfacePtr ToArgb(SDL_Surface* picture) {
    // Takes ownership at once, so the source is freed after a conversion. Null comes back for a
    // null picture or a failed conversion.
    SurfacePtr owned(picture);
    if (!owned || owned->format->format == SDL_PIXELFORMAT_ARGB8888) return owned;
    return SurfacePtr(SDL_ConvertSurfaceFormat(owned.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

} // namespace

TextureCache::TextureCache(Store& store, Budget budget, bool exactWhenSteady)
    : store_(store), budget_(budget), exactWhenSteady_(exactWhenSteady) {
    // The floor also keeps the range valid where sides are later clamped between 1 and this limit.
    budget_.maxTextureSide = std::max(budget_.maxTextureSide, 16);
}

TextureCache::~TextureCache() {
    Clear();
}

void TextureCache::LimitTextureSide(int side) {
    // Can only lower the limit: with 4096 set, a side of 8192 changes nothing and 2048 takes
    // effect.
    if (side > 0) budget_.maxTextureSide = std::max(16, std::min(budget_.maxTextureSide, side));
}

float TextureCache::ScaleStep(float scale) {
    // Written as a negation so that NaN is replaced as well as zero and negative scales.
    if (!(scale > 0)) scale = 1;
    scale = std::clamp(scale, 1.0f / 256, 64.0f);
    // The smallest quarter octave at or above the scale; the tolerance keeps exact steps exact.
    const float k = std::ceil(std::log2(scale) * 4 - 1e-3f);
    // A scale of 1.1 gives log2 × 4 of about 0.55, so k is 1 and the step about 1.19; a scale of 1
    // gives k = 0 and stays 1.
    return std::exp2(k / 4);
}

void TextureCache::BeginFrame() {
    // Advanced before evicting, so pictures used in the frame just ended already count as idle.
    ++frame_;
    // A size last asked for in frame 5 survives the start of frame 6 and goes at the start of
    // frame 7, its run being broken.
    std::erase_if(asked_, [&](const auto& a) { return a.second.last + 1 < frame_; });
    Evict(Kind::Sprite, budget_.spriteBytes, SIZE_MAX);
    Evict(Kind::Text, budget_.textBytes, budget_.textEntries);
}

void TextureCache::Clear() {
    // The ids are copied first because Forget erases from the map this loop walks.
    std::vector<TextureId> all;
    for (const auto& [id, e] : entries_)
        all.push_back(id);
    for (TextureId id : all)
        Forget(id);
}

TextureInfo TextureCache::Keep(SDL_Surface* picture, Kind kind, std::string key,
                               const Sprite* pixelSprite) {
    SurfacePtr argb = ToArgb(picture);
    if (!argb) {
        Debug::LogError("[Render] Cannot convert a picture: {}", SDL_GetError());
        return {};
    }
    // Ids start at 1 and are not handed out again, so 0 can mean no texture and an old id cannot
    // come to name a newer picture.
    const TextureId id = nextId_++;
    // The store is asked before anything is recorded, so a refusal leaves no entry or count
    // behind. The surface is freed on return either way.
    if (!store_.Keep(id, *argb)) return {};
    Entry& e = entries_[id];
    e.info = {id, argb->w, argb->h};
    e.kind = kind;
    e.bytes = static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h) * 4;
    e.lastUsed = frame_;
    e.key = std::move(key);
    e.pixelSprite = pixelSprite;
    if (!e.key.empty()) byKey_[e.key] = id;
    (kind == Kind::Sprite ? stats_.spriteTextures : stats_.textTextures) += 1;
    (kind == Kind::Sprite ? stats_.spriteBytes : stats_.textBytes) += e.bytes;
    ++stats_.texturesMade;
    return e.info;
}

TextureInfo TextureCache::Touch(TextureId id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return {};
    it->second.lastUsed = frame_;
    return it->second.info;
}

bool TextureCache::Use(TextureId id) {
    return Touch(id).id != 0;
}

void TextureCache::Forget(TextureId id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    Entry& e = it->second;
    (e.kind == Kind::Sprite ? stats_.spriteTextures : stats_.textTextures) -= 1;
    (e.kind == Kind::Sprite ? stats_.spriteBytes : stats_.textBytes) -= e.bytes;
    // The index must go with the entry, or the next request would find an id that no longer has a
    // picture.
    if (!e.key.empty()) byKey_.erase(e.key);
    if (e.pixelSprite) pixelSprites_.erase(e.pixelSprite);
    store_.Drop(id);
    // Comes last, since `e` refers into this entry.
    entries_.erase(it);
    ++stats_.texturesEvicted;
}

void TextureCache::Evict(Kind kind, size_t maxBytes, size_t maxEntries) {
    auto over = [&] {
        const size_t bytes = kind == Kind::Sprite ? stats_.spriteBytes : stats_.textBytes;
        const size_t count = kind == Kind::Sprite ? stats_.spriteTextures : stats_.textTextures;
        return bytes > maxBytes || count > maxEntries;
    };
    if (!over()) return;
    std::vector<std::pair<uint64_t, TextureId>> idle;
    for (const auto& [id, e] : entries_)
        if (e.kind == kind && e.lastUsed < frame_) idle.emplace_back(e.lastUsed, id);
    // Sorts by last used frame, then by id, so among pictures of equal age the one made first goes
    // first.
    std::sort(idle.begin(), idle.end());
    for (const auto& [used, id] : idle) {
        // Checked again after each removal, so eviction stops as soon as both limits hold.
        if (!over()) break;
        Forget(id);
    }
}

TextureInfo TextureCache::SpriteTexture(const Sprite& sprite, float scale) {
    if (!sprite.pixels().empty()) {
        auto it = pixelSprites_.find(&sprite);
        const uint64_t print = Fingerprint(sprite);
        if (it != pixelSprites_.end()) {
            if (it->second.fingerprint == print) return Touch(it->second.id);
            // Also erases the index entry `it` points at, so `it` must not be used after this.
            Forget(it->second.id);
        }
        TextureInfo made = UploadPixels(sprite);
        // Recorded only on success, so a failed upload is tried again at the next request.
        if (made.id) pixelSprites_[&sprite] = {made.id, print};
        return made;
    }
    if (sprite.path().empty()) return {};
    const Vector2 px = sprite.pixelSize();
    const float widest = std::max(px.x, px.y);
    if (!(widest > 0)) return {};
    // The largest scale at which the longer side still fits: 4 for a 1024-pixel side and a limit
    // of 4096.
    const float limit = static_cast<float>(budget_.maxTextureSide) / widest;
    if (exactWhenSteady_ && scale > 0 && scale <= limit) {
        const int w = std::max(1, static_cast<int>(std::lround(px.x * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(px.y * scale)));
        const std::string key = fmt::format("svg:{}#{}x{}", sprite.path(), w, h);
        auto it = byKey_.find(key);
        if (it != byKey_.end()) return Touch(it->second);
        // The first request for a size falls through to the stepped picture below; the exact one
        // is made when the next frame asks again.
        if (SteadySize(key)) return RasteriseSvg(sprite, w, h, key);
    }
    // With a limit of 4, a scale of 5 steps up to about 5.66 and is cut back to 4.
    const float step = std::min(ScaleStep(scale), limit);
    const std::string key = "svg:" + sprite.path() + "@" + std::to_string(step);
    if (auto it = byKey_.find(key); it != byKey_.end()) return Touch(it->second);
    const int w =
        std::clamp(static_cast<int>(std::ceil(px.x * step - 1e-3f)), 1, budget_.maxTextureSide);
    const int h =
        std::clamp(static_cast<int>(std::ceil(px.y * step - 1e-3f)), 1, budget_.maxTextureSide);
    return RasteriseSvg(sprite, w, h, key);
}

bool TextureCache::SteadySize(const std::string& key) {
    Asked& a = asked_[key];
    // A first request in frame 10 sets both marks to 10 and answers false; one in frame 11 keeps
    // first at 10 and answers true. Repeats within one frame stay false. The zero test catches a
    // new record in frame 1, where the gap test cannot.
    if (a.last + 1 < frame_ || a.first == 0) a.first = frame_;
    a.last = frame_;
    return a.first < frame_;
}

TextureInfo TextureCache::RasteriseSvg(const Sprite& sprite, int w, int h, const std::string& key) {
    const std::string& path = sprite.path();
    // A failure counts for the path at every size, so a broken file is neither read nor logged
    // again each frame.
    if (svgFailed_.count(path)) return {};
    auto fail = [&](const std::string& why) {
        svgFailed_.insert(path);
        Debug::LogError("[Render] Cannot rasterise sprite {} ({}): {}", sprite.name(), path, why);
        return TextureInfo{};
    };
    auto text = svgText_.find(path);
    if (text == svgText_.end()) {
        std::optional<std::string> read = ReadFile(path);
        if (!read) return fail("the file cannot be read");
        text = svgText_.emplace(path, std::move(*read)).first;
    }
    // The stream borrows the kept text rather than copying it, and is closed here once the picture
    // is made.
    SDL_RWops* rw = SDL_RWFromConstMem(text->second.data(), static_cast<int>(text->second.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface) return fail(IMG_GetError());
    TextureInfo made = Keep(surface, Kind::Sprite, key, nullptr);
    if (!made.id) return fail("the device cannot take the picture");
    return made;
}

TextureInfo TextureCache::UploadPixels(const Sprite& sprite) {
    const int w = static_cast<int>(sprite.pixelSize().x);
    const int h = static_cast<int>(sprite.pixelSize().y);
    const std::vector<uint8_t>& px = sprite.pixels();
    // The byte count must match exactly, because SDL will read w × h × 4 bytes straight from the
    // vector.
    if (w <= 0 || h <= 0 || w > budget_.maxTextureSide || h > budget_.maxTextureSide ||
        px.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        Debug::LogError("[Render] Sprite {} has {} bytes of pixels for {} x {}", sprite.name(),
                        px.size(), w, h);
        return {};
    }
    // SDL only reads the pixels; the surface borrows them while they are converted.
    SDL_Surface* borrowed = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(px.data()), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* copy =
        borrowed ? SDL_ConvertSurfaceFormat(borrowed, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (borrowed) SDL_FreeSurface(borrowed);
    if (!copy) {
        Debug::LogError("[Render] Cannot upload sprite {}: {}", sprite.name(), SDL_GetError());
        return {};
    }
    // The copy has its own pixels, so the sprite's buffer is no longer needed. The empty key
    // leaves this picture findable by sprite address alone.
    return Keep(copy, Kind::Sprite, {}, &sprite);
}

TextureInfo TextureCache::TextTexture(const TextStyle& style, std::string_view text) {
    if (text.empty()) return {};
    const Color c = style.outlineColor;
    // The separators keep neighbouring fields apart: size 1 with outline 23 must not read the same
    // as size 12 with outline 3.
    std::string key =
        fmt::format("txt:{}\x1f{}\x1f{}\x1f{:02x}{:02x}{:02x}{:02x}\x1f", style.font,
                    style.pixelSize, SdlFonts::OutlinePixels(style), Mathf::UnitToByte(c.r),
                    Mathf::UnitToByte(c.g), Mathf::UnitToByte(c.b), Mathf::UnitToByte(c.a));
    key += text;
    if (auto it = byKey_.find(key); it != byKey_.end()) return Touch(it->second);
    SDL_Surface* surface = fonts_.Render(style, text);
    // Nothing is remembered about a failed line, so the next request renders it again.
    if (!surface) return {};
    return Keep(surface, Kind::Text, std::move(key), nullptr);
}

Vector2 TextureCache::MeasureText(const TextStyle& style, std::string_view text) {
    return fonts_.Measure(style, text);
}

} // namespace engine
