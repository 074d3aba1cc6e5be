/*
 * Start captures the target's position once; from then on Update overwrites the driven axes of
 * that copy and writes the whole vector back each frame.
 */
#include "variables/helpers/SetPosition.h"

#include "engine/core/Transform.h"

namespace Mirelo::VariableAsset {

void SetPosition::Start() {
    if (!target.get()) target = &transform();
    // Read in the same space that Update writes, so undriven axes hold still.
    pos = local ? target->localPosition() : target->position();
}

void SetPosition::Update() {
    engine::Transform* moved = target.get();
    if (!moved) return;
    if (x) pos.x = offsetX.Value() + x->Value() * multiplierX.Value();
    if (y) pos.y = offsetY.Value() + y->Value() * multiplierY.Value();
    if (z) pos.z = offsetZ.Value() + z->Value() * multiplierZ.Value();
    if (local)
        moved->SetLocalPosition(pos);
    else
        moved->SetPosition(pos);
}

} // namespace Mirelo::VariableAsset
