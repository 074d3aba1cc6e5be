#include "engine/backend/sdl/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::raster {
namespace {

uint32_t ChannelByte(float v) {
    return Mathf::UnitToByte(v);
}

// Every channel of `p` times f / 255.
inline Pixel Scale(Pixel p, uint32_t f) {
    uint32_t rb = (p & 0xFF00FF) * f + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    uint32_t ag = ((p >> 8) & 0xFF00FF) * f + 0x800080;
    ag = (ag + ((ag >> 8) & 0xFF00FF)) & 0xFF00FF00;
    return rb | ag;
}

// Premultiplied "over". Channels never exceed alpha, so the sum cannot carry.
inline Pixel Over(Pixel dst, Pixel src) {
    const uint32_t sa = src >> 24;
    if (sa == 255) return src;
    if (src == 0) return dst;
    return src + Scale(dst, 255 - sa);
}

// (256 - w) * a + w * b, w in 0..255.
inline Pixel Lerp(Pixel a, Pixel b, uint32_t w) {
    const uint32_t iw = 256 - w;
    const uint32_t rb = (((a & 0xFF00FF) * iw + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
    const uint32_t ag = (((a >> 8) & 0xFF00FF) * iw + ((b >> 8) & 0xFF00FF) * w) & 0xFF00FF00;
    return rb | ag;
}

// Two pixels at a time, a channel a lane (B, G, R, A of the first pixel, then of the second):
// GCC and Clang turn these into SSE2 on x86 and NEON on ARM.
typedef uint16_t Lanes __attribute__((vector_size(16)));
typedef uint16_t HalfLanes __attribute__((vector_size(8)));
typedef uint8_t Bytes __attribute__((vector_size(8)));

#if defined(__SSE2__)
// SSE2 widens and packs bytes in one instruction each, where the generic conversions cost many.
inline Lanes Load2(const Pixel* p) {
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return reinterpret_cast<Lanes>(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
}
inline Lanes Pair(Pixel a, Pixel b) {
    const __m128i both = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)),
                                            _mm_cvtsi32_si128(static_cast<int>(b)));
    return reinterpret_cast<Lanes>(_mm_unpacklo_epi8(both, _mm_setzero_si128()));
}
inline void Store2(Pixel* p, Lanes v) {
    const __m128i lanes = reinterpret_cast<__m128i>(v);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lanes, lanes));
}
#else
inline Lanes Load2(const Pixel* p) {
    Bytes b;
    std::memcpy(&b, p, sizeof b);
    return __builtin_convertvector(b, Lanes);
}
inline Lanes Pair(Pixel a, Pixel b) {
    const Pixel both[2] = {a, b};
    return Load2(both);
}
inline void Store2(Pixel* p, Lanes v) {
    const Bytes b = __builtin_convertvector(v, Bytes);
    std::memcpy(p, &b, sizeof b);
}
#endif
inline Lanes Splat(uint16_t v) {
    return Lanes{v, v, v, v, v, v, v, v};
}
inline Lanes AlphaOf(Lanes v) {
    return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7);
}
// x / 255, rounded, for x up to 255 * 255.
inline Lanes Div255(Lanes x) {
    x += Splat(128);
    return (x + (x >> 8)) >> 8;
}
inline Lanes Over2(Lanes dst, Lanes src) {
    return src + Div255(dst * (Splat(255) - AlphaOf(src)));
}
inline Lanes Modulate2(Lanes p, Lanes c) {
    return (p * c + Splat(255)) >> 8;
}

