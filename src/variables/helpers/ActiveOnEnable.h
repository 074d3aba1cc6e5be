#pragma once
// Shows or hides scene objects by a boolean asset: targets are active while the asset's value
// differs from `invert`, and follow every change of it.

#include "engine/core/Component.h"
#include "variables/ValueAssets.h"

#include <memory>
#include <vector>

namespace Mirelo::VariableAsset {

class ActiveOnEnable : public engine::Component {
public:
    std::shared_ptr<BoolAsset> enableAsset;
    bool invert = false;
    std::vector<engine::Ref<engine::SceneObject>> targets;

    void Awake() override;
    void OnDestroy() override;
    // Sets every existing target to match the asset's value now.
    void Apply();

private:
    std::shared_ptr<BoolAsset> listened_;
};

} // namespace Mirelo::VariableAsset
