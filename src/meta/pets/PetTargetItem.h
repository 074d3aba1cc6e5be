#pragma once
// One pet kind on the target panel: its icon, "x{0}" cages still closed, a tick once none is.

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

class PetTargetItem : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> numberText;
    engine::Ref<engine::SceneObject> chekedIcon;
    std::string petId;

    void Init(std::string id, engine::SpriteRef sprite, int number);
    // Shows "x{0}", or the tick when none is left.
    void SetNumber(int number);
    // The tick instead of the number, or the number instead of the tick.
    void SetChecked(bool checked);
};
