#pragma once
// The object editor's toolbar: the action buttons, the object-type buttons, the bar buttons (in
// the bar group, shown for bars only), a highlight frame behind each row's choice, one panel per
// action, the level-name field and the Generate, Save, Load and Back buttons.

#include "engine/core/Component.h"
#include "gameplay/editor/LevelEditorTypes.h"

#include <vector>

namespace engine {
class Button;
class InputField;
} // namespace engine
class LevelEditorManager;

class LevelEditorUI : public engine::Component {
public:
    engine::Ref<LevelEditorManager> manager;
    // In ActionType order.
    std::vector<engine::Ref<engine::Button>> actionButtons;
    // From Bar on, in CurrentObjectType order.
    std::vector<engine::Ref<engine::Button>> objectTypeButtons;
    // Button i selects bar type i (bar layer i + 1).
    std::vector<engine::Ref<engine::Button>> barButtons;
    engine::Ref<engine::SceneObject> selectActionTf, selectObjectTf, selectBarObjectTf;
    // In ActionType order.
    std::vector<engine::Ref<engine::SceneObject>> actionPanels;
    engine::Ref<engine::SceneObject> barGroup;
    engine::Ref<engine::InputField> saveLevel;
    engine::Ref<engine::Button> btnGenerate, btnSave, btnLoad, btnBack;

    void Start() override;

    void SelectAction(ActionType action);
    void SelectObjectType(CurrentObjectType type);
    void SelectBarType(int barType);

    // The object type button `index` selects.
    static CurrentObjectType ObjectTypeOfButton(size_t index);

private:
    // The frame goes behind the button, in the button's place.
    static void MoveFrame(engine::SceneObject* frame, engine::Button* button);
};