// Bilinear between the four texels at r0[x], r0[x + dx], r1[x], r1[x + dx], weights 0..255.
inline HalfLanes Bilinear4(const Pixel* r0, const Pixel* r1, int x, int dx, uint32_t wx,
                           uint32_t wy) {
    const Lanes top = dx ? Load2(r0 + x) : Pair(r0[x], r0[x]);
    const Lanes bottom = dx ? Load2(r1 + x) : Pair(r1[x], r1[x]);
    const auto w = static_cast<uint16_t>(wy);
    const Lanes column = (top * Splat(static_cast<uint16_t>(256 - w)) + bottom * Splat(w)) >> 8;
    const auto ix = static_cast<uint16_t>(256 - wx), fx = static_cast<uint16_t>(wx);
    const Lanes weighted = column * Lanes{ix, ix, ix, ix, fx, fx, fx, fx};
    const HalfLanes left = __builtin_shufflevector(weighted, weighted, 0, 1, 2, 3);
    const HalfLanes right = __builtin_shufflevector(weighted, weighted, 4, 5, 6, 7);
    return (left + right) >> 8;
}
inline Lanes Join(HalfLanes a, HalfLanes b) {
    return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7);
}

// A texture's pixels seen by a draw, held in locals: the target's stores cannot alias them.
struct Texels {
    const Pixel* p;
    int w, h;
    int64_t maxU, maxV; // the last texel centre, 16.16

    explicit Texels(const Image& t)
        : p(t.pixels.data()), w(t.width), h(t.height), maxU(int64_t{t.width - 1} << 16),
          maxV(int64_t{t.height - 1} << 16) {}

    // Texel coordinates in 16.16 fixed point, texel centres at whole numbers; clamped to the
    // edge.
    Pixel Bilinear(int64_t u, int64_t v) const {
        u = std::clamp(u, int64_t{0}, maxU);
        v = std::clamp(v, int64_t{0}, maxV);
        const int x0 = static_cast<int>(u >> 16), y0 = static_cast<int>(v >> 16);
        const uint32_t wx = static_cast<uint32_t>(u >> 8) & 0xFF;
        const uint32_t wy = static_cast<uint32_t>(v >> 8) & 0xFF;
        const int dx = x0 + 1 < w ? 1 : 0;
        const Pixel* r0 = p + static_cast<size_t>(y0) * static_cast<size_t>(w);
        const Pixel* r1 = y0 + 1 < h ? r0 + w : r0;
        return Lerp(Lerp(r0[x0], r0[x0 + dx], wx), Lerp(r1[x0], r1[x0 + dx], wx), wy);
    }
    // Along a row of the texture (v fixed): `r0`, `r1` and `wy` from RowOf.
    Pixel Along(const Pixel* r0, const Pixel* r1, uint32_t wy, int64_t u) const {
        u = std::clamp(u, int64_t{0}, maxU);
        const int x0 = static_cast<int>(u >> 16);
        const uint32_t wx = static_cast<uint32_t>(u >> 8) & 0xFF;
        const int dx = x0 + 1 < w ? 1 : 0;
        const Pixel top = Lerp(r0[x0], r0[x0 + dx], wx);
        return wy == 0 ? top : Lerp(top, Lerp(r1[x0], r1[x0 + dx], wx), wy);
    }
    // As Bilinear, in lanes.
    HalfLanes Sample(int64_t u, int64_t v) const {
        u = std::clamp(u, int64_t{0}, maxU);
        v = std::clamp(v, int64_t{0}, maxV);
        const int x0 = static_cast<int>(u >> 16), y0 = static_cast<int>(v >> 16);
        const Pixel* r0 = p + static_cast<size_t>(y0) * static_cast<size_t>(w);
        const Pixel* r1 = y0 + 1 < h ? r0 + w : r0;
        return Bilinear4(r0, r1, x0, x0 + 1 < w ? 1 : 0, static_cast<uint32_t>(u >> 8) & 0xFF,
                         static_cast<uint32_t>(v >> 8) & 0xFF);
    }
    void RowOf(int64_t v, const Pixel*& r0, const Pixel*& r1, uint32_t& wy) const {
        v = std::clamp(v, int64_t{0}, maxV);
        const int y0 = static_cast<int>(v >> 16);
        wy = static_cast<uint32_t>(v >> 8) & 0xFF;
        r0 = p + static_cast<size_t>(y0) * static_cast<size_t>(w);
        r1 = y0 + 1 < h ? r0 + w : r0;
    }
};

