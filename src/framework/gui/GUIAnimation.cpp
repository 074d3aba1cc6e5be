/*
 * Animates one interface element along a curve: it moves, turns, scales, blinks or counts a number
 * up in a text. A play is driven either by LateUpdate or by a routine; both call BeginRun once and
 * then Tick until the play is over. Run lets the same steps serve both modes, each with its own
 * set of fields. Each start and each forced end raises generation_, and code that has just invoked
 * an event compares it to learn whether a handler has taken over.
 */
#include "framework/gui/GUIAnimation.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

namespace RArereruza::GUI {

namespace {

bool IsMove(GUIAnimType t) {
    return t == GUIAnimType::MoveHorizontal || t == GUIAnimType::MoveVertical ||
           t == GUIAnimType::MoveToWorldPos || t == GUIAnimType::MoveToLocalPos;
}
bool IsRotation(GUIAnimType t) {
    return t == GUIAnimType::RotateX || t == GUIAnimType::RotateY || t == GUIAnimType::RotateZ;
}

// Rounded half to even; printed from the double so that no value overflows an integer type.
std::string IntText(double value) {
    // 2.5 gives "2", 3.5 gives "4" and -0.3 gives "0".
    return fmt::format("{:.0f}", std::nearbyint(value) + 0.0); // + 0.0 turns -0 into 0
}

// None when the list is too short or the value has another type. any_cast wants the exact type, so
// an int 1 is not taken as a bool.
template <class T>
const T* As(const std::vector<std::any>& params, size_t index) {
    return index < params.size() ? std::any_cast<T>(&params[index]) : nullptr;
}

} // namespace

// Replaced means that an event handler started or ended a play meanwhile; the caller must then
// leave updateAnim alone, as it belongs to the newer state.
enum class GUIAnimation::TickResult { Running, Finished, Replaced };

void GUIAnimation::PlayGUIAnimation(const std::vector<std::any>& params) {
    // Settings go by position: {true} changes only isReverseAnim, and the other two keep their
    // values.
    bool* settings[] = {&isReverseAnim, &isResetPos, &isPlayRoutine};
    for (size_t i = 0; i < std::size(settings); ++i)
        if (const bool* b = As<bool>(params, i)) *settings[i] = *b;

    // The pose at this moment is the origin of the play. Starting during another play therefore
    // goes on from the half-way pose.
    oPosition = transform().localPosition();
    oEulerAngles = transform().localEulerAngles();
    oScale = transform().localScale();

    if (!CanPlay()) return;
    // A fresh play replaces whatever was running, in either mode, without ending it.
    updateAnim = false;
    StopRoutine(animRoutine);
    const uint64_t generation = ++generation_;

    if (isPlayRoutine) {
        engine::RoutineHandle handle = StartRoutine(IPlayAnimation(generation));
        // A handler raised inside the routine may already have started another play.
        if (generation_ == generation) animRoutine = handle;
        return;
    }
    updateAnim = true;
    // Reading the last key relies on CanPlay having found at least two.
    auCurveTime = animCurve.keys.back().time;
    Run run = FrameRun();
    if (!BeginRun(run, generation)) return;
    // The first tick runs at once, so the starting pose shows without waiting for LateUpdate.
    if (Tick(run) == TickResult::Finished) updateAnim = false;
}

void GUIAnimation::PlayGUIAnimation(GUIAnimType type, const std::any& value,
                                    const std::vector<std::any>& params) {
    animType = type;
    // Only an exact float counts as a number here; an int or a double makes the number cases
    // return without playing, though animType is already set.
    const float* number = std::any_cast<float>(&value);
    switch (type) {
        case GUIAnimType::MoveHorizontal:
        case GUIAnimType::MoveVertical:
            if (!number) return;
            moveDistance = *number;
            break;
        case GUIAnimType::RotateX:
        case GUIAnimType::RotateY:
        case GUIAnimType::RotateZ:
            if (!number) return;
            rotAngle = *number;
            break;
        case GUIAnimType::Zoom:
            if (!number) return;
            zoomScale = *number;
            break;
        case GUIAnimType::Blink:
            if (!number) return;
            showingPercent = *number;
            break;
        case GUIAnimType::MoveToWorldPos:
        case GUIAnimType::MoveToLocalPos:
            if (const auto* to = std::any_cast<engine::Vector3>(&value))
                moveTo = *to;
            else
                return;
            break;
        case GUIAnimType::ScrollInt:
        case GUIAnimType::ScrollFloat:
            // The value names the label, as a pointer or a Ref; the range to count through comes
            // from the from and to fields.
            if (const auto* text = std::any_cast<engine::Text*>(&value))
                textBox = *text;
            else if (const auto* ref = std::any_cast<engine::Ref<engine::Text>>(&value))
                textBox = *ref;
            else
                return;
            break;
        case GUIAnimType::Gradient:
            return;
        case GUIAnimType::None:
            break;
    }
    PlayGUIAnimation(params);
}

void GUIAnimation::ForceEndAnim() {
    // Read before the routine is stopped, because the choice of Run below depends on which mode
    // was active.
    const bool byRoutine = animRoutine.running();
    if ((!updateAnim && !byRoutine) || !CanPlay()) return;
    StopRoutine(animRoutine);
    const uint64_t generation = ++generation_;
    // Unlike in Tick, the end event comes before the end pose. If a handler starts a new play, the
    // rest is skipped so as not to disturb it.
    AnimationEndEvent.Invoke();
    if (generation_ != generation) return;

    Run run = byRoutine ? RoutineRun() : FrameRun();
    run.plays = 0;
    ApplyEnd(run);
    FinishRun();
    updateAnim = false;
}

bool GUIAnimation::IsPlaying() const {
    return updateAnim || animRoutine.running();
}

void GUIAnimation::LateUpdate() {
    if (!updateAnim) return;
    Run run = FrameRun();
    if (Tick(run) == TickResult::Finished) updateAnim = false;
}

bool GUIAnimation::CanPlay() const {
    return animType != GUIAnimType::None && animCurve.keys.size() >= 2;
}

GUIAnimation::Run GUIAnimation::FrameRun() {
    return {auPlayCount, auMove, auRot, auStartTime, auRunTime, auCurveTime, blinkScale};
}

GUIAnimation::Run GUIAnimation::RoutineRun() {
    return {playCount,    move, rot, routineStartTime_, routineRunTime_, animCurve.Duration(),
            routineBlink_};
}

// False when a begin handler replaced this play. The offsets are worked out after the event, so a
// handler may still adjust distance, angle or target.
bool GUIAnimation::BeginRun(Run& run, uint64_t generation) {
    run.startTime = engine::Time::time();
    run.runTime = 0;
    AnimationBeginEvent.Invoke();
    if (generation_ != generation) return false;

    run.move = run.rot = {};
    switch (animType) {
        case GUIAnimType::MoveHorizontal:
            run.move = {moveDistance, 0, 0};
            break;
        case GUIAnimType::MoveVertical:
            run.move = {0, moveDistance, 0};
            break;
        case GUIAnimType::MoveToWorldPos:
            run.move = transform().InverseTransformPoint(moveTo);
            break;
        case GUIAnimType::MoveToLocalPos:
            // ApplyPose wants an offset: from x 10 to x 30 it is 20, and a curve value of 0.5
            // shows x 20.
            run.move = moveTo - transform().localPosition();
            break;
        case GUIAnimType::RotateX:
            run.rot = {rotAngle, 0, 0};
            break;
        case GUIAnimType::RotateY:
            run.rot = {0, rotAngle, 0};
            break;
        case GUIAnimType::RotateZ:
            run.rot = {0, 0, rotAngle};
            break;
        default:
            break;
    }
    // Loop also starts with 1, but Tick never counts it down. A loopCount of 0 finishes at the
    // first tick without a step.
    run.plays = playType == GUIAnimPlayType::Several ? loopCount : 1;
    return true;
}

GUIAnimation::TickResult GUIAnimation::Tick(Run& run) {
    if (run.plays <= 0) {
        FinishRun();
        return TickResult::Finished;
    }
    // The step shows the time measured by the tick before, so the first one shows time 0. After
    // the last end pose one more tick is needed to reach FinishRun, so that pose stays visible
    // until then.
    if (run.runTime < run.curveTime) {
        ApplyStep(run, run.runTime);
        run.runTime = engine::Time::time() - run.startTime;
        return TickResult::Running;
    }
    ApplyEnd(run);
    if (playType != GUIAnimPlayType::Loop) --run.plays;
    run.startTime = engine::Time::time();
    run.runTime = 0;
    // Handlers may start or end a play of this element; the run they leave behind is theirs.
    const uint64_t generation = generation_;
    AnimationEndEvent.Invoke();
    if (generation_ != generation) return TickResult::Replaced;
    // BeginRun announced the first pass; this announces each repeat, so begin and end events stay
    // paired.
    if (run.plays > 0) {
        AnimationBeginEvent.Invoke();
        if (generation_ != generation) return TickResult::Replaced;
    }
    return TickResult::Running;
}

void GUIAnimation::ApplyPose(const Run& run, float v) {
    engine::Transform& t = transform();
    if (IsMove(animType))
        t.SetLocalPosition(oPosition + run.move * v);
    else if (IsRotation(animType))
        t.SetLocalEulerAngles(oEulerAngles + run.rot * v);
    else if (animType == GUIAnimType::Zoom)
        t.SetLocalScale(oScale * (zoomScale * (1 + v)));
}

void GUIAnimation::ApplyStep(Run& run, float t) {
    // Reverse reads the curve from its end: with length 2 and t 0.5 it takes the value at 1.5.
    const float v = animCurve.Evaluate(isReverseAnim ? run.curveTime - t : t);
    ApplyPose(run, v);
    switch (animType) {
        case GUIAnimType::Blink:
            // showingPercent is a fraction: 0.25 on a curve of length 2 shows the element until
            // 0.5 and then scales it to nothing. Reverse swaps the two phases.
            run.blink = t < run.curveTime * showingPercent ? 1.0f : 0.0f;
            transform().SetLocalScale(oScale * (isReverseAnim ? 1 - run.blink : run.blink));
            break;
        case GUIAnimType::ScrollInt:
            // Widened to double before subtracting, so that a range such as -2000000000 to
            // 2000000000 does not overflow int.
            ShowText(IntText(fromInt + (static_cast<double>(toInt) - fromInt) * v));
            break;
        case GUIAnimType::ScrollFloat:
            ShowText(fmt::format("{}", fromFloat + (toFloat - fromFloat) * v));
            break;
        default:
            break;
    }
}

void GUIAnimation::ApplyEnd(Run& run) {
    // Uses the curve's exact end, not the measured time, so a late frame still lands on the final
    // pose.
    ApplyPose(run, animCurve.Evaluate(isReverseAnim ? 0 : run.curveTime));
    if (animType == GUIAnimType::Blink) {
        run.blink = isReverseAnim ? 0.0f : 1.0f;
        transform().SetLocalScale(oScale * run.blink);
    }
    ShowEndText();
}

// Settles the origin: with isResetPos the element returns to where it started, otherwise the pose
// reached becomes the new origin. Blink returns to its full scale either way.
void GUIAnimation::FinishRun() {
    engine::Transform& t = transform();
    if (IsMove(animType)) {
        if (isResetPos)
            t.SetLocalPosition(oPosition);
        else
            oPosition = t.localPosition();
    } else if (IsRotation(animType)) {
        if (isResetPos)
            t.SetLocalEulerAngles(oEulerAngles);
        else
            oEulerAngles = t.localEulerAngles();
    } else if (animType == GUIAnimType::Zoom) {
        if (isResetPos)
            t.SetLocalScale(oScale);
        else
            oScale = t.localScale();
    } else if (animType == GUIAnimType::Blink) {
        t.SetLocalScale(oScale);
    }
    ShowEndText();
}

// Shows the exact end number even when the curve does not end at 1.
void GUIAnimation::ShowEndText() {
    if (animType == GUIAnimType::ScrollInt)
        ShowText(fmt::format("{}", isReverseAnim ? fromInt : toInt));
    else if (animType == GUIAnimType::ScrollFloat)
        ShowText(fmt::format("{}", isReverseAnim ? fromFloat : toFloat));
}

void GUIAnimation::ShowText(const std::string& text) {
    // A label that no longer exists is skipped.
    if (engine::Text* label = textBox.get()) label->text = text;
}

engine::Routine GUIAnimation::IPlayAnimation(uint64_t generation) {
    Run run = RoutineRun();
    if (!BeginRun(run, generation)) co_return;
    // Finished and Replaced both end the routine. Progress is measured by the clock in Tick, so
    // the length of the wait affects smoothness, not speed.
    while (Tick(run) == TickResult::Running)
        co_await engine::WaitForSeconds{0.02f};
}

} // namespace RArereruza::GUI
