#pragma once
// Reacts to something entering a trigger: raises `onForceHit`, switches colliders off and scene
// objects on, and notifies the text asset of the first record whose tag matches the other
// collider's. Contacts come from the engine's 2D sensors (OnTriggerEnter2D).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "variables/ValueAssets.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Collider2D;
}

namespace Mirelo::VariableAsset {

class ColliderTrigger : public engine::Component {
public:
    struct Info {
        std::string tag;
        std::string eventName;
        std::shared_ptr<StringAsset> trigger;
    };

    engine::Event<> onForceHit;
    // Switched off on a hit and on again when this component is enabled.
    std::vector<engine::Ref<engine::Collider2D>> deactivate;
    std::vector<engine::Ref<engine::SceneObject>> activate;
    std::vector<Info> infos;

    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void ForceHit(engine::Collider2D& other);
};

} // namespace Mirelo::VariableAsset
