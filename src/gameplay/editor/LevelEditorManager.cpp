/*
 * Turns pointer input into edits of the placed objects and runs the routines that build a level
 * from them. Update maps the pointer to a world point and passes it to the press, hold and release
 * handlers, which act by `currentAction`. Place adds each new editor object to `gameObjects`, the
 * list that Generate hands to the creator. Generate ends by hiding `levelRoot`; Back clears the
 * generated level and shows the root again, so the two switch between playing and editing views.
 */
#include "gameplay/editor/LevelEditorManager.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "gameplay/Bar.h"
#include "gameplay/Level.h"
#include "gameplay/editor/LevelEditorCreator.h"
#include "gameplay/editor/LevelEditorObjects.h"

#include <algorithm>

using namespace engine;

namespace {

// The sorting order a pick ranks a collider by: its object's renderer, -1 without one.
int PickOrder(const Collider2D& collider) {
    const auto* renderer = collider.gameObject().GetComponent<SpriteRenderer>();
    return renderer ? renderer->sortingOrder : -1;
}

} // namespace

// Falls back to the manager's own transform when no root is set, so callers get a valid parent
// either way.
Transform& LevelEditorManager::PlacedParent() {
    Transform* root = levelRoot.get();
    return root ? *root : transform();
}

// A copy without a LevelEditorObject on it is still placed, but it is not listed and so does not
// reach the creator.
SceneObject& LevelEditorManager::Place(const Template& t, Vector3 at) {
    SceneObject& copy = Instantiate(t, at, Quaternion::identity(), &PlacedParent());
    LevelEditorObject* editor = copy.GetComponent<LevelEditorObject>();
    if (editor) gameObjects.emplace_back(editor);
    return copy;
}

void LevelEditorManager::Update() {
    Camera* camera = mainCamera ? mainCamera.get() : Camera::main();
    if (!camera) return;
    const Vector3 world3 = camera->ScreenToWorldPoint(Input::mousePosition());
    const Vector2 world{world3.x, world3.y};
    // The frame of a press runs PressAt alone, and holding starts on the next one. Release is
    // tested separately, so a press and release within one frame are both handled.
    if (Input::GetMouseButtonDown(0))
        PressAt(world);
    else if (Input::GetMouseButton(0))
        HoldAt(world);
    if (Input::GetMouseButtonUp(0)) Release();
}

void LevelEditorManager::PressAt(Vector2 world) {
    switch (currentAction) {
        case ActionType::Free:
            currentEditObject = TopObjectAt(world);
            break;
        case ActionType::Add:
        case ActionType::Delete:
            // While a UI element is selected the click belongs to it, so nothing is added or
            // deleted underneath.
            if (EventSystem::current().currentSelectedGameObject()) break;
            Debug::Log("Click: " + std::string(ActionName(currentAction)));
            if (currentAction == ActionType::Add)
                Add(world);
            else
                Delete(world);
            break;
        case ActionType::Move_Camera:
            // With firstDrag set, this HoldAt just records the starting point; without it the
            // camera would jump by the distance from the previous drag's end.
            firstDrag = true;
            HoldAt(world);
            break;
        case ActionType::Edit:
            break;
    }
}

void LevelEditorManager::HoldAt(Vector2 world) {
    if (currentAction == ActionType::Free) {
        if (LevelEditorObject* held = currentEditObject.get())
            held->transform().SetPosition({world.x, world.y, 0});
        return;
    }
    if (currentAction != ActionType::Move_Camera) return;
    Camera* camera = mainCamera ? mainCamera.get() : Camera::main();
    if (!camera) return;
    // The pointer's world point moves with the camera: measured on the screen, then mapped.
    const Vector3 screen = Input::mousePosition();
    // Subtracting the camera's position leaves the pointer's offset from the camera, so the
    // camera's own movement is not taken for a drag. If that offset grows by 2 to the right, the
    // camera moves 2 * -0.75 = -1.5, and the scene appears to follow the pointer.
    const Vector3 now =
        camera->ScreenToWorldPoint({screen.x, screen.y, 0}) - camera->transform().position();
    if (!firstDrag) {
        const Vector3 moved = now - prevMousePos;
        camera->transform().SetPosition(camera->transform().position() +
                                        Vector3{moved.x, moved.y, 0} * kCameraDrag);
    }
    prevMousePos = now;
    firstDrag = false;
}

