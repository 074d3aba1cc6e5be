/*
 * Records a frame's draws as a list of commands and paints them when the frame ends, in horizontal
 * bands run on a thread pool. Draw, erase and layer calls check their input, then append commands
 * that refer to one shared vertex array by offset. Ending the frame replays the whole list once
 * per band, clipped to that band's rows, so bands share the frame and layer pictures without
 * locks: no two write the same row. Commands hold bare texture pointers, and inFlight_ keeps those
 * textures alive until the frame is painted.
 */
#include "engine/backend/sdl/RasterRenderDevice.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Rows a band covers at least; thinner bands cost more in set-up than they share out.
constexpr int kMinBandRows = 32;

// Negative sizes become 0, which gives an empty picture that Flush does not paint.
ScreenSize Sane(ScreenSize s) {
    return {std::clamp(s.width, 0, 16384), std::clamp(s.height, 0, 16384)};
}

} // namespace

RasterRenderDevice::RasterRenderDevice(ScreenSize size, int threads, TextureCache::Budget budget)
    : size_(Sane(size)), pendingSize_(size_), frame_(size_.width, size_.height), pool_(threads),
      cache_(*this, budget, true) {}

RasterRenderDevice::~RasterRenderDevice() {
    // The members still exist while this body runs, so textures_ is valid if clearing calls back
    // into Drop.
    cache_.Clear();
}

void RasterRenderDevice::SetSize(ScreenSize size) {
    // Takes effect at the next BeginFrame, because commands already recorded have regions cut to
    // the current size.
    pendingSize_ = Sane(size);
}

bool RasterRenderDevice::Keep(TextureId id, SDL_Surface& picture) {
    auto image = std::make_shared<raster::Image>(picture.w, picture.h);
    if (SDL_MUSTLOCK(&picture)) SDL_LockSurface(&picture);
    bool opaque = true;
    for (int y = 0; y < picture.h; ++y) {
        // Pitch is in bytes and may exceed width * 4, so rows are stepped in bytes before the
        // cast.
        const auto* src = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(picture.pixels) + static_cast<size_t>(y) * picture.pitch);
        raster::Pixel* dst = image->row(y);
        for (int x = 0; x < picture.w; ++x) {
            const uint32_t p = src[x]; // straight ARGB8888
            const uint32_t a = p >> 24;
            opaque = opaque && a == 255;
            if (a == 255) {
                dst[x] = p;
            } else {
                // Rounded premultiplication: 0x80FF4000 has alpha 128, so red 255 becomes 128 and
                // green 64 becomes 32, giving 0x80802000. A channel never ends above alpha, which
                // the rasteriser's blending relies on to avoid carries between channels.
                auto ch = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255; };
                dst[x] = a << 24 | ch(16) << 16 | ch(8) << 8 | ch(0);
            }
        }
    }
    if (SDL_MUSTLOCK(&picture)) SDL_UnlockSurface(&picture);
    image->opaque = opaque;
    // Stamp 0 makes the next draw add this picture to inFlight_, even when it replaces one already
    // drawn this frame under the same id.
    textures_[id] = {std::move(image), 0};
    return true;
}

void RasterRenderDevice::Drop(TextureId id) {
    // A command recorded this frame keeps its own reference until the frame is drawn.
    textures_.erase(id);
}

DrawStats RasterRenderDevice::stats() const {
    DrawStats s;
    static_cast<TextureCache::Stats&>(s) = cache_.stats();
    s.drawCalls = drawCalls_;
    s.layers = layers_;
    return s;
}

TextureInfo RasterRenderDevice::SpriteTexture(const Sprite& sprite, float scale) {
    return cache_.SpriteTexture(sprite, scale);
}

TextureInfo RasterRenderDevice::TextTexture(const TextStyle& style, std::string_view text) {
    return cache_.TextTexture(style, text);
}

Vector2 RasterRenderDevice::MeasureText(const TextStyle& style, std::string_view text) {
    return cache_.MeasureText(style, text);
}

void RasterRenderDevice::BeginFrame(Color clear) {
    // A frame left open is painted first, so its commands do not mix with the new ones.
    if (recording_) EndFrame();
    cache_.BeginFrame();
    ++frameNumber_;
    drawCalls_ = layers_ = 0;
    // The size changes only here, after the last frame's commands are gone. The layer picture is
    // released and made again when a layer next needs it.
    if (!(pendingSize_ == size_) || frame_.width != size_.width || frame_.height != size_.height) {
        size_ = pendingSize_;
        frame_ = raster::Image(size_.width, size_.height);
        layer_ = raster::Image();
    }
    recording_ = true;
    clip_.reset();
    inLayer_ = false;
    ignoredLayers_ = 0;
    Command fill{Command::Kind::Fill, {0, 0, size_.width, size_.height}};
    // Frames are opaque, whatever the clear colour's alpha.
    fill.color = raster::Premultiply({clear.r, clear.g, clear.b, 1});
    // This must be the first command: the picture still holds the previous frame, and the fill
    // covers all of it.
    commands_.push_back(fill);
}

