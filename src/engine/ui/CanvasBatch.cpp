/*
 * Gathers UI geometry into as few draw calls as it can. Vertices are transformed and faded as they
 * are added, so elements with different matrices and alphas share a batch, and only a change of
 * texture or clip, or End, sends it to the device. Begin must come first because it sets the
 * device, and SetElement must precede the geometry it applies to.
 */
#include "engine/ui/CanvasBatch.h"

namespace engine {

void CanvasBatch::Begin(RenderDevice& device) {
    device_ = &device;
    vertices_.clear();
    indices_.clear();
    texture_ = 0;
    clip_.reset();
    drawCalls_ = 0;
}

void CanvasBatch::End() {
    // The last batch is drawn while its clip is still set; only then is the device's clip removed
    // for whatever draws next.
    Flush();
    if (clip_) device_->SetClip(std::nullopt);
    clip_.reset();
}

void CanvasBatch::SetElement(const Matrix34& localToDevice, float alpha, float rasterScale,
                             float referencePixelsPerUnit) {
    toDevice_ = localToDevice;
    alpha_ = alpha;
    rasterScale_ = rasterScale;
    referencePixelsPerUnit_ = referencePixelsPerUnit;
}

Vector2 CanvasBatch::ToDevice(Vector2 local) const {
    Vector3 p = toDevice_.MultiplyPoint({local.x, local.y, 0});
    return {p.x, p.y};
}

void CanvasBatch::Use(TextureId texture) {
    // Waiting triangles belong to the old texture, so they are drawn before it is replaced.
    if (texture != texture_ && !indices_.empty()) Flush();
    texture_ = texture;
}

void CanvasBatch::Flush() {
    if (indices_.empty()) return;
    device_->DrawTriangles(texture_, vertices_, indices_);
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

void CanvasBatch::AddQuad(TextureId texture, const Rect& r, Vector2 uvTopLeft,
                          Vector2 uvBottomRight, Color color) {
    // Corners run from top left through top right and bottom right to bottom left. Local y points
    // up, so yMax pairs with the top of the texture.
    const Vector2 positions[4] = {
        {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}, {r.xMin(), r.yMin()}};
    const Vector2 uvs[4] = {
        uvTopLeft, {uvBottomRight.x, uvTopLeft.y}, uvBottomRight, {uvTopLeft.x, uvBottomRight.y}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(texture, positions, uvs, color, kIndices);
}

void CanvasBatch::AddTriangles(TextureId texture, std::span<const Vector2> positions,
                               std::span<const Vector2> uvs, Color color,
                               std::span<const int> indices) {
    if (positions.empty() || indices.empty()) return;
    Use(texture);
    color.a *= alpha_;
    // Callers number their vertices from 0. For a second quad in the batch the base is 4, so 0, 1,
    // 2, 0, 2, 3 becomes 4, 5, 6, 4, 6, 7.
    const int base = static_cast<int>(vertices_.size());
    // Positions without a matching uv get a zero one.
    for (size_t i = 0; i < positions.size(); ++i)
        vertices_.push_back({ToDevice(positions[i]), color, i < uvs.size() ? uvs[i] : Vector2{}});
    for (int index : indices)
        indices_.push_back(base + index);
}

void CanvasBatch::SetClip(std::optional<RectInt> clip) {
    if (clip == clip_) return;
    // Triangles already collected were meant for the old clip, so they are drawn before the device
    // switches.
    Flush();
    clip_ = clip;
    device_->SetClip(clip);
}

} // namespace engine
