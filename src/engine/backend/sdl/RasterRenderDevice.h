#pragma once
// RenderDevice in software, for offscreen runs (screenshots, tests, benchmarks) and machines
// without a GPU: draws are recorded during the frame and rasterised at EndFrame in bands of rows
// on a few threads, each band running every command in order, so the picture is the same
// whatever the number of threads. Frames are premultiplied, which makes masked groups
// (offscreen layers) composite exactly. Textures come from the TextureCache.

#include "engine/backend/sdl/PixelImage.h"
#include "engine/backend/sdl/Raster.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/backend/sdl/WorkerPool.h"
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

class RasterRenderDevice : public RenderDevice, private TextureCache::Store {
public:
    // `threads` as WorkerPool takes them; 1 draws on the caller's thread alone.
    explicit RasterRenderDevice(ScreenSize size, int threads = 0, TextureCache::Budget budget = {});
    ~RasterRenderDevice() override;
    RasterRenderDevice(const RasterRenderDevice&) = delete;
    RasterRenderDevice& operator=(const RasterRenderDevice&) = delete;

    // Takes effect at the next frame.
    void SetSize(ScreenSize size);
    // 32-bit xRGB pixels each finished frame is also copied into, its top-left corner at `at`
    // (a window's own pixels): the copy is shared out with the drawing. None stops the copies.
    struct Output {
        void* pixels = nullptr;
        int pitch = 0; // bytes a row
        int width = 0, height = 0;
        int x = 0, y = 0;
    };
    void SetOutput(std::optional<Output> output) { output_ = output; }
    bool hasOutput() const { return output_.has_value(); }
    // The last finished frame: premultiplied and opaque.
    const raster::Image& frame() const { return frame_; }
    // The last finished frame as straight RGBA.
    PixelImage ReadPixels() const;
    DrawStats stats() const;
    int threads() const { return pool_.threads(); }

    ScreenSize size() const override { return size_; }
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
    struct Command {
        enum class Kind : uint8_t { Fill, Draw, Erase, BeginLayer, EndLayer } kind;
        raster::Region region;                  // the pixels it may touch
        const raster::Image* texture = nullptr; // Draw; none for plain colour
        uint32_t first = 0, count = 0;          // triangles' vertices in vertices_
        raster::Pixel color = 0;                // Fill
        uint8_t alpha = 255;                    // EndLayer
    };
    struct Held {
        std::shared_ptr<const raster::Image> image;
        uint64_t frame = 0; // the last frame a command used it in
    };

    bool Keep(TextureId id, SDL_Surface& picture) override;
    void Drop(TextureId id) override;
    // The region a draw may touch now: the screen, the layer and the clip.
    raster::Region DrawRegion() const;
    bool Record(Command::Kind kind, const raster::Image* texture,
                std::span<const RenderVertex> vertices, std::span<const int> indices);
    void Flush();
    void RunBand(int band, int bands);

    ScreenSize size_;
    ScreenSize pendingSize_;
    std::optional<Output> output_;
    raster::Image frame_, layer_;
    std::vector<Command> commands_;
    std::vector<RenderVertex> vertices_;
    std::unordered_map<TextureId, Held> textures_;
    std::vector<std::shared_ptr<const raster::Image>> inFlight_; // used by recorded commands
    uint64_t frameNumber_ = 0;
    bool recording_ = false;
    int drawCalls_ = 0, layers_ = 0;

    std::optional<RectInt> clip_;
    bool inLayer_ = false;
    int ignoredLayers_ = 0;
    raster::Region layerBounds_;
    bool warnedNesting_ = false, warnedErase_ = false, warnedIndices_ = false;
    WorkerPool pool_;
    TextureCache cache_; // last: it lets its textures go through this device
};

} // namespace engine
