#pragma once
// Moves a transform by float assets: each axis with an asset sits at offset + value x multiplier,
// every frame; the other axes keep where the target was before its first frame.

#include "engine/core/Component.h"
#include "variables/Variable.h"

#include <memory>

namespace Mirelo::VariableAsset {

class SetPosition : public engine::Component {
public:
    std::shared_ptr<FloatAsset> x, y, z;
    V::Float offsetX, offsetY, offsetZ;
    V::Float multiplierX{1.f}, multiplierY{1.f}, multiplierZ{1.f};
    // Local position instead of the world one.
    bool local = false;
    // This object's transform when none.
    engine::Ref<engine::Transform> target;
    engine::Vector3 pos;

    void Start() override;
    void Update() override;
};

} // namespace Mirelo::VariableAsset
