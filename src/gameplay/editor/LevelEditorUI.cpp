/*
 * Connects the editor's buttons to the manager and shows the current choices. Start registers the
 * click handlers, then runs the same Select methods that the clicks use, so the frames, panels and
 * manager agree from the beginning. Each Select method stores the choice in the manager and moves
 * a highlight frame to the chosen button. Unset buttons, panels and frames are skipped.
 */
#include "gameplay/editor/LevelEditorUI.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/editor/LevelEditorManager.h"

using namespace engine;

// Board has no button, so the row begins at Bar: index 0 gives Bar (1) and index 4 gives Key (5).
CurrentObjectType LevelEditorUI::ObjectTypeOfButton(size_t index) {
    return static_cast<CurrentObjectType>(static_cast<int>(CurrentObjectType::Bar) +
                                          static_cast<int>(index));
}

void LevelEditorUI::Start() {
    // The position in the list is the ActionType value, so the buttons must be in the enum's
    // order.
    for (size_t i = 0; i < actionButtons.size(); ++i)
        if (Button* b = actionButtons[i].get())
            b->onClick.Add(*this, [this, i] { SelectAction(static_cast<ActionType>(i)); });
    for (size_t i = 0; i < objectTypeButtons.size(); ++i)
        if (Button* b = objectTypeButtons[i].get())
            b->onClick.Add(*this, [this, i] { SelectObjectType(ObjectTypeOfButton(i)); });
    for (size_t i = 0; i < barButtons.size(); ++i)
        if (Button* b = barButtons[i].get())
            b->onClick.Add(*this, [this, i] { SelectBarType(static_cast<int>(i)); });
    // Reads the field when a button is clicked, not when Start runs. The handlers hold a copy of
    // this lambda, because the local one ends with Start.
    auto levelName = [this] { return saveLevel ? saveLevel->text() : std::string(); };
    if (btnGenerate)
        btnGenerate->onClick.Add(*this, [this] {
            if (manager) manager->StartGenerate();
        });
    if (btnSave)
        btnSave->onClick.Add(*this, [this, levelName] {
            if (manager) manager->StartSave(levelName());
        });
    if (btnLoad)
        btnLoad->onClick.Add(*this, [this, levelName] {
            if (manager) manager->Load(levelName());
        });
    if (btnBack)
        btnBack->onClick.Add(*this, [this] {
            if (manager) manager->Back();
        });
    SelectAction(ActionType::Free);
    if (manager) {
        SelectObjectType(manager->currentObjectType);
        SelectBarType(manager->currentBarType);
    }
}

void LevelEditorUI::SelectAction(ActionType action) {
    const auto chosen = static_cast<size_t>(action);
    if (chosen < actionButtons.size()) MoveFrame(selectActionTf.get(), actionButtons[chosen].get());
    if (manager) manager->currentAction = action;
    // Panels share the action's index: choosing Delete (3) shows panel 3 and hides the others.
    for (size_t i = 0; i < actionPanels.size(); ++i)
        if (SceneObject* panel = actionPanels[i].get()) panel->SetActive(i == chosen);
}

void LevelEditorUI::SelectObjectType(CurrentObjectType type) {
    // Board gives -1, which leaves the frame in place, though the type is still stored.
    const int index = static_cast<int>(type) - static_cast<int>(CurrentObjectType::Bar);
    if (index >= 0 && static_cast<size_t>(index) < objectTypeButtons.size())
        MoveFrame(selectObjectTf.get(), objectTypeButtons[static_cast<size_t>(index)].get());
    if (manager) manager->currentObjectType = type;
    if (SceneObject* group = barGroup.get()) group->SetActive(type == CurrentObjectType::Bar);
}

// The value is zero-based; the manager adds 1 to get the bar layer.
void LevelEditorUI::SelectBarType(int barType) {
    if (barType >= 0 && static_cast<size_t>(barType) < barButtons.size())
        MoveFrame(selectBarObjectTf.get(), barButtons[static_cast<size_t>(barType)].get());
    if (manager) manager->currentBarType = barType;
}

void LevelEditorUI::MoveFrame(SceneObject* frame, Button* button) {
    if (!frame || !button) return;
    Transform& place = button->transform();
    Transform* row = place.parent();
    // The button's parent must be the frame's parent too, or the anchors and sibling indices below
    // would refer to different rows.
    if (frame->transform().parent() != row) frame->transform().SetParent(row, false);
    RectTransform& from = RectOf(button->gameObject());
    RectTransform& to = RectOf(*frame);
    // An anchored position is measured from the anchors, so both are copied. The frame's own size
    // is not touched.
    to.SetAnchors(from.anchorMin(), from.anchorMax());
    to.SetAnchoredPosition(from.anchoredPosition());
    const size_t at = place.GetSiblingIndex();
    const size_t own = frame->transform().GetSiblingIndex();
    // Puts the frame directly before the button among its siblings. Taking the frame out from an
    // earlier place shifts the button down by one: with the frame at 0 and the button at 3, index
    // 2 is right. From a later place nothing shifts, and the button's own index serves.
    frame->transform().SetSiblingIndex(own < at ? at - 1 : at);
}
