/*
 * Draws triangles through an SDL_Renderer into a view rectangle of the output, with a clip and one
 * level of masked layers. BeginFrame paints the bars and the view, and draws then name textures by
 * ids from the cache, for which Keep and Drop make and destroy the SDL textures. BeginLayer
 * redirects drawing to a texture of the view's size, EraseTriangles cuts holes in it, and EndLayer
 * composites it onto the screen. ApplyClip joins the caller's clip with the layer's bounds and
 * must run again whenever the clip, the bounds or the render target changes.
 */
#include "engine/backend/sdl/SdlRenderDevice.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

SDL_Rect ToSdl(RectInt r) {
    return {r.x, r.y, r.width, r.height};
}

// Rectangles that do not meet give a zero size, not a negative one: x 0 to 10 against x 20 to 25
// yields x 20 with width 0, which Empty recognises.
RectInt Intersect(RectInt a, RectInt b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Empty(RectInt r) {
    return r.width <= 0 || r.height <= 0;
}

} // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, Budget budget)
    : renderer_(renderer), cache_(*this, budget) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        cache_.LimitTextureSide(info.max_texture_width);
        cache_.LimitTextureSide(info.max_texture_height);
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The view covers the whole output, without bars, until SetView says otherwise.
    view_ = {0, 0, w, h};
}

SdlRenderDevice::~SdlRenderDevice() {
    // The renderer must still exist here, since the cached textures and the layer targets belong
    // to it.
    cache_.Clear();
    if (layer_) SDL_DestroyTexture(layer_);
    if (layerColor_) SDL_DestroyTexture(layerColor_);
}

