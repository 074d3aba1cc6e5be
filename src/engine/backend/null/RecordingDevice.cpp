/*
 * Answers the drawing interface without drawing: it gives out texture ids and, while recording,
 * turns draws, erases, clips and layers into records. The vertices of all records share one list,
 * in which each record notes its own range. BeginFrame empties both lists, so a finished frame
 * stays readable until the next one starts. The frame and layer flags are kept up even when
 * recording is off, because the misuse count depends on them.
 */
#include "engine/backend/null/RecordingDevice.h"

#include "engine/render/Sprite.h"

#include <fmt/format.h>

namespace engine {
namespace {

// Text textures kept before the oldest are forgotten, so a changing timer cannot grow the table
// without bound.
constexpr size_t kMaxTextTextures = 4096;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts as
// one.
size_t CodePoints(std::string_view text) {
    size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

void RecordingDevice::BeginFrame(Color clear) {
    // A frame or layer left open is counted once, then the flags are reset so that the mistake
    // does not carry over.
    if (inFrame_ || inLayer_) ++misuses_;
    inFrame_ = true;
    inLayer_ = false;
    ++frames_;
    clear_ = clear;
    records_.clear();
    vertices_.clear();
}

void RecordingDevice::EndFrame() {
    if (!inFrame_ || inLayer_) ++misuses_;
    inFrame_ = false;
    inLayer_ = false;
}

// Returns the id already given to `key`, or makes a new one. Sprites and texts have separate key
// tables but draw on the same counter, so their ids never clash in textures_.
TextureId RecordingDevice::Intern(std::unordered_map<std::string, TextureId>& ids,
                                  const std::string& key, std::string_view name, bool text) {
    if (auto it = ids.find(key); it != ids.end()) return it->second;
    // A full text table is emptied as a whole. Ids given out before then are unknown to textures_,
    // and a text asked for again gets a new id.
    if (text && ids.size() >= kMaxTextTextures) {
        for (const auto& [k, id] : ids)
            textures_.erase(id);
        ids.clear();
    }
    TextureId id = nextId_++;
    ids.emplace(key, id);
    textures_[id] = Texture{std::string(name), text, 0};
    return id;
}

TextureInfo RecordingDevice::SpriteTexture(const Sprite& sprite, float scale) {
    // Sprites are told apart by name alone, so two with the same name share an id.
    TextureId id = Intern(spriteIds_, sprite.name(), sprite.name(), false);
    // Overwritten at each request, so a draw records the latest scale and not the one its size was
    // computed with.
    textures_[id].scale = scale;
    Vector2 px = sprite.pixelSize() * scale;
    return {id, std::max(1, static_cast<int>(std::ceil(px.x))),
            std::max(1, static_cast<int>(std::ceil(px.y)))};
}

TextureInfo RecordingDevice::TextTexture(const TextStyle& style, std::string_view text) {
    // The key joins the text with the style values listed here, so a change in any of them gives
    // another texture.
    std::string key = fmt::format("{}\n{}\n{}\n{}\n{},{},{},{}", style.font, style.pixelSize,
                                  style.outlineWidth, text, style.outlineColor.r,
                                  style.outlineColor.g, style.outlineColor.b, style.outlineColor.a);
    TextureId id = Intern(textIds_, key, text, true);
    Vector2 s = MeasureText(style, text);
    return {id, static_cast<int>(std::ceil(s.x)), static_cast<int>(std::ceil(s.y))};
}

// Three characters at pixel size 20 with an outline of 1 measure 0.55 × 20 × 3 + 2 = 35 by 1.2 ×
// 20 + 2 = 26. Negative sizes and outlines count as zero.
Vector2 RecordingDevice::MeasureText(const TextStyle& style, std::string_view text) {
    float outline = std::max(0.0f, style.outlineWidth) * 2;
    float px = static_cast<float>(std::max(0, style.pixelSize));
    return {0.55f * px * static_cast<float>(CodePoints(text)) + outline, 1.2f * px + outline};
}

// The returned reference holds only until the next Add, which may move the records in memory.
DrawRecord& RecordingDevice::Add(DrawRecord::Kind kind, std::span<const RenderVertex> vertices,
                                 size_t indices) {
    DrawRecord& r = records_.emplace_back();
    r.kind = kind;
    // Must be read before the vertices are appended below, while the list's size is still this
    // record's start.
    r.firstVertex = vertices_.size();
    r.vertexCount = vertices.size();
    r.indexCount = indices;
    if (!vertices.empty()) {
        r.color = vertices.front().color;
        // Starting from the first vertex, not from zero, keeps the origin out of the bounds.
        r.min = r.max = vertices.front().position;
        for (const RenderVertex& v : vertices) {
            r.min = {std::min(r.min.x, v.position.x), std::min(r.min.y, v.position.y)};
            r.max = {std::max(r.max.x, v.position.x), std::max(r.max.y, v.position.y)};
        }
        vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    }
    return r;
}

void RecordingDevice::DrawTriangles(TextureId texture, std::span<const RenderVertex> vertices,
                                    std::span<const int> indices) {
    if (!inFrame_) ++misuses_;
    // Several bad indices in one call count as one misuse, and the draw is still recorded.
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            ++misuses_;
            break;
        }
    if (!recording_) return;
    DrawRecord& r = Add(DrawRecord::Kind::Draw, vertices, indices.size());
    r.texture = texture;
    // An unknown texture id leaves the name empty, as for an untextured draw.
    if (auto it = textures_.find(texture); it != textures_.end()) {
        r.name = it->second.name;
        r.text = it->second.text;
        r.textureScale = it->second.scale;
    }
}

void RecordingDevice::SetClip(std::optional<RectInt> clip) {
    if (!recording_) return;
    Add(DrawRecord::Kind::Clip, {}, 0).rect = clip;
}

void RecordingDevice::BeginLayer(RectInt bounds) {
    if (!inFrame_ || inLayer_) ++misuses_;
    inLayer_ = true;
    if (!recording_) return;
    Add(DrawRecord::Kind::BeginLayer, {}, 0).rect = bounds;
}

void RecordingDevice::EraseTriangles(std::span<const RenderVertex> vertices,
                                     std::span<const int> indices) {
    if (!inLayer_) ++misuses_;
    if (!recording_) return;
    Add(DrawRecord::Kind::Erase, vertices, indices.size());
}

void RecordingDevice::EndLayer(float alpha) {
    if (!inLayer_) ++misuses_;
    inLayer_ = false;
    if (!recording_) return;
    Add(DrawRecord::Kind::EndLayer, {}, 0).alpha = alpha;
}

// The pointers lead into records_ and go stale once another record is added or a frame begins.
std::vector<const DrawRecord*> RecordingDevice::DrawsOf(std::string_view name) const {
    std::vector<const DrawRecord*> out;
    for (const DrawRecord& r : records_)
        if (r.kind == DrawRecord::Kind::Draw && r.name == name) out.push_back(&r);
    return out;
}

// Counts draws only: after a clip, draw "a", an erase and draw "b", the index of "b" is 1.
int RecordingDevice::DrawIndexOf(std::string_view name) const {
    int index = 0;
    for (const DrawRecord& r : records_) {
        if (r.kind != DrawRecord::Kind::Draw) continue;
        if (r.name == name) return index;
        ++index;
    }
    return -1;
}

std::vector<std::string> RecordingDevice::DrawNames() const {
    std::vector<std::string> out;
    for (const DrawRecord& r : records_)
        if (r.kind == DrawRecord::Kind::Draw) out.push_back(r.name);
    return out;
}

} // namespace engine
