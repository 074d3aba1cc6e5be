#include "engine/ui/Image.h"

#include "engine/ui/CanvasBatch.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The largest rectangle of the sprite's shape inside `r`, placed by the pivot.
Rect FitAspect(const Rect& r, Vector2 spriteSize, Vector2 pivot) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float aspect = spriteSize.x / spriteSize.y;
    Rect out = r;
    // A 200x100 sprite in a 400x100 rectangle becomes 200 wide, and the pivot shares out the 200
    // left over: at 0.5 it moves right by 100.
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x += (r.width - out.width) * pivot.x;
    } else {
        out.height = r.width / aspect;
        out.y += (r.height - out.height) * pivot.y;
    }
    return out;
}

// Texture coordinates of a local point of `r` (texture origin top left).
Vector2 UvOf(const Rect& r, Vector2 p) {
    // Local y runs up and texture rows run down, hence the 1 minus; a side of zero length gives 0
    // instead of a division by zero.
    return {r.width != 0 ? (p.x - r.x) / r.width : 0,
            r.height != 0 ? 1 - (p.y - r.y) / r.height : 0};
}

// The point where a ray from the centre at `angle` leaves the square [-1, 1]^2.
Vector2 SquareEdge(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    // The larger of the two is at least about 0.7, so the division is sound; 45 degrees gives the
    // corner (1, 1).
    const float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}

bool HasBorder(const Sprite& s) {
    const SpriteBorder b = s.border();
    return b.left + b.right + b.top + b.bottom > 0;
}

// A 9-slice's border widths in canvas units.
struct SliceInsets {
    float left, right, bottom, top;
};

// The sprite's border at `unitsPerPixel`; a rectangle smaller than its borders shrinks them in
// proportion.
SliceInsets FitInsets(const SpriteBorder& b, float unitsPerPixel, const Rect& rect) {
    SliceInsets in{b.left * unitsPerPixel, b.right * unitsPerPixel, b.bottom * unitsPerPixel,
                   b.top * unitsPerPixel};
    if (in.left + in.right > rect.width && in.left + in.right > 0) {
        const float k = rect.width / (in.left + in.right);
        in.left *= k, in.right *= k;
    }
    if (in.bottom + in.top > rect.height && in.bottom + in.top > 0) {
        const float k = rect.height / (in.bottom + in.top);
        in.bottom *= k, in.top *= k;
    }
    return in;
}

// A 4 x 4 grid of points cut by the insets, drawn as its nine cells (the middle one only when
// `fillCenter`).
void AddNineSlice(CanvasBatch& batch, TextureId tex, const Rect& rect, const SliceInsets& in,
                  const SpriteBorder& b, Vector2 px, bool fillCenter, Color c) {
    const float xs[4] = {rect.xMin(), rect.xMin() + in.left, rect.xMax() - in.right, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + in.bottom, rect.yMax() - in.top, rect.yMax()};
    const float us[4] = {0, b.left / px.x, 1 - b.right / px.x, 1};
    // Texture rows run top down.
    const float vs[4] = {1, 1 - b.bottom / px.y, b.top / px.y, 0};
    Vector2 positions[16], uvs[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            positions[j * 4 + i] = {xs[i], ys[j]};
            uvs[j * 4 + i] = {us[i], vs[j]};
        }
    int indices[54];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            const int a = j * 4 + i;
            const int quad[6] = {a + 4, a + 5, a + 1, a + 4, a + 1, a};
            for (int q : quad)
                indices[n++] = q;
        }
    batch.AddTriangles(tex, positions, uvs, c,
                       std::span<const int>(indices, static_cast<size_t>(n)));
}

// A radial fill's outline in the square [-1, 1]^2: the centre, then the edge from `start` over
// `sweep` in direction `dir` (+1 anticlockwise), corners included. Angles are taken in the
// rectangle squeezed to a square. Returns the number of points (at most 7).
int RadialOutline(float start, float sweep, float dir, Vector2 (&square)[7]) {
    int count = 0;
    square[count++] = {0, 0};
    square[count++] = SquareEdge(start);
    // Corners sit at odd multiples of 45 degrees; take those strictly inside the sweep, in
    // sweep order.
    float corners[4];
    int cornerCount = 0;
    for (int k = 0; k < 4; ++k) {
        const float angle = (2 * static_cast<float>(k) + 1) * kPi / 4;
        float along = dir > 0 ? angle - start : start - angle;
        along = std::fmod(along, 2 * kPi);
        if (along < 0) along += 2 * kPi;
        if (along > 1e-6f && along < sweep - 1e-6f) corners[cornerCount++] = along;
    }
    // An insertion sort: std::sort on four values trips a false array-bounds warning in GCC 12.
    for (int i = 1; i < cornerCount; ++i)
        for (int j = i; j > 0 && corners[j] < corners[j - 1]; --j)
            std::swap(corners[j], corners[j - 1]);
    for (int k = 0; k < cornerCount; ++k)
        square[count++] = SquareEdge(start + dir * corners[k]);
    square[count++] = SquareEdge(start + dir * sweep);
    return count;
}

} // namespace

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    const float ppu = sprite->pixelsPerUnit() > 0 ? sprite->pixelsPerUnit() : 100;
    rt->SetAnchorMax(rt->anchorMin());
    // A sprite 200 pixels wide at 50 pixels per unit becomes 400 units wide.
    rt->SetSizeDelta(sprite->pixelSize() * (100.0f / ppu));
}

