/*
 * Eases a displayed progress value towards a target each frame and draws it as a bar, a label and
 * an icon position. Show resets the value to 0, Update moves it, and Hide jumps to full; all of
 * them draw through Display.
 */
#include "meta/Loading.h"

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace {
// How far above the bar's bottom edge the icon rides.
constexpr float kIconHeight = 80;
// The share of the remaining distance the display covers per second, before clamping.
constexpr float kEaseRate = 10;
} // namespace

bool Loading::Show(const RArereruza::GUI::GUIParams& parameter) {
    Display(0);
    if (const Data* given = RArereruza::GUI::FirstParam<Data>(parameter)) data = *given;
    isHide = false;
    currentPC = 0;
    Display(0);
    return GUIBase::Show(parameter);
}

void Loading::Hide(const RArereruza::GUI::GUIParams& parameter) {
    isHide = true;
    Display(1);
    // Without its data, Update returns early while `isHide` is set, so the full bar drawn above is
    // not pulled back.
    data.reset();
    GUIBase::Hide(parameter);
}

void Loading::Update() {
    GUIBase::Update();
    float target = 1;
    if (data && data->GetProgress)
        target = engine::Mathf::Clamp01(data->GetProgress());
    else if (isHide)
        return;
    // Clamping stops a long frame from overshooting. At 0.02 s the step is 0.2, so a bar at 0.5
    // heading for 1 moves to 0.6; from 0.1 s upwards it lands on the target.
    const float step = engine::Mathf::Clamp01(engine::Time::deltaTime() * kEaseRate);
    currentPC += (target - currentPC) * step;
    Display(currentPC);
}

void Loading::Display(float value) {
    if (fillImage) fillImage->SetFillAmount(value);
    if (percentText) percentText->text = ProgressText(value);
    if (movingIcon && iconParent)
        movingIcon->SetAnchoredPosition({iconParent->rect().width * value, kIconHeight});
}

std::string Loading::ProgressText(float value) {
    // The cast cuts rather than rounds: 0.999 gives "Loading 99%".
    return fmt::format("Loading {0}%", static_cast<int>(value * 100));
}
