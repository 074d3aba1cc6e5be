#pragma once
// Plays named states, each an animation clip, on the object and its children. Play(name) restarts
// the state from its beginning; an unknown name logs a warning and changes nothing. The first clip
// added is the default state, entered when the animator first runs and again after it was disabled.
// Poses are applied after Update, so a Play during Update shows on the same frame.

#include "engine/core/Component.h"
#include "engine/render/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SpriteRenderer;

class Animator final : public Component {
public:
    float speed = 1;
    bool useUnscaledTime = false;

    // A clip becomes the state of its name, replacing an earlier one of that name.
    void AddClip(AnimationClip clip);
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    bool HasState(std::string_view name) const { return Find(name) != nullptr; }
    const AnimationClip* GetClip(std::string_view name) const;
    using ClipList = std::vector<std::shared_ptr<const AnimationClip>,
                                 detail::PoolAllocator<std::shared_ptr<const AnimationClip>>>;
    const ClipList& clips() const { return clips_; }

    // Restarts the state at `normalizedTime` (0 = its start, 1 = its end).
    void Play(std::string_view stateName, float normalizedTime = 0);
    // "" before any state was entered.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view name) const { return current_ && current_->name == name; }
    // Time in the state over its length; counts past 1 as a looping state repeats.
    float normalizedTime() const;
    // A state that does not loop has reached its end.
    bool isFinished() const;

    // Moves the current state on by `seconds` (times `speed`) and applies its pose.
    void Advance(float seconds);

    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Binding {
        Ref<Transform> transform;
        Ref<SpriteRenderer> renderer;
    };
    const std::shared_ptr<const AnimationClip>* Find(std::string_view name) const;
    void Enter(const std::shared_ptr<const AnimationClip>& clip, float normalizedTime);
    void Apply();

    ClipList clips_;
    std::shared_ptr<const AnimationClip> current_;
    std::vector<Binding> bindings_;
    double time_ = 0; // seconds into the state
    bool justEntered_ = false;
};

} // namespace engine