// A linear function of the pixel centre: f = f0 + dx * (x - x0) + dy * (y - y0).
struct Plane {
    double f0 = 0, dx = 0, dy = 0;
    double At(double x, double y, double px0, double py0) const {
        return f0 + dx * (x - px0) + dy * (y - py0);
    }
};

struct Triangle {
    const RenderVertex* v[3]; // sorted top to bottom
    double x0 = 0, y0 = 0;    // the first vertex as given, origin of the planes
    double det = 0;

    bool Set(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c) {
        v[0] = &a, v[1] = &b, v[2] = &c;
        std::sort(v, v + 3, [](const RenderVertex* p, const RenderVertex* q) {
            return p->position.y < q->position.y ||
                   (p->position.y == q->position.y && p->position.x < q->position.x);
        });
        x0 = a.position.x, y0 = a.position.y;
        const double d1x = b.position.x - x0, d1y = b.position.y - y0;
        const double d2x = c.position.x - x0, d2y = c.position.y - y0;
        det = d1x * d2y - d2x * d1y;
        d1x_ = d1x, d1y_ = d1y, d2x_ = d2x, d2y_ = d2y;
        return std::isfinite(det) && std::fabs(det) > 1e-9;
    }
    // The plane through the three vertices' values.
    Plane Of(double fa, double fb, double fc) const {
        const double e1 = fb - fa, e2 = fc - fa;
        return {fa, (e1 * d2y_ - e2 * d1y_) / det, (e2 * d1x_ - e1 * d2x_) / det};
    }

    // Calls span(y, xBegin, xEnd) for each row of pixel centres inside, within the region.
    template <class Span>
    void Scan(const Region& region, Span&& span) const {
        const double ty = v[0]->position.y, my = v[1]->position.y, by = v[2]->position.y;
        const int yBegin = std::max(region.y0, static_cast<int>(std::ceil(ty - 0.5)));
        const int yEnd = std::min(region.y1, static_cast<int>(std::ceil(by - 0.5)));
        // Each edge from its upper end; the same edge of a neighbour gives the same x.
        auto edgeX = [](const RenderVertex* p, const RenderVertex* q, double y) {
            return p->position.x + (y - p->position.y) * (q->position.x - p->position.x) /
                                       (q->position.y - p->position.y);
        };
        for (int y = yBegin; y < yEnd; ++y) {
            const double py = y + 0.5;
            const double xa = edgeX(v[0], v[2], py);
            const double xb = py < my ? edgeX(v[0], v[1], py) : edgeX(v[1], v[2], py);
            const double left = std::min(xa, xb), right = std::max(xa, xb);
            const int xBegin = std::max(region.x0, static_cast<int>(std::ceil(left - 0.5)));
            const int xEnd = std::min(region.x1, static_cast<int>(std::ceil(right - 0.5)));
            if (xBegin < xEnd) span(y, xBegin, xEnd);
        }
    }

private:
    double d1x_ = 0, d1y_ = 0, d2x_ = 0, d2y_ = 0;
};

bool SameColor(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c) {
    return a.color == b.color && a.color == c.color;
}

// None of the triangle's rows lie in the region.
bool Outside(const Region& r, const RenderVertex& a, const RenderVertex& b, const RenderVertex& c) {
    const float top = std::min({a.position.y, b.position.y, c.position.y});
    const float bottom = std::max({a.position.y, b.position.y, c.position.y});
    return bottom < static_cast<float>(r.y0) || top > static_cast<float>(r.y1);
}

bool Finite(const RenderVertex& v) {
    return std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
           std::fabs(v.position.x) < 1e7f && std::fabs(v.position.y) < 1e7f;
}

} // namespace

