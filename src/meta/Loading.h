#pragma once
// The loading screen shown between scenes and during boot: a bar, a percent label and an icon
// riding the bar ease towards the progress its opener reports, or towards full when there is
// none.

#include "framework/gui/GUIBase.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Image;
class RectTransform;
class Text;
} // namespace engine

class Loading : public RArereruza::GUI::GUIBase {
public:
    struct Data {
        // The progress to show, 0 to 1.
        std::function<float()> GetProgress;
    };

    engine::Ref<engine::Text> percentText;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::RectTransform> movingIcon;
    // The rectangle the icon moves across.
    engine::Ref<engine::RectTransform> iconParent;

    std::optional<Data> data;
    // The progress on screen.
    float currentPC = 0;
    bool isHide = false;

    // Takes a Data first parameter (a show without one keeps the data it had) and starts from 0.
    bool Show(const RArereruza::GUI::GUIParams& parameter) override;
    // Shows full, forgets the data.
    void Hide(const RArereruza::GUI::GUIParams& parameter) override;
    void Update() override;

    // Puts `value` on the bar, the label and the icon.
    void Display(float value);
    // "Loading {0}%" with value x 100 cut to a whole number.
    static std::string ProgressText(float value);
};
