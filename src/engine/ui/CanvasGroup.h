#pragma once
// Fades and switches off a whole branch of UI: alpha multiplies every graphic below it;
// interactable false makes the selectables below it inert; blocksRaycasts false lets presses
// pass through its graphics.

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    // Ignores the groups above it.
    bool ignoreParentGroups = false;

    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }

    // Whether the selectables under `object` may be used, going by the groups above it.
    static bool AllowsInteraction(const SceneObject& object);

private:
    float alpha_ = 1;
};

} // namespace engine
