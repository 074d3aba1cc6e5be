#pragma once
// RenderDevice on an SDL_Renderer (the GPU-backed ones; the software path is RasterRenderDevice).
// Frames are drawn into the view rectangle the back end gives (the letterboxed 9:16 area of the
// window); device pixels are relative to it. Textures come from the TextureCache.

#include "engine/backend/sdl/PixelImage.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/render/RenderDevice.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class SdlRenderDevice : public RenderDevice, private TextureCache::Store {
public:
    using Budget = TextureCache::Budget;

    explicit SdlRenderDevice(SDL_Renderer* renderer, Budget budget);
    explicit SdlRenderDevice(SDL_Renderer* renderer) : SdlRenderDevice(renderer, Budget{}) {}
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    // Where frames go inside the renderer's output, in output pixels; `bars` fills the rest.
    void SetView(RectInt view, Color bars);
    RectInt view() const { return view_; }
    DrawStats stats() const;
    // The view as drawn so far in this frame; none when the renderer cannot read it back.
    std::optional<PixelImage> ReadPixels();

    ScreenSize size() const override { return {view_.width, view_.height}; }
    void BeginFrame(Color clear) override;
    void EndFrame() override;
    TextureInfo SpriteTexture(const Sprite& sprite, float scale) override;
    TextureInfo TextTexture(const TextStyle& style, std::string_view text) override;
    Vector2 MeasureText(const TextStyle& style, std::string_view text) override;
    void DrawTriangles(TextureId texture, std::span<const RenderVertex> vertices,
                       std::span<const int> indices) override;
    void SetClip(std::optional<RectInt> clip) override;
    void BeginLayer(RectInt bounds) override;
    void EraseTriangles(std::span<const RenderVertex> vertices,
                        std::span<const int> indices) override;
    void EndLayer(float alpha = 1) override;

private:
    bool Keep(TextureId id, SDL_Surface& picture) override;
    void Drop(TextureId id) override;
    std::span<const int> SeparateRectangles(std::span<const RenderVertex> vertices,
                                            std::span<const int> indices, bool all);
    bool Draw(SDL_Texture* texture, std::span<const RenderVertex> vertices,
              std::span<const int> indices, bool erase);
    void ApplyClip();
    bool EnsureLayerTargets();

    SDL_Renderer* renderer_;
    bool software_ = false;
    RectInt view_;
    Color bars_ = Color::black();
    int drawCalls_ = 0, layers_ = 0;
    std::unordered_map<TextureId, SDL_Texture*> textures_;
    std::vector<SDL_Vertex> scratch_;
    std::vector<int> scratchIndices_;

    std::optional<RectInt> clip_;
    bool drawsBlocked_ = false; // an empty clip, layer or view
    bool inLayer_ = false;
    int ignoredLayers_ = 0;
    RectInt layerBounds_;
    SDL_Texture* layer_ = nullptr;      // where a masked group is drawn
    SDL_Texture* layerColor_ = nullptr; // its colour without alpha, when compositing in two passes
    int layerBlend_ = 0;                // premultiplied blend mode, or 0 when unsupported
    bool warnedNesting_ = false, warnedErase_ = false;
    TextureCache cache_; // last: it lets its textures go through this device
};

} // namespace engine
