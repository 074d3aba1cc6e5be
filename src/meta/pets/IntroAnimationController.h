#pragma once
// The cut-scene of a mother pet and her cub around a box on the board: an intro, and the endings
// of an easy and a hard board. Nothing in play starts it yet.
//
// A timeline here is data played by a routine: tracks named as the cut-scene's streams, each a
// row of clip slots started at their times on the character bound to the track, and cues that
// call the cut-scene's events at their times.

#include "engine/core/Component.h"
#include "engine/render/AnimationClip.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Character;

// One clip on a track: its display name, when it starts and what it plays (filled when bound).
struct TimelineClip {
    std::string displayName;
    float start = 0;
    std::shared_ptr<const engine::AnimationClip> clip;
};

struct TimelineTrack {
    // "Mom Animation Track", "SonHappy Animation Track", "Son Activation Track", ...
    std::string streamName;
    std::vector<TimelineClip> clips;
    // The character the track drives, once bound.
    engine::Ref<Character> binding;
};

enum class TimelineCue { ShowBoardFX, BoxOpen, IntroCompleted };

struct TimelineAsset {
    std::string name;
    float length = 0;
    std::vector<TimelineTrack> tracks;
    std::vector<std::pair<float, TimelineCue>> cues;
};

class IntroAnimationController : public engine::Component {
public:
    static constexpr float kSecondCompletedDelay = 0.5f;

    // Shown while a timeline plays.
    engine::Ref<engine::SceneObject> timelinePlayer;
    TimelineAsset intro, easyComplete, hardComplete;
    engine::Ref<engine::SceneObject> box;
    engine::Ref<engine::SceneObject> boardFX;
    engine::Ref<engine::SceneObject> hardBoard, easyBoard;
    engine::Ref<Character> mom, son;
    engine::Ref<engine::Transform> momParent, sonParent;

    // The box with the hard or the easy board; the burst and the player hidden.
    void Show(bool isHard);
    void ShowBoard(bool show, bool isHard);
    void Hide();
    // Hides the box and the burst and plays `timeline` (the current one when none), bound to the
    // two characters; `completed` hears 0 and, 0.5 s later, 1 when the intro ends.
    void Play(std::function<void(int)> completed, const TimelineAsset* timeline = nullptr);

    // The timeline's events.
    void ShowBoardFX();
    void OnBoxOpen();
    void OnIntroCompleted();

    // The timeline being played, once one was given.
    const TimelineAsset* current() const { return current_ ? &*current_ : nullptr; }

private:
    void Rebind();
    engine::Routine IPlay();
    engine::Routine ICompleted();
    std::optional<TimelineAsset> current_;
    std::function<void(int)> completed_;
    engine::RoutineHandle playing_;
};
