/*
 * Applies the asset's state once on Awake, then again from a listener until OnDestroy.
 */
#include "variables/helpers/ActiveOnEnable.h"

namespace Mirelo::VariableAsset {

void ActiveOnEnable::Awake() {
    Apply();
    if (!enableAsset) return;
    // Remembered separately so that OnDestroy unsubscribes from this asset even if `enableAsset`
    // is reassigned.
    listened_ = enableAsset;
    listened_->AddListener(*this, [this](const bool&) { Apply(); });
}

void ActiveOnEnable::OnDestroy() {
    if (listened_) listened_->RemoveListener(*this);
    listened_.reset();
}

void ActiveOnEnable::Apply() {
    const bool active = ValueOf(enableAsset) != invert;
    for (const auto& target : targets)
        if (engine::SceneObject* object = target.get()) object->SetActive(active);
}

} // namespace Mirelo::VariableAsset
