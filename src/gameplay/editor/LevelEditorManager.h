#pragma once
// The object editor: places, picks, moves and deletes editor objects with the pointer, moves the
// camera, and generates a playable level of them through its creator. Storing a level happens
// only in a desktop editor: here naming, freezing and clearing run and nothing is stored.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"
#include "gameplay/editor/LevelEditorTypes.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
}
class LevelEditorCreator;
class LevelEditorObject;

class LevelEditorManager : public engine::Component {
public:
    using CurrentObjectType = ::CurrentObjectType;
    using ActionType = ::ActionType;

    // How far the camera moves for each unit the pointer is dragged.
    static constexpr float kCameraDrag = -0.75f;

    ActionType currentAction = ActionType::Free;
    CurrentObjectType currentObjectType = CurrentObjectType::Bar;
    // The bar layer of added bars is this + 1.
    int32_t currentBarType = 0;
    // Holds the placed editor objects.
    engine::Ref<engine::Transform> levelRoot;
    engine::Ref<engine::Camera> mainCamera;
    engine::Template barTemplate, boardHoleTemplate, boltTemplate, holeMaskTemplate, keyTemplate;
    engine::Ref<LevelEditorCreator> creator;
    // The placed editor objects, in placing order.
    std::vector<engine::Ref<LevelEditorObject>> gameObjects;
    engine::Ref<LevelEditorObject> currentEditObject;
    engine::Vector3 prevMousePos;
    bool firstDrag = true;
    int index = -1;
    // Stored levels for batch updates, by name.
    std::vector<std::string> objectsToUpdate;

    void Update() override;

    // The pointer's actions at a world point, as a press, a hold and a release run them.
    void PressAt(engine::Vector2 world);
    void HoldAt(engine::Vector2 world);
    void Release();

    // Places one object of the current kind at the world point (a bolt brings its board hole).
    void Add(engine::Vector2 world);
    // Removes the top editor object at the world point; logs "Not found" when there is none.
    void Delete(engine::Vector2 world);
    // The editor object whose renderer draws on top at the world point, or none.
    LevelEditorObject* TopObjectAt(engine::Vector2 world) const;

    engine::Routine Generate();
    void StartGenerate();
    void Back();
    // Clears the creator and the placed objects, ready for a stored level.
    void Load(const std::string& level);
    // Generates, names the creator after the level and freezes its bars; stores nothing.
    engine::Routine Save(std::string levelName);
    void StartSave(const std::string& levelName);
    engine::Routine BatchUpdate();
    void NextLevel();
    void PreviusLevel();

    // "editor_" + the level's name.
    static std::string EditorTemplateName(const std::string& levelName);

private:
    engine::Transform& PlacedParent();
    engine::SceneObject& Place(const engine::Template& t, engine::Vector3 at);
    engine::Routine SaveSteps(std::string levelName);
    void FreezeBars();
};
