/*
 * Counts down in Update from the timeout given to Show and hides itself at zero; data holds the
 * seconds left, while timer keeps the starting value.
 */
#include "gui/LoadingOverlay.h"

#include "engine/core/Time.h"

using RArereruza::GUI::FirstParam;
using RArereruza::GUI::GUIParams;

bool LoadingOverlay::Show(const GUIParams& parameter) {
    timer = 0;
    const Data* given = FirstParam<Data>(parameter);
    data = given ? std::optional<Data>(*given) : std::nullopt;
    if (data) timer = data->timeout;
    return GUIBase::Show(parameter);
}

void LoadingOverlay::Hide(const GUIParams& parameter) {
    // Cleared first, so Update stops counting and does not call Hide again during the hide.
    data.reset();
    GUIBase::Hide(parameter);
}

void LoadingOverlay::Update() {
    GUIBase::Update();
    if (!data) return;
    data->timeout -= engine::Time::deltaTime();
    if (data->timeout <= 0) Hide({});
}
