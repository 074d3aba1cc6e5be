#pragma once
// Animates one interface element along a curve: moves, turns, zooms or blinks it, or counts a
// number up in a label. Plays once, a set number of times or forever, forwards or reversed, per
// frame or as a routine in 0.02 s steps. The screen manager starts the auto-play ones when their
// screen shows and forces every running one to its end when the screen has hidden.

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

#include <any>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace RArereruza::GUI {

enum class GUIAnimType {
    None = 0,
    MoveHorizontal = 1,
    MoveVertical = 2,
    MoveToWorldPos = 3,
    MoveToLocalPos = 4,
    RotateX = 5,
    RotateY = 6,
    RotateZ = 7,
    Zoom = 8,
    Blink = 9,
    Gradient = 10,
    ScrollInt = 11,
    ScrollFloat = 12
};
enum class GUIAnimPlayType { Once = 0, Several = 1, Loop = 2 };

class GUIAnimation : public engine::Component {
public:
    bool autoPlay = false;
    GUIAnimType animType = GUIAnimType::None;
    float moveDistance = 0;
    engine::Vector3 moveTo;
    float rotAngle = 0;
    float zoomScale = 1;
    float showingPercent = 0.5f;
    int fromInt = 0, toInt = 0;
    float fromFloat = 0, toFloat = 0;
    engine::Ref<engine::Text> textBox;
    engine::AnimationCurve animCurve;
    GUIAnimPlayType playType = GUIAnimPlayType::Once;
    int loopCount = 1;
    bool isReverseAnim = false;
    bool isResetPos = false;
    bool isPlayRoutine = false;

    engine::Event<> AnimationBeginEvent, AnimationEndEvent;

    // Optional booleans, in order: isReverseAnim, isResetPos, isPlayRoutine; a missing or
    // non-boolean element leaves its setting. Takes the rest pose from where the element stands.
    void PlayGUIAnimation(const std::vector<std::any>& params = {});
    // Sets the type and takes `value` into its setting (a float, an engine::Vector3, or an
    // engine::Text* or engine::Ref<engine::Text> for the scroll types); a value of the wrong
    // kind, or Gradient, plays nothing.
    void PlayGUIAnimation(GUIAnimType type, const std::any& value,
                          const std::vector<std::any>& params = {});
    // Brings a running animation to its end state at once.
    void ForceEndAnim();
    // A play is running (per frame or as a routine).
    bool IsPlaying() const;

    // The per-frame mode steps after the frame's updates.
    void LateUpdate() override;

    // Run state, readable by tests.
    engine::RoutineHandle animRoutine;
    // Rest pose: local position, local rotation angles and local scale.
    engine::Vector3 oPosition, oEulerAngles, oScale{1, 1, 1};
    // Routine mode: plays left and the offsets of the current play.
    int playCount = 0;
    engine::Vector3 move, rot;
    // Per-frame mode: the same, plus its clock.
    bool updateAnim = false;
    int auPlayCount = 0;
    engine::Vector3 auMove, auRot;
    float blinkScale = 1;
    float auStartTime = 0, auRunTime = 0, auCurveTime = 0;

private:
    // What one mode needs to step a play; the per-frame mode points it at its own fields.
    struct Run {
        int& plays;
        engine::Vector3& move;
        engine::Vector3& rot;
        float& startTime;
        float& runTime;
        float curveTime;
        float& blink;
    };

    enum class TickResult;

    bool CanPlay() const;
    Run FrameRun();
    Run RoutineRun();
    // Starts the clock, raises the begin event, then sets the offsets and plays of a fresh run;
    // false when a handler of the event started or ended another play.
    bool BeginRun(Run& run, uint64_t generation);
    // What one frame (or routine step) does: a step of the play, the end of a play, or the
    // final handling once no plays are left.
    TickResult Tick(Run& run);
    // Pose of the moves, rotations and zoom at curve value v.
    void ApplyPose(const Run& run, float v);
    void ApplyStep(Run& run, float t);
    void ApplyEnd(Run& run);
    // Back to the rest pose, or the end pose becomes the rest pose.
    void FinishRun();
    void ShowEndText();
    void ShowText(const std::string& text);
    engine::Routine IPlayAnimation(uint64_t generation);

    // Bumped by every start and forced end, so a run notices being replaced from a handler.
    uint64_t generation_ = 0;
    // Clock of the routine mode's current play.
    float routineStartTime_ = 0, routineRunTime_ = 0;
    float routineBlink_ = 1;
};

} // namespace RArereruza::GUI