void RasterRenderDevice::EndFrame() {
    if (!recording_) return;
    // Without this, a layer left open would never reach the frame.
    if (inLayer_) EndLayer();
    Flush();
    recording_ = false;
}

raster::Region RasterRenderDevice::DrawRegion() const {
    raster::Region r{0, 0, size_.width, size_.height};
    if (clip_) r = r.Intersect(raster::Region::Of(*clip_));
    if (inLayer_) r = r.Intersect(layerBounds_);
    return r;
}

bool RasterRenderDevice::Record(Command::Kind kind, const raster::Image* texture,
                                std::span<const RenderVertex> vertices,
                                std::span<const int> indices) {
    if (!recording_ || vertices.empty() || indices.size() < 3) return false;
    const raster::Region region = DrawRegion();
    if (region.empty()) return false;
    // All indices are checked before any vertex is copied, so a refused draw leaves vertices_
    // untouched.
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            if (!warnedIndices_) Debug::LogError("[Render] A draw's indices run past its vertices");
            warnedIndices_ = true;
            return false;
        }
    Command c{kind, region, texture};
    // An offset rather than a pointer, since vertices_ may reallocate as the frame grows.
    c.first = static_cast<uint32_t>(vertices_.size());
    // Leftover indices are dropped: 7 indices make 2 triangles.
    const size_t triangles = indices.size() / 3;
    // The region shrinks to the triangles' box, so that bands they miss pass them by.
    float x0 = vertices[static_cast<size_t>(indices[0])].position.x, x1 = x0;
    float y0 = vertices[static_cast<size_t>(indices[0])].position.y, y1 = y0;
    for (size_t t = 0; t < triangles * 3; ++t) {
        const RenderVertex& v = vertices[static_cast<size_t>(indices[t])];
        vertices_.push_back(v);
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    if (std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1)) {
        // Casting a float beyond int's range is undefined, so it is limited first, with room for
        // the + 1 below.
        const auto clampInt = [](float f) { return static_cast<int>(std::clamp(f, -1e8f, 1e8f)); };
        // A box from x 10.2 to 20.7 gives columns 10 up to, not including, 22. The spare column is
        // harmless, as the triangle scan decides the exact pixels.
        c.region = c.region.Intersect({clampInt(std::floor(x0)), clampInt(std::floor(y0)),
                                       clampInt(std::ceil(x1)) + 1, clampInt(std::ceil(y1)) + 1});
    }
    if (c.region.empty()) {
        vertices_.resize(c.first);
        return false;
    }
    c.count = static_cast<uint32_t>(triangles * 3);
    commands_.push_back(c);
    ++drawCalls_;
    return true;
}

void RasterRenderDevice::DrawTriangles(TextureId texture, std::span<const RenderVertex> vertices,
                                       std::span<const int> indices) {
    const raster::Image* image = nullptr;
    if (texture != 0) {
        auto it = textures_.find(texture);
        // A texture let go since the caller asked for it draws nothing rather than a box.
        if (it == textures_.end() || !cache_.Use(texture)) return;
        image = it->second.image.get();
        // The stamp puts each picture in inFlight_ once a frame, however many draws use it.
        if (it->second.frame != frameNumber_) {
            it->second.frame = frameNumber_;
            inFlight_.push_back(it->second.image);
        }
    }
    Record(Command::Kind::Draw, image, vertices, indices);
}

void RasterRenderDevice::SetClip(std::optional<RectInt> clip) {
    clip_ = clip;
}

void RasterRenderDevice::BeginLayer(RectInt bounds) {
    if (!recording_) return;
    if (inLayer_ || ignoredLayers_ > 0) {
        if (!warnedNesting_) Debug::LogError("[Render] Layers do not nest; drawing it unmasked");
        warnedNesting_ = true;
        // Counted so that the matching EndLayer closes the ignored layer and not the outer one.
        ++ignoredLayers_;
        return;
    }
    if (layer_.width != size_.width || layer_.height != size_.height)
        layer_ = raster::Image(size_.width, size_.height);
    inLayer_ = true;
    ++layers_;
    // The clip is left out so that the whole bounds get cleared; the clip may differ by EndLayer,
    // and old pixels could otherwise be composited.
    layerBounds_ = raster::Region::Of(bounds).Intersect({0, 0, size_.width, size_.height});
    commands_.push_back({Command::Kind::BeginLayer, layerBounds_});
}

void RasterRenderDevice::EraseTriangles(std::span<const RenderVertex> vertices,
                                        std::span<const int> indices) {
    if (!inLayer_) {
        if (ignoredLayers_ == 0 && recording_ && !warnedErase_) {
            Debug::LogError("[Render] EraseTriangles outside a layer is ignored");
            warnedErase_ = true;
        }
        return;
    }
    Record(Command::Kind::Erase, nullptr, vertices, indices);
}