// SDL copies the pixels into the texture, so the picture is not needed afterwards. On failure
// nothing is stored under the id.
bool SdlRenderDevice::Keep(TextureId id, SDL_Surface& picture) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, &picture);
    if (!texture) {
        Debug::LogError("[Render] Cannot make a {} x {} texture: {}", picture.w, picture.h,
                        SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    textures_[id] = texture;
    return true;
}

void SdlRenderDevice::Drop(TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

DrawStats SdlRenderDevice::stats() const {
    DrawStats s;
    // Assigns only the base part of DrawStats, which takes the cache's figures in one go; the
    // frame's own counters follow.
    static_cast<TextureCache::Stats&>(s) = cache_.stats();
    s.drawCalls = drawCalls_;
    s.layers = layers_;
    return s;
}

std::optional<PixelImage> SdlRenderDevice::ReadPixels() {
    if (Empty(view_)) return std::nullopt;
    PixelImage image;
    image.width = view_.width;
    image.height = view_.height;
    image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    SDL_SetRenderTarget(renderer_, nullptr);
    // The null rectangle means the current viewport, which BeginFrame set to the view, so the
    // buffer fits only while the view has not changed since. Rows are packed at four bytes a
    // pixel.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                             image.width * 4) != 0)
        return std::nullopt;
    return image;
}

void SdlRenderDevice::SetView(RectInt view, Color bars) {
    // Negative sizes become zero, which ApplyClip treats as nothing to draw on. SDL's viewport
    // follows at the next BeginFrame.
    view_ = {view.x, view.y, std::max(0, view.width), std::max(0, view.height)};
    bars_ = bars;
}

void SdlRenderDevice::BeginFrame(Color clear) {
    if (inLayer_) EndLayer();
    cache_.BeginFrame();
    drawCalls_ = 0;
    layers_ = 0;

    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const bool letterboxed =
        view_.x > 0 || view_.y > 0 || view_.width < outW || view_.height < outH;
    // SDL_RenderClear fills the whole output whatever the viewport, so with bars it lays down
    // their colour and the view is filled separately below. A 540 wide view at x 230 in a 1000
    // wide output leaves 230 pixels of bar on each side.
    const Color first = letterboxed ? bars_ : clear;
    SDL_SetRenderDrawColor(renderer_, Mathf::UnitToByte(first.r), Mathf::UnitToByte(first.g),
                           Mathf::UnitToByte(first.b), 255);
    SDL_RenderClear(renderer_);
    SDL_Rect v = ToSdl(view_);
    SDL_RenderSetViewport(renderer_, &v);
    if (letterboxed && !Empty(view_)) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, Mathf::UnitToByte(clear.r), Mathf::UnitToByte(clear.g),
                               Mathf::UnitToByte(clear.b), 255);
        // Coordinates count from the viewport's corner, so the view starts at 0, 0 here.
        SDL_Rect all{0, 0, view_.width, view_.height};
        SDL_RenderFillRect(renderer_, &all);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    clip_.reset();
    ApplyClip();
}

void SdlRenderDevice::EndFrame() {
    if (inLayer_) EndLayer();
    // An ignored layer that was not ended would otherwise swallow an EndLayer of the next frame.
    ignoredLayers_ = 0;
    clip_.reset();
    ApplyClip();
}

TextureInfo SdlRenderDevice::SpriteTexture(const Sprite& sprite, float scale) {
    return cache_.SpriteTexture(sprite, scale);
}

TextureInfo SdlRenderDevice::TextTexture(const TextStyle& style, std::string_view text) {
    return cache_.TextTexture(style, text);
}

Vector2 SdlRenderDevice::MeasureText(const TextStyle& style, std::string_view text) {
    return cache_.MeasureText(style, text);
}

// Returns the given indices untouched when no triangle needs separating, otherwise a list in
// scratchIndices_ that lasts until the next call. With `all` set, 0 1 2 0 2 3 becomes 0 1 2 0 0 0
// 0 2 3 0 0 0.
std::span<const int> SdlRenderDevice::SeparateRectangles(std::span<const RenderVertex> vertices,
                                                         std::span<const int> indices, bool all) {
    // The software renderer draws two triangles that make an upright rectangle as one copied or
    // filled rectangle. That copy ignores a texture turned a quarter (a plank standing upright)
    // and the fill blends, which would leave an erased part as it was; an empty triangle after
    // such a triangle keeps it apart from the next.
    auto turned = [&](size_t i) {
        const auto n = vertices.size();
        const auto a = static_cast<size_t>(indices[i]), b = static_cast<size_t>(indices[i + 1]),
                   c = static_cast<size_t>(indices[i + 2]);
        if (a >= n || b >= n || c >= n) return false; // SDL refuses the whole call
        const Vector2 d1 = vertices[b].position - vertices[a].position;
        const Vector2 d2 = vertices[c].position - vertices[a].position;
        const Vector2 e1 = vertices[b].uv - vertices[a].uv, e2 = vertices[c].uv - vertices[a].uv;
        // Twice the triangle's signed area, and the divisor below; the negated test turns away NaN
        // along with flat triangles.
        const float det = d1.x * d2.y - d2.x * d1.y;
        if (!(std::fabs(det) > 1e-12f)) return false;
        // How far u moves down the screen and v across it.
        const float duDy = (e2.x * d1.x - e1.x * d2.x) / det;
        const float dvDx = (e1.y * d2.y - e2.y * d1.y) / det;
        // An upright picture has u changing only across and v only down, so both are 0. Turned a
        // quarter, with u running 0 to 1 down 100 pixels and v 0 to 1 across 20, they are 0.01 and
        // 0.05.
        return std::fabs(duDy) > 1e-7f || std::fabs(dvDx) > 1e-7f;
    };
    bool any = all;
    for (size_t i = 0; !any && i + 2 < indices.size(); i += 3)
        any = turned(i);
    if (!any) return indices;
    scratchIndices_.clear();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        scratchIndices_.insert(scratchIndices_.end(), {indices[i], indices[i + 1], indices[i + 2]});
        if (all || turned(i))
            scratchIndices_.insert(scratchIndices_.end(), {indices[i], indices[i], indices[i]});
    }
    return scratchIndices_;
}

bool SdlRenderDevice::Draw(SDL_Texture* texture, std::span<const RenderVertex> vertices,
                           std::span<const int> indices, bool erase) {
    if (vertices.empty() || indices.empty()) return false;
    // The scratch buffer keeps its capacity between calls, so steady drawing does not allocate.
    scratch_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const RenderVertex& v = vertices[i];
        SDL_Vertex& s = scratch_[i];
        s.position = {v.position.x, v.position.y};
        // Transparent black empties the pixels it lands on, provided the caller has switched
        // blending off.
        s.color = erase ? SDL_Color{0, 0, 0, 0}
                        : SDL_Color{Mathf::UnitToByte(v.color.r), Mathf::UnitToByte(v.color.g),
                                    Mathf::UnitToByte(v.color.b), Mathf::UnitToByte(v.color.a)};
        s.tex_coord = {v.uv.x, v.uv.y};
    }
    ++drawCalls_;
    if (software_) indices = SeparateRectangles(vertices, indices, erase);
    return SDL_RenderGeometry(renderer_, texture, scratch_.data(),
                              static_cast<int>(scratch_.size()), indices.data(),
                              static_cast<int>(indices.size())) == 0;
}

