/*
 * Plays a timeline, held as plain data, on two characters. Play copies the asset into current_,
 * Rebind ties its tracks to mom or son by stream name and fills slots with that character's clips,
 * and the IPlay routine walks clips and cues in time order. The cues call ShowBoardFX, OnBoxOpen
 * and OnIntroCompleted, and the last of these reports to the callback given to Play. A new Play
 * replaces the callback and stops the routine kept in playing_.
 */
#include "meta/pets/IntroAnimationController.h"

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleBurst.h"
#include "gui/AudioController.h"
#include "gui/SoundName.h"
#include "meta/pets/Character.h"

#include <algorithm>

using namespace engine;

namespace {

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.get()) o->SetActive(active);
}

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// The clips whose display name holds `part` play `clip`.
void FillNamed(TimelineTrack& track, std::string_view part,
               const std::shared_ptr<const AnimationClip>& clip) {
    // The match respects case and can hit several slots. A null clip is stored too, and IPlay then
    // skips that slot.
    for (TimelineClip& slot : track.clips)
        if (Contains(slot.displayName, part)) slot.clip = clip;
}

// The first two slots play the character's idle and frighten clips.
void FillIdleFrighten(TimelineTrack& track, const Character& character) {
    // These slots are found by position and not by display name, so their order in the track
    // matters.
    if (track.clips.size() > 0) track.clips[0].clip = character.idle;
    if (track.clips.size() > 1) track.clips[1].clip = character.frighten;
}

} // namespace

void IntroAnimationController::Show(bool isHard) {
    SetActive(box, true);
    ShowBoard(true, isHard);
    SetActive(boardFX, false);
    SetActive(timelinePlayer, false);
}

void IntroAnimationController::ShowBoard(bool show, bool isHard) {
    SetActive(hardBoard, show && isHard);
    SetActive(easyBoard, show && !isHard);
}

void IntroAnimationController::Hide() {
    SetActive(timelinePlayer, false);
}

void IntroAnimationController::Play(std::function<void(int)> completed,
                                    const TimelineAsset* timeline) {
    SetActive(box, false);
    SetActive(boardFX, false);
    completed_ = std::move(completed);
    SetActive(timelinePlayer, true);
    if (timeline) {
        // A copy is needed because Rebind writes bindings and clips into it, while the caller's
        // asset is const. Without a timeline the previous copy plays again.
        current_ = *timeline;
        Rebind();
    }
    // The old routine must not resume: its steps point into the tracks that were just replaced,
    // and it would drive the same characters as the new one.
    StopRoutine(playing_);
    playing_ = StartRoutine(IPlay());
}

void IntroAnimationController::Rebind() {
    if (!current_) return;
    for (TimelineTrack& track : current_->tracks) {
        const std::string& stream = track.streamName;
        Character* character = nullptr;
        if (stream == "Mom Animation Track" || stream == "Mom Activation Track" ||
            stream == "MomHappy Animation Track")
            character = mom.get();
        else if (stream == "Son Animation Track" || stream == "Son Activation Track" ||
                 stream == "SonHappy Animation Track")
            character = son.get();
        // Set even when null, so a track with another name loses its old binding and IPlay skips
        // its slots.
        track.binding = character;
        if (!character) continue;
        // Activation tracks match none of these branches: they are bound, but their slots keep the
        // clips they came with.
        if (stream == "Mom Animation Track" || stream == "Son Animation Track") {
            FillIdleFrighten(track, *character);
        } else if (stream == "SonHappy Animation Track") {
            FillNamed(track, "_Sad", character->sad);
            FillNamed(track, "_Happy", character->happy);
        } else if (stream == "MomHappy Animation Track") {
            // Character has no angry clip, so the slots marked "_Angry" play the sad one.
            FillNamed(track, "_Angry", character->sad);
            FillNamed(track, "_Happy", character->happy);
        }
    }
}

// Waits a frame for the bound objects to settle, then starts each clip and calls each cue at its
// time, in time order.
Routine IntroAnimationController::IPlay() {
    co_await NextFrame{};
    // Binding a second time picks up clips that the characters received during the awaited frame.
    Rebind();
    if (!current_) co_return;
    struct Step {
        float at;
        const TimelineTrack* track;
        const TimelineClip* clip;
        std::optional<TimelineCue> cue;
    };
    // The steps point into current_, so its tracks and clips must not be added to or removed while
    // this routine runs.
    std::vector<Step> steps;
    for (const TimelineTrack& track : current_->tracks)
        for (const TimelineClip& clip : track.clips)
            steps.push_back({clip.start, &track, &clip, std::nullopt});
    for (const auto& [at, cue] : current_->cues)
        steps.push_back({at, nullptr, nullptr, cue});
    // The sort is stable and clips were added before cues, so a clip and a cue both at 2 s start
    // the clip first and then call the cue.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
    float now = 0;
    for (const Step& step : steps) {
        // Only the difference is waited for: steps at 0, 0.5 and 2 s wait 0, then 0.5, then 1.5 s.
        if (step.at > now) {
            co_await WaitForSeconds{step.at - now};
            now = step.at;
        }
        if (step.cue) {
            switch (*step.cue) {
                case TimelineCue::ShowBoardFX:
                    ShowBoardFX();
                    break;
                case TimelineCue::BoxOpen:
                    OnBoxOpen();
                    break;
                case TimelineCue::IntroCompleted:
                    OnIntroCompleted();
                    break;
            }
            continue;
        }
        Character* character = step.track->binding.get();
        if (character && step.clip->clip) {
            // The character may still be hidden, so it is switched on before its animator is told
            // to play.
            character->gameObject().SetActive(true);
            if (Animator* animator = character->animator.get())
                animator->Play(step.clip->clip->name);
        }
    }
}

void IntroAnimationController::ShowBoardFX() {
    SetActive(boardFX, true);
    if (SceneObject* fx = boardFX.get())
        if (auto* burst = fx->GetComponent<ParticleBurst>()) burst->Play();
}

void IntroAnimationController::OnBoxOpen() {
    // Picks one of the sounds numbered 1 to 3, as the upper bound is exclusive.
    if (AudioController* audio = AudioController::Instance())
        audio->PlaySFX(
            SoundName::Numbered(SoundName::box_pop, gameObject().engine().random().Range(1, 4)));
}

void IntroAnimationController::OnIntroCompleted() {
    if (completed_) completed_(0);
    // The second call comes from a routine of its own, so IPlay goes on with later steps during
    // the delay.
    StartRoutine(ICompleted());
}

Routine IntroAnimationController::ICompleted() {
    co_await WaitForSeconds{kSecondCompletedDelay};
    if (completed_) completed_(1);
}
