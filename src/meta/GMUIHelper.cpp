/*
 * Makes the listed play-screen objects invisible but still interactable when the developer switch
 * asks for it, adding a canvas group where an object has none.
 */
#include "meta/GMUIHelper.h"

#include "engine/ui/CanvasGroup.h"
#include "meta/DevTool.h"

// The switch is read once here, so changing it later does not affect objects already set up.
void GMUIHelper::Start() {
    if (!DevTool::HideGameplayUI()) return;
    for (const engine::Ref<engine::SceneObject>& ref : gameplayUI) {
        engine::SceneObject* object = ref.get();
        if (!object) continue;
        engine::CanvasGroup* group = object->GetComponent<engine::CanvasGroup>();
        if (!group) group = &object->AddComponent<engine::CanvasGroup>();
        group->SetAlpha(0);
        group->interactable = true;
    }
}
