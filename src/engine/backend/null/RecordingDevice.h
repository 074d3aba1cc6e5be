#pragma once
// A drawing device for headless runs: it draws nothing and, while recording, keeps the list of
// what the frame drew (texture name, vertex bounds, colour, layers, clips) for tests to read.
// Text is measured without a font: each character is 0.55 × the pixel size wide, a line
// 1.2 × the pixel size high, plus the outline on both sides.

#include "engine/render/RenderDevice.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct DrawRecord {
    enum class Kind { Draw, BeginLayer, Erase, EndLayer, Clip };
    Kind kind = Kind::Draw;
    // Draw: the sprite's name or the text; empty when untextured.
    std::string name;
    TextureId texture = 0;
    bool text = false;
    // The scale the sprite texture was last asked for (device pixels per source pixel).
    float textureScale = 0;
    // Vertex bounds in device pixels (Draw, Erase).
    Vector2 min, max;
    // The first vertex's colour.
    Color color;
    // Where this record's vertices start in RecordingDevice::vertices(), and how many.
    size_t firstVertex = 0, vertexCount = 0, indexCount = 0;
    // BeginLayer's bounds, or the clip (none lifts it).
    std::optional<RectInt> rect;
    float alpha = 1; // EndLayer
};

class RecordingDevice : public RenderDevice {
public:
    explicit RecordingDevice(ScreenSize size = {}) : size_(size) {}

    // Off by default: a device that does not record costs next to nothing.
    void SetRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }
    void SetSize(ScreenSize size) { size_ = size; }

    // The current (or last finished) frame's records, in drawing order.
    const std::vector<DrawRecord>& records() const { return records_; }
    // Every vertex of the frame's records; a record's are at firstVertex.
    const std::vector<RenderVertex>& vertices() const { return vertices_; }
    Color clearColor() const { return clear_; }
    uint64_t framesBegun() const { return frames_; }
    bool inFrame() const { return inFrame_; }
    // Calls that break the device's rules (a draw outside a frame, layers nested or unbalanced,
    // an erase outside a layer), counted whether recording or not.
    int misuses() const { return misuses_; }
    // Draws of a texture name, in order.
    std::vector<const DrawRecord*> DrawsOf(std::string_view name) const;
    // The position of the first draw of a name among the frame's draws, or -1.
    int DrawIndexOf(std::string_view name) const;
    // Texture names of the frame's draws in order.
    std::vector<std::string> DrawNames() const;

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
    struct Texture {
        std::string name;
        bool text = false;
        float scale = 0;
    };
    TextureId Intern(std::unordered_map<std::string, TextureId>& ids, const std::string& key,
                     std::string_view name, bool text);
    DrawRecord& Add(DrawRecord::Kind kind, std::span<const RenderVertex> vertices, size_t indices);

    ScreenSize size_;
    bool recording_ = false;
    bool inFrame_ = false;
    bool inLayer_ = false;
    int misuses_ = 0;
    uint64_t frames_ = 0;
    Color clear_ = Color::black();
    std::vector<DrawRecord> records_;
    std::vector<RenderVertex> vertices_;
    TextureId nextId_ = 1;
    std::unordered_map<TextureId, Texture> textures_;
    std::unordered_map<std::string, TextureId> spriteIds_;
    std::unordered_map<std::string, TextureId> textIds_;
};

} // namespace engine
