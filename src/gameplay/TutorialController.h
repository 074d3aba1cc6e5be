#pragma once
// Guides the first moves of a level: a pointing hand, a marker over the hole to use and a line of
// text, and, while it runs, which pieces a tap may use. The holder tutorial of a template level
// teaches one move; the step tutorial of a level file walks through its steps in order.

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "level/DiagramFile.h"

#include <deque>
#include <optional>
#include <vector>

namespace engine {
class Text;
class Transform;
} // namespace engine
class BoardHole;
class Bolt;
class GameManager;
class ILevelObject;
class Turbine;
class TutorialDataHolder;

class TutorialController : public engine::Component {
public:
    // A step is shown this long after it becomes current (plus its own delay).
    static constexpr float kLeadIn = 0.3f;

    engine::Ref<engine::SceneObject> root;
    engine::Ref<engine::Transform> hand;
    // Over the hole to use (holder tutorial).
    engine::Ref<engine::Transform> vfxHole;
    engine::Ref<engine::Text> txtTut;
    // Shown while a step tutorial runs.
    engine::Ref<engine::SceneObject> uiGameplayOverlay, tutorialOverlay;

    engine::Ref<TutorialDataHolder> data;
    // The tutorial's bolt is picked up; a hole is expected now.
    bool SelectedBolt = false;
    engine::Ref<Bolt> targetBolt;
    engine::Ref<BoardHole> targetHole;
    // No tutorial is running.
    bool Completed = true;
    bool xmlTutorial = false;
    // The current step, none before the first.
    std::optional<XmlTutorialData> xmlTutorialData;
    // The steps still to come.
    std::deque<XmlTutorialData> xmlTutorialDataList;
    engine::Ref<GameManager> gameManager;
    // A step change is under way: the new step waits to be shown, and no further change starts.
    bool hasNext = false;

    void StartTutorial(GameManager& manager, TutorialDataHolder& holder);
    // An empty list starts nothing.
    void StartTutorial(GameManager& manager, std::vector<XmlTutorialData> steps);

    // May this piece be tapped now; a step tutorial moves on when its focus piece is tapped.
    bool ValidSelect(const Turbine& turbine);
    bool ValidSelect(const Bolt& bolt);
    bool ValidSelect(const BoardHole& hole);
    // The allowed bolt was picked up.
    void SelectBolt();
    void NextStep();
    // Hides the hole marker, the hand, this controller's object and the text.
    void DeactiveAll();

private:
    void InternalTutStart();
    engine::Routine HolderStart();
    engine::Routine StepRoutine();
    // The step tutorial's rule for a piece with this id.
    bool ValidSelectStep(const ILevelObject& piece);
    // Only the current step's routine runs: an earlier step's automatic advance must not skip
    // the step that replaced it.
    void StartStepRoutine();
    void PointHandAt(const engine::SceneObject& target);
    void ShowText(const std::string& text, float y);

    engine::RoutineHandle stepRoutine_;
};
