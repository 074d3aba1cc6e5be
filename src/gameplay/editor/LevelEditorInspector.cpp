/*
 * Draws live widgets for one editor object and writes their values straight into its fields.
 * Update copies the manager's held object into `selected` each frame; the manager drops its own
 * reference on release, so this copy keeps the piece on show afterwards. Draw chooses the widgets
 * by the object's concrete class, then calls OnValidate once if a setting that the views depend on
 * has changed.
 */
#include "gameplay/editor/LevelEditorInspector.h"

#include "engine/app/DevPanels.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/editor/LevelEditorCreator.h"
#include "gameplay/editor/LevelEditorManager.h"
#include "gameplay/editor/LevelEditorObjects.h"

#include <imgui.h>

#include <string>

using namespace engine;

void LevelEditorInspector::Start() {
    DevPanels::Add(*this, "Level Editor", [this] { Draw(); });
}

void LevelEditorInspector::Update() {
    if (manager && manager->currentEditObject) selected = manager->currentEditObject.get();
}

void LevelEditorInspector::Draw() {
    if (LevelEditorManager* m = manager.get()) {
        // The name functions return string views while %s needs a terminated C string, hence the
        // temporary strings, which live until the call ends.
        ImGui::Text(
            "action %s, placing %s, %zu objects", std::string(ActionName(m->currentAction)).c_str(),
            std::string(ObjectTypeName(m->currentObjectType)).c_str(), m->gameObjects.size());
        if (m->creator && ImGui::Button("Check hinge joints")) m->creator->CheckHingeJoints();
    }
    LevelEditorObject* object = selected.get();
    if (!object) {
        ImGui::TextUnformatted("Pick a piece with MOVE to edit it here.");
        return;
    }
    ImGui::Separator();
    ImGui::Text("%s \"%s\"", std::string(ObjectTypeName(object->objectType)).c_str(),
                object->name().c_str());
    bool changed = false;
    Vector3 angles = object->transform().eulerAngles();
    // Rotation goes straight to the transform and needs no OnValidate; x and y rotation are reset
    // to 0.
    if (ImGui::DragFloat("angle", &angles.z, 1, -360, 360, "%.0f")) {
        object->transform().SetEulerAngles({0, 0, angles.z});
    }
    if (auto* bar = dynamic_cast<LevelEditorBarObject*>(object)) {
        // `|=` runs the widget on its right even when `changed` is already true; a
        // short-circuiting `||` would leave later widgets undrawn for that frame.
        changed |= ImGui::DragFloat2("size", &bar->size.x, 0.05f, 0.1f, 20, "%.2f");
        int layer = static_cast<int>(bar->barLayer);
        if (ImGui::SliderInt("layer", &layer, 1, 10)) {
            bar->barLayer = static_cast<BarLayer>(layer);
            changed = true;
        }
        changed |= ImGui::Checkbox("custom colour", &bar->customColor);
        // The colour is written directly into the renderer, and OnValidate leaves it alone while
        // customColor is set. Unticking the box counts as a change, so OnValidate then puts back
        // the layer's configured colour if there is one.
        if (bar->customColor && bar->spriteRenderer)
            ImGui::ColorEdit3("colour", &bar->spriteRenderer->color.r);
        if (ImGui::Button("Centre")) bar->Center();
        ImGui::SameLine();
        if (ImGui::Button("Centre left")) bar->CenterLeft();
        ImGui::SameLine();
        if (ImGui::Button("Centre right")) bar->CenterRight();
    } else if (auto* bolt = dynamic_cast<LevelEditorBoltObject*>(object)) {
        changed |= ImGui::Checkbox("locked", &bolt->isLock);
        changed |= ImGui::DragFloat("size", &bolt->size, 0.05f, 0.1f, 5);
    } else if (auto* hole = dynamic_cast<LevelEditorBoardHoleObject*>(object)) {
        changed |= ImGui::Checkbox("reward hole", &hole->bonusHole);
        changed |= ImGui::DragFloat("size", &hole->size, 0.05f, 0.1f, 5);
    } else if (auto* mask = dynamic_cast<LevelEditorBarHoleObject*>(object)) {
        changed |= ImGui::ColorEdit3("colour", &mask->color.r);
        changed |= ImGui::DragFloat("size", &mask->size, 0.05f, 0.1f, 5);
    }
    if (changed) object->OnValidate();
}
