#pragma once
// Activates or deactivates a list of scene objects together, for buttons and events to call.

#include "engine/core/Component.h"

#include <vector>

namespace Mirelo::VariableAsset {

class SetActive : public engine::Component {
public:
    bool isActive = false;
    std::vector<engine::Ref<engine::SceneObject>> targets;

    void Active() { Apply(true); }
    void Deactive() { Apply(false); }
    void Toggle() { Apply(!isActive); }
    // `isActive` = value, and every existing target to match.
    void Apply(bool value);
};

} // namespace Mirelo::VariableAsset