Region Region::Intersect(const Region& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

Pixel Premultiply(Color c) {
    const float a = std::clamp(std::isfinite(c.a) ? c.a : 0.0f, 0.0f, 1.0f);
    const uint32_t A = ChannelByte(a);
    return A << 24 | std::min(ChannelByte(c.r * a), A) << 16 |
           std::min(ChannelByte(c.g * a), A) << 8 | std::min(ChannelByte(c.b * a), A);
}

void Fill(Image& target, Region region, Pixel color) {
    region = region.Intersect({0, 0, target.width, target.height});
    for (int y = region.y0; y < region.y1; ++y)
        std::fill(target.row(y) + region.x0, target.row(y) + region.x1, color);
}

void EraseTriangle(Image& target, Region region, const RenderVertex& a, const RenderVertex& b,
                   const RenderVertex& c) {
    if (!Finite(a) || !Finite(b) || !Finite(c)) return;
    region = region.Intersect({0, 0, target.width, target.height});
    Triangle t;
    if (region.empty() || Outside(region, a, b, c) || !t.Set(a, b, c)) return;
    t.Scan(region, [&](int y, int x0, int x1) {
        std::fill(target.row(y) + x0, target.row(y) + x1, Pixel{0});
    });
}

namespace {

// The colour of each pixel of a draw whose vertices differ in colour.
struct Shade {
    Plane channel[4]; // alpha, red, green, blue, 0..255 premultiplied
    double x0, y0;
    Pixel At(double px, double py) const {
        Pixel out = 0;
        uint32_t alpha = 0;
        for (int i = 0; i < 4; ++i) {
            const double f = std::clamp(channel[i].At(px, py, x0, y0), 0.0, 255.0);
            uint32_t ch = static_cast<uint32_t>(f + 0.5);
            if (i == 0)
                alpha = ch;
            else
                ch = std::min(ch, alpha); // stays premultiplied
            out |= ch << (24 - 8 * i);
        }
        return out;
    }
};

// How a textured draw is tinted: not at all, by the draw's colour, or per pixel.
enum class Tint { Plain, Uniform, Shaded };

// Blends two texels over row[x] and row[x + 1].
template <Tint T>
inline void Put2(Pixel* row, int x, int y, Lanes texels, Lanes color, const Shade& shade) {
    if constexpr (T == Tint::Uniform) texels = Modulate2(texels, color);
    if constexpr (T == Tint::Shaded)
        texels = Modulate2(texels, Pair(shade.At(x + 0.5, y + 0.5), shade.At(x + 1.5, y + 0.5)));
    Store2(row + x, Over2(Load2(row + x), texels));
}

// Two texels fetched by `fetch(x)` (for x and x + 1), blended over the span a pair at a time.
template <Tint T, class Fetch>
inline void Blend(Pixel* row, int x0, int x1, int y, Pixel color, const Shade& shade,
                  Fetch&& fetch) {
    const Lanes tint = Pair(color, color);
    int x = x0;
    for (; x + 1 < x1; x += 2)
        Put2<T>(row, x, y, fetch(x), tint, shade);
    if (x < x1) {
        // The last pixel on its own: blended as a pair with itself, one of them kept.
        Pixel last[2] = {row[x], row[x]};
        Lanes t = fetch(x);
        if constexpr (T == Tint::Uniform) t = Modulate2(t, tint);
        if constexpr (T == Tint::Shaded) t = Modulate2(t, Pair(shade.At(x + 0.5, y + 0.5), 0));
        Store2(last, Over2(Load2(last), t));
        row[x] = last[0];
    }
}

// One span of a textured draw.
template <Tint T>
void TexturedSpan(Pixel* row, int x0, int x1, int y, const Texels& t, int64_t u, int64_t v,
                  int64_t du, int64_t dv, bool exact, Pixel color, const Shade& shade) {
    // u and v at pixel x.
    auto uAt = [&](int x) { return u + du * (x - x0); };
    auto vAt = [&](int x) { return v + dv * (x - x0); };
    if (exact) {
        const int ty = static_cast<int>(std::clamp(v + 0x8000, int64_t{0}, t.maxV) >> 16);
        const Pixel* src = t.p + static_cast<size_t>(ty) * static_cast<size_t>(t.w);
        auto texel = [&](int x) {
            return src[std::clamp(static_cast<int>((uAt(x) + 0x8000) >> 16), 0, t.w - 1)];
        };
        if constexpr (T == Tint::Plain) {
            // Copied where opaque, skipped where clear, blended in between.
            for (int x = x0; x < x1; ++x) {
                const Pixel p = texel(x);
                if (p >= 0xFF000000u)
                    row[x] = p;
                else if (p != 0)
                    row[x] = p + Scale(row[x], 255 - (p >> 24));
            }
        } else {
            Blend<T>(row, x0, x1, y, color, shade,
                     [&](int x) { return Pair(texel(x), x + 1 < x1 ? texel(x + 1) : 0); });
        }
        return;
    }
    if (dv == 0) {
        const Pixel *r0, *r1;
        uint32_t wy;
        t.RowOf(v, r0, r1, wy);
        auto sample = [&](int x) {
            const int64_t ux = std::clamp(uAt(x), int64_t{0}, t.maxU);
            const int tx = static_cast<int>(ux >> 16);
            return Bilinear4(r0, r1, tx, tx + 1 < t.w ? 1 : 0,
                             static_cast<uint32_t>(ux >> 8) & 0xFF, wy);
        };
        Blend<T>(row, x0, x1, y, color, shade,
                 [&](int x) { return Join(sample(x), sample(std::min(x + 1, x1 - 1))); });
        return;
    }
    Blend<T>(row, x0, x1, y, color, shade, [&](int x) {
        const int next = std::min(x + 1, x1 - 1);
        return Join(t.Sample(uAt(x), vAt(x)), t.Sample(uAt(next), vAt(next)));
    });
}

template <bool Uniform>
void ColorSpan(Pixel* row, int x0, int x1, int y, Pixel color, const Shade& shade) {
    if (Uniform && (color >> 24) == 255) {
        std::fill(row + x0, row + x1, color);
        return;
    }
    if constexpr (Uniform) {
        const Lanes src = Pair(color, color);
        const Lanes keep = Splat(static_cast<uint16_t>(255 - (color >> 24)));
        int x = x0;
        for (; x + 1 < x1; x += 2)
            Store2(row + x, src + Div255(Load2(row + x) * keep));
        if (x < x1) row[x] = Over(row[x], color);
    } else {
        for (int x = x0; x < x1; ++x)
            row[x] = Over(row[x], shade.At(x + 0.5, y + 0.5));
    }
}

} // namespace

void DrawTriangle(Image& target, Region region, const Image* texture, const RenderVertex& a,
                  const RenderVertex& b, const RenderVertex& c) {
    if (!Finite(a) || !Finite(b) || !Finite(c)) return;
    region = region.Intersect({0, 0, target.width, target.height});
    Triangle t;
    if (region.empty() || Outside(region, a, b, c) || !t.Set(a, b, c)) return;
    if (texture && (texture->width <= 0 || texture->height <= 0)) return;

    const bool uniform = SameColor(a, b, c);
    const Pixel color = Premultiply(a.color);
    if (uniform && color == 0) return;
    Shade shade{};
    shade.x0 = t.x0, shade.y0 = t.y0;
    if (!uniform) {
        const Pixel ca = Premultiply(a.color), cb = Premultiply(b.color), cc = Premultiply(c.color);
        for (int i = 0; i < 4; ++i) {
            const int shift = 24 - 8 * i;
            shade.channel[i] =
                t.Of((ca >> shift) & 0xFF, (cb >> shift) & 0xFF, (cc >> shift) & 0xFF);
        }
    }
    Pixel* const pixels = target.pixels.data();
    const size_t stride = static_cast<size_t>(target.width);

    if (!texture) {
        t.Scan(region, [&](int y, int x0, int x1) {
            Pixel* row = pixels + static_cast<size_t>(y) * stride;
            if (uniform)
                ColorSpan<true>(row, x0, x1, y, color, shade);
            else
                ColorSpan<false>(row, x0, x1, y, color, shade);
        });
        return;
    }

    // Texel coordinates, texel centres at whole numbers.
    const Texels texels(*texture);
    const double tw = texture->width, th = texture->height;
    const Plane pu = t.Of(a.uv.x * tw - 0.5, b.uv.x * tw - 0.5, c.uv.x * tw - 0.5);
    const Plane pv = t.Of(a.uv.y * th - 0.5, b.uv.y * th - 0.5, c.uv.y * th - 0.5);
    constexpr double kOne = 65536.0;
    const auto du = static_cast<int64_t>(pu.dx * kOne);
    const auto dv = static_cast<int64_t>(pv.dx * kOne);
    // About one texel a pixel, upright: the texture was made at this size (give or take the
    // rounding of its edges) and is copied, not filtered.
    const bool exact = std::fabs(pu.dx - 1) * tw <= 1.01 && std::fabs(pv.dy - 1) * th <= 1.01 &&
                       std::fabs(pu.dy) < 1e-6 && std::fabs(pv.dx) < 1e-6;
    const Tint tint = !uniform ? Tint::Shaded : color == 0xFFFFFFFFu ? Tint::Plain : Tint::Uniform;
    t.Scan(region, [&](int y, int x0, int x1) {
        Pixel* row = pixels + static_cast<size_t>(y) * stride;
        const double px = x0 + 0.5, py = y + 0.5;
        const auto u = static_cast<int64_t>(std::floor(pu.At(px, py, t.x0, t.y0) * kOne + 0.5));
        const auto v = static_cast<int64_t>(std::floor(pv.At(px, py, t.x0, t.y0) * kOne + 0.5));
        switch (tint) {
            case Tint::Plain:
                TexturedSpan<Tint::Plain>(row, x0, x1, y, texels, u, v, du, dv, exact, color,
                                          shade);
                break;
            case Tint::Uniform:
                TexturedSpan<Tint::Uniform>(row, x0, x1, y, texels, u, v, du, dv, exact, color,
                                            shade);
                break;
            case Tint::Shaded:
                TexturedSpan<Tint::Shaded>(row, x0, x1, y, texels, u, v, du, dv, exact, color,
                                           shade);
                break;
        }
    });
}

void Composite(Image& target, const Image& layer, Region region, uint8_t alpha) {
    region = region.Intersect(
        {0, 0, std::min(target.width, layer.width), std::min(target.height, layer.height)});
    if (alpha == 0) return;
    const Lanes fade = Splat(alpha);
    for (int y = region.y0; y < region.y1; ++y) {
        Pixel* dst = target.row(y);
        const Pixel* src = layer.row(y);
        int x = region.x0;
        for (; x + 1 < region.x1; x += 2) {
            // Most of a layer's bounds are clear or solid.
            const Pixel a = src[x], b = src[x + 1];
            if ((a | b) == 0) continue;
            if (alpha == 255 && (a & b) >= 0xFF000000u) {
                dst[x] = a, dst[x + 1] = b;
                continue;
            }
            Lanes s2 = Load2(src + x);
            if (alpha != 255) s2 = Div255(s2 * fade);
            Store2(dst + x, Over2(Load2(dst + x), s2));
        }
        if (x < region.x1) dst[x] = Over(dst[x], alpha == 255 ? src[x] : Scale(src[x], alpha));
    }
}

} // namespace engine::raster
