/*
 * Walks from the object up to the root: the first enabled group with interactable off refuses, and
 * one that ignores its parents ends the walk with consent.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace engine {

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* group = dynamic_cast<CanvasGroup*>(c.get());
            if (!group || !group->enabled()) continue;
            if (!group->interactable) return false;
            if (group->ignoreParentGroups) return true;
        }
    }
    return true;
}

} // namespace engine
