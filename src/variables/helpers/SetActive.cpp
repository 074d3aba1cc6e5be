/*
 * Pushes one flag to a list of scene objects, skipping references that no longer resolve.
 */
#include "variables/helpers/SetActive.h"

namespace Mirelo::VariableAsset {

void SetActive::Apply(bool value) {
    isActive = value;
    for (const auto& target : targets)
        if (engine::SceneObject* object = target.get()) object->SetActive(value);
}

} // namespace Mirelo::VariableAsset