void LevelEditorManager::Release() {
    currentEditObject.reset();
    firstDrag = true;
}

// Ranks the hits by sorting order, so a bolt at 100 wins over a bar at 3 and over its own hole at
// -1. On a tie the earlier hit stays. The editor object is looked up for the winner alone: if that
// has none, the result is null even when an editor object lies below.
LevelEditorObject* LevelEditorManager::TopObjectAt(Vector2 world) const {
    const Collider2D* top = nullptr;
    for (Collider2D* hit : Physics2D::OverlapPointAll(world, Physics2D::AllLayers))
        if (!top || PickOrder(*hit) > PickOrder(*top)) top = hit;
    return top ? EditorObjectOf(top->gameObject()) : nullptr;
}

void LevelEditorManager::Add(Vector2 world) {
    const Vector3 at{world.x, world.y, 0};
    switch (currentObjectType) {
        case CurrentObjectType::Bar: {
            SceneObject& copy = Place(barTemplate, at);
            if (auto* bar = copy.GetComponent<LevelEditorBarObject>()) {
                // Maps the zero-based bar type to a layer and keeps it in 1..10: type 0 gives
                // layer 1, type 12 gives 10. OnValidate must follow, as it puts the layer's
                // colour, sorting order and physics layer on the new bar.
                bar->barLayer = static_cast<BarLayer>(std::clamp(currentBarType + 1, 1, 10));
                bar->OnValidate();
            }
            break;
        }
        case CurrentObjectType::BoardHole:
            Place(boardHoleTemplate, at);
            break;
        case CurrentObjectType::HoleMask:
            Place(holeMaskTemplate, at);
            break;
        case CurrentObjectType::Key:
            Place(keyTemplate, at);
            break;
        case CurrentObjectType::Bolt: {
            // Both pieces are listed separately, bolt first. The link makes the hole follow the
            // bolt in the bolt's LateUpdate.
            SceneObject& bolt = Place(boltTemplate, at);
            SceneObject& hole = Place(boardHoleTemplate, at);
            if (auto* editor = bolt.GetComponent<LevelEditorBoltObject>())
                editor->linkedHole = &hole;
            break;
        }
        case CurrentObjectType::Board:
            break;
    }
}

void LevelEditorManager::Delete(Vector2 world) {
    LevelEditorObject* found = TopObjectAt(world);
    if (!found) {
        Debug::LogError("Not found");
        return;
    }
    // Entries whose object is already gone are dropped in the same pass. The list is cleaned
    // before the object is destroyed, so a later Generate does not receive it.
    std::erase_if(gameObjects,
                  [found](const Ref<LevelEditorObject>& o) { return !o || o.get() == found; });
    // Out of the picks at once; it goes at the end of the frame.
    found->gameObject().SetActive(false);
    Destroy(found->gameObject());
}

// Works across several frames, so `creator` is tested again after the waits instead of relying on
// the pointer taken at the start. A Level component left from an earlier run is reused. The editor
// objects are hidden last, once the level has collected its own.
Routine LevelEditorManager::Generate() {
    LevelEditorCreator* made = creator.get();
    if (!made) co_return;
    co_await made->Create(gameObjects);
    co_await NextFrame{};
    if (!creator) co_return;
    Level* level = creator->GetComponent<Level>();
    if (!level) level = &creator->gameObject().AddComponent<Level>();
    level->FindLevelObjects();
    co_await NextFrame{};
    if (Transform* root = levelRoot.get()) root->gameObject().SetActive(false);
}

void LevelEditorManager::StartGenerate() {
    StartRoutine(Generate());
}

