/*
 * Keeps clips by name and poses the object and its children from the current one. Entering a state
 * stores the clip and its start time and resolves its track paths once into bindings. LateUpdate
 * passes the frame's time to Advance, which enters the first clip if none is current, moves the
 * time on and has Apply write the pose. Apply relies on bindings_ running parallel to the clip's
 * tracks.
 */
#include "engine/render/Animator.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void Animator::AddClip(AnimationClip clip) {
    AddClip(std::make_shared<const AnimationClip>(std::move(clip)));
}

void Animator::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    for (auto& c : clips_) {
        if (c->name != clip->name) continue;
        bool wasCurrent = current_ == c;
        // Progress is read before the swap, as a fraction, so the new clip goes on from the same
        // relative point: 1 s into a 2 s clip becomes 2 s into a 4 s one.
        float at = normalizedTime();
        c = std::move(clip);
        if (wasCurrent) Enter(c, at);
        return;
    }
    // An animator has a handful of states: one allocation for them.
    if (clips_.empty()) clips_.reserve(4);
    clips_.push_back(std::move(clip));
}

const std::shared_ptr<const AnimationClip>* Animator::Find(std::string_view name) const {
    for (const auto& c : clips_)
        if (c->name == name) return &c;
    return nullptr;
}

const AnimationClip* Animator::GetClip(std::string_view name) const {
    const auto* c = Find(name);
    return c ? c->get() : nullptr;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const auto* clip = Find(stateName);
    if (!clip) {
        Debug::LogWarning("[Animator] {0}: no state named \"{1}\"", name(), stateName);
        return;
    }
    Enter(*clip, normalizedTime);
}

void Animator::Enter(const std::shared_ptr<const AnimationClip>& clip, float normalizedTime) {
    current_ = clip;
    time_ = std::isfinite(normalizedTime) ? static_cast<double>(normalizedTime) * clip->length : 0;
    justEntered_ = true;
    bindings_.clear();
    for (const AnimationTrack& track : clip->tracks) {
        Transform* t = track.path.empty() ? &transform() : transform().Find(track.path);
        Binding b;
        b.transform = t;
        if (t && track.property == AnimatedProperty::SpriteAlpha)
            b.renderer = t->gameObject().GetComponent<SpriteRenderer>();
        // A path that leads nowhere still gets an entry, with a null transform, so that index i
        // means the same track here and in Apply.
        bindings_.push_back(b);
    }
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return current_ ? current_->name : none;
}

// A state without length counts as at its end, so one that does not loop is finished as soon as it
// is entered.
float Animator::normalizedTime() const {
    if (!current_) return 0;
    return current_->length > 0 ? static_cast<float>(time_ / current_->length) : 1;
}

bool Animator::isFinished() const {
    return current_ && !current_->loop && normalizedTime() >= 1;
}

void Animator::Advance(float seconds) {
    if (!current_ && !clips_.empty()) Enter(clips_.front(), 0);
    if (!current_) return;
    // The first step after Enter adds no time, so the starting pose is shown before the state
    // moves.
    if (!justEntered_) time_ += static_cast<double>(seconds) * speed;
    justEntered_ = false;
    // Without looping the time holds at either end, also under a negative speed; a looping state
    // keeps counting and is wrapped in Apply.
    if (!current_->loop)
        time_ = std::clamp(time_, 0.0, static_cast<double>(std::max(current_->length, 0.0f)));
    Apply();
}

void Animator::Apply() {
    const AnimationClip& clip = *current_;
    // The floor wraps negative time too: -0.5 s in a 2 s loop gives -0.5 + 1 * 2 = 1.5 s.
    float t = 0;
    if (clip.length > 0)
        t = static_cast<float>(clip.loop ? time_ - std::floor(time_ / clip.length) * clip.length
                                         : std::min(time_, static_cast<double>(clip.length)));
    for (size_t i = 0; i < clip.tracks.size() && i < bindings_.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        Transform* target = bindings_[i].transform.get();
        if (!target || track.keys.empty()) continue;
        Vector3 v = track.Evaluate(t);
        switch (track.property) {
            case AnimatedProperty::LocalPosition:
                target->SetLocalPosition(v);
                break;
            case AnimatedProperty::LocalEulerAngles:
                target->SetLocalEulerAngles(v);
                break;
            case AnimatedProperty::LocalScale:
                target->SetLocalScale(v);
                break;
            case AnimatedProperty::SpriteAlpha:
                if (SpriteRenderer* r = bindings_[i].renderer.get())
                    r->color.a = Mathf::Clamp01(v.x);
                break;
        }
    }
}

void Animator::OnDisable() {
    current_.reset();
    bindings_.clear();
}

void Animator::LateUpdate() {
    const TimeState& t = gameObject().engine().time();
    Advance(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

} // namespace engine
