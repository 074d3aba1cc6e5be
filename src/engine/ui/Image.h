#pragma once
// A sprite (or a plain colour when it has none) stretched over the element's rectangle: simple,
// 9-sliced with the sprite's border, or filled part-way horizontally, vertically or radially.

#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values per method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    SpriteRef sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Sliced: draws the middle part.
    bool fillCenter = true;
    // Simple and filled: fits the sprite inside the rectangle without stretching it.
    bool preserveAspect = false;
    // Sliced: divides the border's size.
    float pixelsPerUnitMultiplier = 1;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { fillAmount_ = Mathf::Clamp01(f); }

    // Sizes the element to the sprite's size in canvas units.
    void SetNativeSize();

    void Draw(CanvasBatch& batch, const Rect& rect) override;

private:
    // The rectangle the sprite covers: `rect`, or the sprite's shape inside it.
    Rect DrawnRect(const Rect& rect) const;
    // The sprite rasterised for `r` at the batch's scale; 0 (plain colour) without a sprite.
    TextureId TextureFor(CanvasBatch& batch, const Rect& r) const;
    void DrawSliced(CanvasBatch& batch, const Rect& rect, Color c) const;
    void DrawLinearFill(CanvasBatch& batch, const Rect& r, TextureId tex, Color c) const;
    void DrawRadialFill(CanvasBatch& batch, const Rect& r, TextureId tex, Color c) const;

    float fillAmount_ = 1;
};

} // namespace engine