void LevelEditorManager::Back() {
    if (LevelEditorCreator* made = creator.get()) {
        made->Clear();
        if (Level* level = made->GetComponent<Level>()) level->Clear();
    }
    if (Transform* root = levelRoot.get()) root->gameObject().SetActive(true);
}

// Shows the root again, as Generate may have hidden it, and leaves `gameObjects` empty with
// nothing held.
void LevelEditorManager::Load(const std::string& level) {
    Debug::Log("[LevelEditorManager] " + EditorTemplateName(level) +
               ": stored levels are kept by the desktop editor only");
    if (LevelEditorCreator* made = creator.get()) made->Clear();
    Transform& root = PlacedParent();
    root.gameObject().SetActive(true);
    gameObjects.clear();
    currentEditObject.reset();
    // Without a root, PlacedParent gave the manager's own transform, whose children must not be
    // wiped.
    if (!levelRoot) return;
    // The children are gathered before the first one is destroyed, so the index loop does not run
    // over a list that is being changed. Each is also switched off at once because Destroy takes
    // effect later.
    std::vector<SceneObject*> children;
    for (size_t i = 0; i < root.childCount(); ++i)
        children.push_back(&root.GetChild(i)->gameObject());
    for (SceneObject* child : children) {
        child->SetActive(false);
        Destroy(*child);
    }
}

// Makes the generated bars triggers and takes their bodies out of the simulation, so they stay
// where they were built. It reads the creator's list of bars, so it has to run after Generate.
void LevelEditorManager::FreezeBars() {
    LevelEditorCreator* made = creator.get();
    if (!made) return;
    for (const Ref<Bar>& bar : made->listBar) {
        if (!bar) continue;
        bar->SetTrigger(true);
        if (Rigidbody2D* body = bar->physicBody.get()) body->SetSimulated(false);
    }
}

// Back comes first to clear the previous result and show the editor objects before they are
// generated again. The name is taken by value because a routine outlives the call that starts it,
// and a reference could dangle after the first wait. An empty name leaves the creator's name
// unchanged.
Routine LevelEditorManager::SaveSteps(std::string levelName) {
    Back();
    co_await NextFrame{};
    co_await Generate();
    co_await NextFrame{};
    co_await NextFrame{};
    if (creator && !levelName.empty()) creator->gameObject().SetName(levelName);
    FreezeBars();
    co_await NextFrame{};
    co_await NextFrame{};
}

// The second pass starts with Back, so it discards what the first built and generates again from
// the same `gameObjects`.
Routine LevelEditorManager::Save(std::string levelName) {
    co_await SaveSteps(levelName);
    co_await SaveSteps(levelName);
}

void LevelEditorManager::StartSave(const std::string& levelName) {
    StartRoutine(Save(levelName));
}

Routine LevelEditorManager::BatchUpdate() {
    // Iterates over a copy, because the loop waits between levels and `objectsToUpdate` could
    // change meanwhile, which would invalidate the iteration.
    const std::vector<std::string> names = objectsToUpdate;
    for (const std::string& name : names) {
        Load(name);
        co_await NextFrame{};
        for (const Ref<LevelEditorObject>& object : gameObjects)
            if (auto* bar = dynamic_cast<LevelEditorBarObject*>(object.get())) bar->FixBarType();
        co_await Save(name);
    }
}

void LevelEditorManager::NextLevel() {
    if (objectsToUpdate.empty()) return;
    // Starts at -1, so the first call loads entry 0. With three levels the index stops at 2, and
    // further calls load that last level again.
    index = std::min(index + 1, static_cast<int>(objectsToUpdate.size()) - 1);
    Back();
    Load(objectsToUpdate[static_cast<size_t>(index)]);
}

void LevelEditorManager::PreviusLevel() {
    if (objectsToUpdate.empty()) return;
    // Stops at 0, so a call before any other (-1 - 1 = -2) also loads the first level.
    index = std::max(index - 1, 0);
    Back();
    Load(objectsToUpdate[static_cast<size_t>(index)]);
}

std::string LevelEditorManager::EditorTemplateName(const std::string& levelName) {
    return "editor_" + levelName;
}
