#pragma once
// Scales a canvas with the screen: a reference resolution and how to match it.
// With "match width or height", scale = 2 ^ lerp(log2(w / refW), log2(h / refH), match).

#include "engine/app/Backend.h"
#include "engine/core/Component.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0;
    // The scale of ConstantPixelSize.
    float scaleFactor = 1;
    float referencePixelsPerUnit = 100;

    float ScaleFactorFor(ScreenSize screen) const;
    static float MatchWidthOrHeightScale(ScreenSize screen, Vector2 reference, float match);

    // The screen manager's rule: match the height (1) on screens wider than 9:16, else the
    // width (0).
    static float MatchForScreen(ScreenSize screen);
    void MatchScreenShape(ScreenSize screen) { matchWidthOrHeight = MatchForScreen(screen); }

    void OnEnable() override;
};

} // namespace engine