void SdlRenderDevice::DrawTriangles(TextureId texture, std::span<const RenderVertex> vertices,
                                    std::span<const int> indices) {
    // Set by ApplyClip when the clip, the layer's bounds or the view leaves no area to draw in.
    if (drawsBlocked_) return;
    SDL_Texture* tex = nullptr;
    // Id 0 draws plain vertex colours without a texture.
    if (texture != 0) {
        auto it = textures_.find(texture);
        // A texture let go since the caller asked for it draws nothing rather than a box.
        if (it == textures_.end() || !cache_.Use(texture)) return;
        tex = it->second;
    }
    Draw(tex, vertices, indices, false);
}

void SdlRenderDevice::SetClip(std::optional<RectInt> clip) {
    clip_ = clip;
    ApplyClip();
}

// Clip rectangles count from the view's corner. They hold inside a layer too, because the layer
// texture has the view's size and so shares its coordinates.
void SdlRenderDevice::ApplyClip() {
    std::optional<RectInt> effective = clip_;
    if (inLayer_) effective = clip_ ? Intersect(*clip_, layerBounds_) : layerBounds_;
    if (effective && Empty(*effective)) {
        // SDL reads an empty clip rectangle as no clip at all, so an empty one blocks drawing.
        drawsBlocked_ = true;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    drawsBlocked_ = Empty(view_);
    if (effective) {
        SDL_Rect r = ToSdl(*effective);
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

// Makes the layer textures on first use and again when the view's size changes. After a failure
// both pointers are null, so the next layer tries afresh.
bool SdlRenderDevice::EnsureLayerTargets() {
    int w = 0, h = 0;
    if (layer_) SDL_QueryTexture(layer_, nullptr, nullptr, &w, &h);
    if (layer_ && w == view_.width && h == view_.height) return true;
    if (layer_) SDL_DestroyTexture(layer_);
    if (layerColor_) SDL_DestroyTexture(layerColor_);
    layer_ = layerColor_ = nullptr;
    if (Empty(view_)) return false;
    layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               view_.width, view_.height);
    if (!layer_) {
        Debug::LogError("[Render] Cannot make a {} x {} layer: {}", view_.width, view_.height,
                        SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(layer_, SDL_ScaleModeNearest);
    // Drawing blended onto a transparent layer leaves it premultiplied; compositing must add its
    // colour as it is, or the soft edges of everything in a masked group turn dark.
    const SDL_BlendMode premultiplied = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (SDL_SetTextureBlendMode(layer_, premultiplied) == 0) {
        // A nonzero value tells EndLayer that one blended copy is enough.
        layerBlend_ = static_cast<int>(premultiplied);
        return true;
    }
    // Without custom blending (the software renderer) the same sum comes from two passes: the
    // layer's coverage darkens what lies below, then its colour, copied without alpha, is added.
    layerBlend_ = 0;
    // Additive blending multiplies the source by its alpha. A format without alpha makes that
    // factor 1, so colour that is already premultiplied is not scaled twice.
    layerColor_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                    view_.width, view_.height);
    if (!layerColor_) {
        Debug::LogError("[Render] Cannot make a {} x {} layer: {}", view_.width, view_.height,
                        SDL_GetError());
        // Both go together: a layer_ left behind would pass the size check next time with no
        // colour target beside it.
        SDL_DestroyTexture(layer_);
        layer_ = nullptr;
        return false;
    }
    SDL_SetTextureScaleMode(layerColor_, SDL_ScaleModeNearest);
    return true;
}

void SdlRenderDevice::BeginLayer(RectInt bounds) {
    if (inLayer_ || ignoredLayers_ > 0) {
        if (!warnedNesting_) Debug::LogError("[Render] Layers do not nest; drawing it unmasked");
        warnedNesting_ = true;
        // Counted so that the matching EndLayer is skipped too. Drawing in between goes to
        // whatever target is current.
        ++ignoredLayers_;
        return;
    }
    if (!EnsureLayerTargets()) {
        ++ignoredLayers_;
        return;
    }
    ++layers_;
    inLayer_ = true;
    // Cut to the view, so bounds of x -10 and width 50 become x 0 and width 40.
    layerBounds_ = Intersect(bounds, {0, 0, view_.width, view_.height});
    SDL_SetRenderTarget(renderer_, layer_);
    // Only the bounds are cleared (a whole-screen clear per group would cost more than drawing
    // it), with the clip lifted so that no stale pixel is left inside them.
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!Empty(layerBounds_)) {
        // With blending on, a fill of zero alpha would change nothing; it has to replace the
        // pixels.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_Rect r = ToSdl(layerBounds_);
        SDL_RenderFillRect(renderer_, &r);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    ApplyClip();
}

void SdlRenderDevice::EraseTriangles(std::span<const RenderVertex> vertices,
                                     std::span<const int> indices) {
    if (!inLayer_) {
        // Inside a layer that was ignored the erase is dropped silently, since there is no layer
        // of its own to cut and the holes would land in other drawing.
        if (ignoredLayers_ == 0 && !warnedErase_)
            Debug::LogError("[Render] EraseTriangles outside a layer is ignored");
        warnedErase_ = warnedErase_ || ignoredLayers_ == 0;
        return;
    }
    if (drawsBlocked_) return;
    // An untextured SDL_RenderGeometry call uses the renderer's draw blend mode, so this makes the
    // transparent vertices overwrite the layer. Blending is restored for the draws that follow.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    Draw(nullptr, vertices, indices, true);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderDevice::EndLayer(float alpha) {
    // Inner layers end first, so while any ignored ones are open this call belongs to one of them.
    if (ignoredLayers_ > 0) {
        --ignoredLayers_;
        return;
    }
    if (!inLayer_) return;
    // Cleared before ApplyClip, so the layer's bounds no longer narrow the clip on the screen. The
    // clip is set anew because the caller may have changed it while the layer was open.
    inLayer_ = false;
    SDL_SetRenderTarget(renderer_, nullptr);
    ApplyClip();
    const uint8_t a = Mathf::UnitToByte(alpha);
    if (Empty(layerBounds_) || a == 0 || drawsBlocked_) return;
    SDL_Rect r = ToSdl(layerBounds_);
    if (layerBlend_) {
        // The layer is premultiplied, so fading it scales colour and alpha alike. Half-covered
        // white holds about 128 in all four channels; at alpha 0.5 that drops to 64, and over a
        // grey of 200 the result is about 64 + 150 = 214.
        SDL_SetTextureColorMod(layer_, a, a, a);
        SDL_SetTextureAlphaMod(layer_, a);
        SDL_RenderCopy(renderer_, layer_, &r, &r);
        return;
    }
    SDL_SetRenderTarget(renderer_, layerColor_);
    // The colour copy takes the whole bounds; the caller's clip matters only for the two passes
    // onto the screen.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    // The darkening pass of the previous EndLayer left the modulation black, which would copy no
    // colour at all.
    SDL_SetTextureColorMod(layer_, 255, 255, 255);
    SDL_SetTextureAlphaMod(layer_, 255);
    SDL_RenderCopy(renderer_, layer_, &r, &r);
    SDL_SetRenderTarget(renderer_, nullptr);
    ApplyClip();
    // below * (1 - alpha * coverage)
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_BLEND);
    // Black at the layer's alpha only darkens: under half-covered white at alpha 0.5, a grey of
    // 200 falls to about 150.
    SDL_SetTextureColorMod(layer_, 0, 0, 0);
    SDL_SetTextureAlphaMod(layer_, a);
    SDL_RenderCopy(renderer_, layer_, &r, &r);
    // + alpha * colour
    SDL_SetTextureBlendMode(layerColor_, SDL_BLENDMODE_ADD);
    SDL_SetTextureColorMod(layerColor_, a, a, a);
    // Adds the faded colour, 64 in the same example, giving the 214 that the single blended copy
    // reaches.
    SDL_RenderCopy(renderer_, layerColor_, &r, &r);
}

} // namespace engine
