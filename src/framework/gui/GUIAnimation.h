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
    // engine::Text* for the scroll types); a value of the wrong kind plays nothing.
    void PlayGUIAnimation(GUIAnimType type, const std::any& value,
                          const std::vector<std::any>& params = {});
    // Brings a running animation to its end state at once.
    void ForceEndAnim();
    // A play is running (per frame or as a routine).
    bool IsPlaying() const;

    // The per-frame mode steps after the frame's updates.
    void LateUpdate() override;

private:
    // Run state (fill in as the implementation needs).
};

} // namespace RArereruza::GUI