void Image::Draw(CanvasBatch& batch, const Rect& rect) {
    const Color c = drawColor();
    if (c.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    if (type == Type::Sliced && sprite && HasBorder(*sprite)) {
        DrawSliced(batch, rect, c);
        return;
    }
    const Rect r = DrawnRect(rect);
    const TextureId tex = TextureFor(batch, r);
    if (type != Type::Filled || fillAmount_ >= 1)
        batch.AddQuad(tex, r, {0, 0}, {1, 1}, c);
    else if (fillAmount_ <= 0)
        return;
    else if (fillMethod == FillMethod::Radial360)
        DrawRadialFill(batch, r, tex, c);
    else
        DrawLinearFill(batch, r, tex, c);
}

Rect Image::DrawnRect(const Rect& rect) const {
    const Sprite* s = sprite.get();
    if (!preserveAspect || !s || type == Type::Sliced) return rect;
    const RectTransform* rt = rectTransform();
    return FitAspect(rect, s->pixelSize(), rt ? rt->pivot() : Vector2{0.5f, 0.5f});
}

TextureId Image::TextureFor(CanvasBatch& batch, const Rect& r) const {
    const Sprite* s = sprite.get();
    if (!s) return 0;
    const Vector2 px = s->pixelSize();
    const float scale = batch.rasterScale() * std::max(r.width / px.x, r.height / px.y);
    return batch.device().SpriteTexture(*s, scale).id;
}

void Image::DrawSliced(CanvasBatch& batch, const Rect& rect, Color c) const {
    const Sprite& s = *sprite;
    const float ppu = s.pixelsPerUnit() > 0 ? s.pixelsPerUnit() : 100;
    const float multiplier = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    const float unitsPerPixel = batch.referencePixelsPerUnit() / ppu / multiplier;
    const SliceInsets insets = FitInsets(s.border(), unitsPerPixel, rect);
    const TextureId tex = batch.device().SpriteTexture(s, batch.rasterScale() * unitsPerPixel).id;
    AddNineSlice(batch, tex, rect, insets, s.border(), s.pixelSize(), fillCenter, c);
}

void Image::DrawLinearFill(CanvasBatch& batch, const Rect& r, TextureId tex, Color c) const {
    Rect part = r;
    if (fillMethod == FillMethod::Horizontal) {
        part.width = r.width * fillAmount_;
        if (fillOrigin == Right) part.x = r.xMax() - part.width;
    } else {
        part.height = r.height * fillAmount_;
        if (fillOrigin == Top) part.y = r.yMax() - part.height;
    }
    batch.AddQuad(tex, part, UvOf(r, {part.xMin(), part.yMax()}),
                  UvOf(r, {part.xMax(), part.yMin()}), c);
}

// A fan from the rectangle's centre through its outline.
void Image::DrawRadialFill(CanvasBatch& batch, const Rect& r, TextureId tex, Color c) const {
    static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};
    Vector2 square[7];
    const int count = RadialOutline(kStart[std::clamp(fillOrigin, 0, 3)], 2 * kPi * fillAmount_,
                                    fillClockwise ? -1.0f : 1.0f, square);
    const Vector2 center = r.center();
    Vector2 positions[7], uvs[7];
    for (int i = 0; i < count; ++i) {
        positions[i] = {center.x + square[i].x * r.width * 0.5f,
                        center.y + square[i].y * r.height * 0.5f};
        uvs[i] = UvOf(r, positions[i]);
    }
    int indices[15];
    int n = 0;
    for (int i = 1; i + 1 < count; ++i) {
        indices[n++] = 0;
        indices[n++] = i;
        indices[n++] = i + 1;
    }
    batch.AddTriangles(tex, std::span<const Vector2>(positions, static_cast<size_t>(count)),
                       std::span<const Vector2>(uvs, static_cast<size_t>(count)), c,
                       std::span<const int>(indices, static_cast<size_t>(n)));
}

} // namespace engine
