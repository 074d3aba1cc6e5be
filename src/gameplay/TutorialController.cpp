/*
 * Runs two kinds of tutorial over the same hand, marker and text label: a single move read from a
 * holder, or a queue of steps. Starting either one resets the shared flags, shows the root and
 * leaves the rest to a routine that waits before it shows anything. In a step tutorial an accepted
 * tap itself calls NextStep, which takes the next step off the queue and restarts the step
 * routine, or ends the tutorial once the queue is empty. hasNext covers the gap between a step
 * change and the moment the new step is on screen.
 */
#include "gameplay/TutorialController.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/GameManager.h"
#include "gameplay/Turbine.h"
#include "gameplay/TutorialDataHolder.h"

#include <utility>

using engine::Debug::Log;

namespace {

void SetShown(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetShown(engine::Transform* transform, bool shown) {
    if (transform) transform->gameObject().SetActive(shown);
}

} // namespace

// ---- starting ------------------------------------------------------------------------------

void TutorialController::InternalTutStart() {
    // DeactiveAll also switches off this controller's own object, so both activations below must
    // come after it.
    DeactiveAll();
    SetShown(root.get(), true);
    gameObject().SetActive(true);
    Completed = false;
}

void TutorialController::StartTutorial(GameManager& /*manager*/, TutorialDataHolder& holder) {
    data = &holder;
    Log("Start tutorial");
    xmlTutorial = false;
    // After an earlier tutorial in the same scene this one still starts from its bolt, and its
    // hole tap still completes it.
    SelectedBolt = false;
    hasNext = false;
    InternalTutStart();
    StartRoutine(HolderStart());
}

void TutorialController::StartTutorial(GameManager& manager, std::vector<XmlTutorialData> steps) {
    // Returns before any state is touched, so a tutorial already running goes on undisturbed.
    if (steps.empty()) return;
    SetShown(uiGameplayOverlay.get(), true);
    SetShown(tutorialOverlay.get(), true);
    SelectedBolt = false;
    gameManager = &manager;
    Log("Start Xml tutorial");
    xmlTutorial = true;
    xmlTutorialDataList.assign(std::make_move_iterator(steps.begin()),
                               std::make_move_iterator(steps.end()));
    // The current step lives outside the queue: of three steps, one is held here and two stay in
    // the list.
    xmlTutorialData = std::move(xmlTutorialDataList.front());
    xmlTutorialDataList.pop_front();
    // The first step may be changed by a tap on its piece before it shows, as on a fresh scene.
    hasNext = false;
    InternalTutStart();
    StartStepRoutine();
}

engine::Routine TutorialController::HolderStart() {
    co_await engine::WaitForSeconds{kLeadIn};
    // The holder is looked up after the wait, and the routine ends quietly if there is none by
    // then.
    TutorialDataHolder* holder = data.get();
    if (!holder) co_return;
    targetBolt = holder->targetBolt;
    targetHole = holder->targetHole;
    if (Bolt* bolt = targetBolt.get()) PointHandAt(bolt->gameObject());
    // The hole marker belongs to the second half of the move; SelectBolt shows it.
    SetShown(vfxHole.get(), false);
    if (Bolt* bolt = targetBolt.get()) bolt->Hightlight(true);
    ShowText(holder->text1, holder->yText1);
}

// ---- steps ---------------------------------------------------------------------------------

void TutorialController::StartStepRoutine() {
    // NextStep can get here from inside the running step routine, after its auto-hide wait. That
    // call is the routine's last statement, so stopping it there loses no work.
    StopRoutine(stepRoutine_);
    stepRoutine_ = StartRoutine(StepRoutine());
}

engine::Routine TutorialController::StepRoutine() {
    // Without a game manager the step is skipped. hasNext is cleared first because NextStep
    // returns at once while it is set; the remaining steps are skipped the same way until the
    // tutorial ends.
    if (!gameManager) {
        hasNext = false;
        NextStep();
        co_return;
    }
    // A copy, because xmlTutorialData can be replaced while this routine waits.
    const XmlTutorialData step = xmlTutorialData.value_or(XmlTutorialData{});
    co_await engine::WaitForSeconds{kLeadIn};
    // The delay adds to the lead-in: a delay of 2 shows the step 2.3 seconds after it became
    // current.
    if (step.delay > 0) co_await engine::WaitForSeconds{step.delay};

    if (GameManager* manager = gameManager.get()) {
        for (const LevelObjectRef& piece : manager->levelObjects) {
            // The first piece with the focus id gets the hand. If none matches, the hand stays as
            // it was and the text is still shown.
            if (!piece || piece->xmlObjectId() != step.focusObjectId) continue;
            PointHandAt(piece->gameObject());
            SetShown(vfxHole.get(), false);
            break;
        }
    }
    ShowText(step.tutorialText, step.yText1);
    // From here on the step accepts its tap, and NextStep may run again.
    hasNext = false;
    // With a timer of zero or less the step stays until its piece is tapped.
    if (step.autoHidetimer > 0) {
        co_await engine::WaitForSeconds{static_cast<float>(step.autoHidetimer)};
        NextStep();
    }
}

void TutorialController::NextStep() {
    // A tap and the timer may both ask to move on; the first one wins. After the last step the
    // flag stays set, so further calls do nothing until a tutorial starts.
    if (hasNext) return;
    hasNext = true;
    if (!xmlTutorialDataList.empty()) {
        Log("Next Xml tutorial");
        SelectedBolt = false;
        xmlTutorialData = std::move(xmlTutorialDataList.front());
        xmlTutorialDataList.pop_front();
        StartStepRoutine();
        return;
    }
    Completed = true;
    DeactiveAll();
    SetShown(uiGameplayOverlay.get(), false);
    SetShown(tutorialOverlay.get(), false);
}

void TutorialController::SelectBolt() {
    // The visuals of a step tutorial come from StepRoutine, so only the flag changes here.
    if (xmlTutorial) {
        SelectedBolt = true;
        return;
    }
    if (Bolt* bolt = targetBolt.get()) bolt->Hightlight(false);
    if (BoardHole* hole = targetHole.get()) {
        if (engine::Transform* marker = vfxHole.get()) {
            const engine::Vector3 at = hole->transform().position();
            // Only x and y follow the hole; the marker keeps its own depth.
            marker->SetPosition({at.x, at.y, marker->position().z});
            marker->gameObject().SetActive(true);
        }
        PointHandAt(hole->gameObject());
    }
    SelectedBolt = true;
    if (TutorialDataHolder* holder = data.get()) ShowText(holder->text2, holder->yText2);
}

// ---- tap checks ----------------------------------------------------------------------------

bool TutorialController::ValidSelectStep(const ILevelObject& piece) {
    if (Completed || !xmlTutorialData) return true;
    // A step still waiting to be shown takes no tap: its advance would be dropped and the
    // tutorial would wait on a move already made.
    if (hasNext) return false;
    // Accepting the tap also advances the tutorial, so ask once per tap. With more steps queued, a
    // second question about the same tap would find hasNext set and get false.
    if (piece.xmlObjectId() != xmlTutorialData->focusObjectId) return false;
    NextStep();
    return true;
}

// A holder tutorial has no turbine to teach, so it leaves turbine taps free.
bool TutorialController::ValidSelect(const Turbine& turbine) {
    return xmlTutorial ? ValidSelectStep(turbine) : true;
}

bool TutorialController::ValidSelect(const Bolt& bolt) {
    if (xmlTutorial) return ValidSelectStep(bolt);
    return Completed || targetBolt == &bolt;
}

bool TutorialController::ValidSelect(const BoardHole& hole) {
    if (xmlTutorial) return ValidSelectStep(hole);
    return Completed || targetHole == &hole;
}

// ---- visuals -------------------------------------------------------------------------------

void TutorialController::DeactiveAll() {
    SetShown(vfxHole.get(), false);
    SetShown(hand.get(), false);
    gameObject().SetActive(false);
    if (engine::Text* text = txtTut.get()) text->gameObject().SetActive(false);
}

void TutorialController::PointHandAt(const engine::SceneObject& target) {
    engine::Transform* pointer = hand.get();
    if (!pointer) return;
    const engine::Vector3 at = target.transform().position();
    pointer->SetPosition({at.x, at.y, pointer->position().z});
    pointer->gameObject().SetActive(true);
}

void TutorialController::ShowText(const std::string& text, float y) {
    engine::Text* label = txtTut.get();
    if (!label) return;
    label->text = text;
    // Only the height comes from the tutorial's data; x and z go back to zero under the label's
    // parent.
    label->transform().SetLocalPosition({0, y, 0});
    label->gameObject().SetActive(true);
}
