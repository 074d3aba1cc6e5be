#pragma once
// Collects the triangles of UI graphics in device pixels and hands them to the render device,
// one draw per run of the same texture and clip.

#include "engine/render/RenderDevice.h"
#include "engine/ui/RectTransform.h"

#include <optional>
#include <span>
#include <vector>

namespace engine {

class CanvasBatch {
public:
    void Begin(RenderDevice& device);
    // Sends what is left and lifts the clip.
    void End();
    RenderDevice& device() const { return *device_; }

    // The element being drawn: its local space to device pixels, the alpha of the groups above
    // it, device pixels per canvas unit (for textures of the right resolution) and the canvas's
    // sprite pixels per canvas unit.
    void SetElement(const Matrix34& localToDevice, float alpha, float rasterScale,
                    float referencePixelsPerUnit);
    float alpha() const { return alpha_; }
    float rasterScale() const { return rasterScale_; }
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    Vector2 ToDevice(Vector2 local) const;

    // A rectangle in local coordinates with texture coordinates (origin top left of the texture).
    void AddQuad(TextureId texture, const Rect& r, Vector2 uvTopLeft, Vector2 uvBottomRight,
                 Color color);
    // Triangles in local coordinates; `uvs` matches `positions`.
    void AddTriangles(TextureId texture, std::span<const Vector2> positions,
                      std::span<const Vector2> uvs, Color color, std::span<const int> indices);

    void SetClip(std::optional<RectInt> clip);
    // Draw calls sent since Begin.
    int drawCalls() const { return drawCalls_; }

private:
    void Use(TextureId texture);
    void Flush();

    RenderDevice* device_ = nullptr;
    Matrix34 toDevice_;
    float alpha_ = 1;
    float rasterScale_ = 1;
    float referencePixelsPerUnit_ = 100;
    TextureId texture_ = 0;
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
    std::optional<RectInt> clip_;
    int drawCalls_ = 0;
};

} // namespace engine