void RasterRenderDevice::EndLayer(float alpha) {
    if (ignoredLayers_ > 0) {
        --ignoredLayers_;
        return;
    }
    if (!inLayer_) return;
    inLayer_ = false;
    Command c{Command::Kind::EndLayer, layerBounds_};
    // The clip in force when the group ends limits where it lands.
    if (clip_) c.region = c.region.Intersect(raster::Region::Of(*clip_));
    c.alpha = Mathf::UnitToByte(alpha);
    commands_.push_back(c);
}

void RasterRenderDevice::RunBand(int band, int bands) {
    const int rows = size_.height;
    // Neighbouring bands share a boundary value, so no row is missed or painted twice: 100 rows in
    // 3 bands give 0-33, 33-66 and 66-100, ends excluded.
    const raster::Region strip{0, rows * band / bands, size_.width, rows * (band + 1) / bands};
    raster::Image* target = &frame_;
    for (const Command& c : commands_) {
        const raster::Region region = c.region.Intersect(strip);
        if (region.empty()) {
            // A layer still has to be entered and left, whatever it covers in this band.
            if (c.kind == Command::Kind::BeginLayer) target = &layer_;
            if (c.kind == Command::Kind::EndLayer) target = &frame_;
            continue;
        }
        const RenderVertex* v = vertices_.data() + c.first;
        switch (c.kind) {
            case Command::Kind::Fill:
                raster::Fill(*target, region, c.color);
                break;
            case Command::Kind::Draw:
                for (uint32_t i = 0; i + 2 < c.count; i += 3)
                    raster::DrawTriangle(*target, region, c.texture, v[i], v[i + 1], v[i + 2]);
                break;
            case Command::Kind::Erase:
                for (uint32_t i = 0; i + 2 < c.count; i += 3)
                    raster::EraseTriangle(*target, region, v[i], v[i + 1], v[i + 2]);
                break;
            case Command::Kind::BeginLayer:
                target = &layer_;
                // The layer picture is reused, so earlier contents are wiped before anything is
                // drawn into it.
                raster::Fill(layer_, region, 0);
                break;
            case Command::Kind::EndLayer:
                target = &frame_;
                raster::Composite(frame_, layer_, region, c.alpha);
                break;
        }
    }
    if (!output_) return;
    // The band's finished rows, clipped to the output.
    const Output& o = *output_;
    // With o.x = -10, a 200 wide frame and a 100 wide output, frame columns 10 to 109 land on
    // output columns 0 to 99.
    const int x0 = std::max(0, -o.x), x1 = std::min(size_.width, o.width - o.x);
    const int y0 = std::max(strip.y0, -o.y), y1 = std::min(strip.y1, o.height - o.y);
    for (int y = y0; y < y1 && x0 < x1; ++y)
        std::memcpy(static_cast<uint8_t*>(o.pixels) + static_cast<size_t>(y + o.y) * o.pitch +
                        static_cast<size_t>(x0 + o.x) * 4,
                    frame_.row(y) + x0, static_cast<size_t>(x1 - x0) * 4);
}

void RasterRenderDevice::Flush() {
    if (size_.width > 0 && size_.height > 0 && !commands_.empty()) {
        // Four threads and 1080 rows give min(12, 33) = 12 bands of 90 rows; a frame under 64 rows
        // is one band.
        const int bands = std::max(1, std::min(pool_.threads() * 3, size_.height / kMinBandRows));
        // Every band must have finished when Run returns, because the lists they read are cleared
        // next.
        pool_.Run(bands, [&](int band) { RunBand(band, bands); });
    }
    commands_.clear();
    vertices_.clear();
    inFlight_.clear();
}

// Gives the last painted frame; draws recorded since then are not in it.
PixelImage RasterRenderDevice::ReadPixels() const {
    PixelImage out;
    out.width = frame_.width;
    out.height = frame_.height;
    out.rgba.resize(frame_.pixels.size() * 4);
    for (size_t i = 0; i < frame_.pixels.size(); ++i) {
        const raster::Pixel p = frame_.pixels[i];
        const uint32_t a = p >> 24;
        auto ch = [&](int shift) -> uint8_t {
            const uint32_t c = (p >> shift) & 0xFF;
            // Undoes the premultiplication, rounded: at alpha 128, green 32 gives (8160 + 64) /
            // 128 = 64. Alpha 0 is handled apart to avoid dividing by zero, and the cap keeps
            // rounding or a channel above alpha within a byte.
            return static_cast<uint8_t>(a == 255 ? c
                                        : a == 0 ? 0
                                                 : std::min(255u, (c * 255 + a / 2) / a));
        };
        out.rgba[i * 4] = ch(16);
        out.rgba[i * 4 + 1] = ch(8);
        out.rgba[i * 4 + 2] = ch(0);
        out.rgba[i * 4 + 3] = static_cast<uint8_t>(a);
    }
    return out;
}

} // namespace engine
