#pragma once
// Tweens: values animated over time by the engine's tween manager, and sequences of them.
//
//   DOMove(transform, {0, 3}, 0.4f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Sequence s = Tweens::NewSequence();
//   s.Append(DOFade(panel, 1, 0.5f)).AppendInterval(1).Append(DOFade(panel, 0, 0.5f));
//
// A tween starts on the first manager update after it was made: its start value is read then
// (after its delay), so several tweens can be chained on one frame without fighting. It is
// killed once complete unless SetAutoKill(false); a killed tween never calls back again.

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

enum class LoopType {
    Restart,     // every loop plays from the start
    Yoyo,        // every other loop plays backwards
    Incremental, // every loop continues from where the previous one ended
};

namespace detail {

// The record behind every handle; the manager, the handles and an owning sequence share it.
class TweenCore {
public:
    virtual ~TweenCore();

    float duration = 0; // one loop, without the delay
    float delay = 0;
    int loops = 1; // -1 repeats forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    EaseCurve curve; // replaces `ease` when set
    bool ignoreTimeScale = false;
    bool relative = false;
    bool isFrom = false;
    bool autoKill = true;

    // Kill-by-target keys: the animated thing, the scene object it belongs to, a name.
    const void* target = nullptr;
    const void* owner = nullptr;
    std::string id;
    // The tween dies silently with either of these.
    Ref<Object> targetLife;
    Ref<Object> linkLife;
    bool hasTargetLife = false;
    bool hasLinkLife = false;

    std::function<void()> onStart, onUpdate, onComplete, onKill;

    TweenCore* parent = nullptr; // the sequence that owns this one
    bool started = false;        // start values read and OnStart called
    bool touched = false;        // moved at least once (by the manager or the owning sequence)
    bool playing = true;
    bool complete = false;
    bool killed = false;
    double fullPosition = 0; // delay included
    double position = 0;     // after the delay, loops included
    long long loopSerial = 0;

    double Total() const {
        return loops < 0 ? std::numeric_limits<double>::infinity()
                         : static_cast<double>(duration) * loops;
    }
    TweenCore& Root();
    bool Stopped() { return Root().killed; }
    bool Nested() const { return parent != nullptr; }
    // The target and the linked object, where there are any, still exist.
    bool OwnLifeOk() const;
    struct Split {
        long long loop;
        double local;
    };
    // The loop a position falls in and the time into that loop.
    Split SplitPosition(double pos) const;
    // Also for every tween this one owns.
    virtual bool Alive() const { return OwnLifeOk(); }
    bool Matches(const void* key) const { return key && (key == target || key == owner); }
    float Eased(float t) const { return curve ? curve(t) : EaseFunction(ease, t); }

    // Called by the manager once per frame with this tween's delta.
    void Advance(double delta);
    // Moves to a point of the timeline (delay included), starting the tween when it gets there.
    void GotoFull(double fullPos, bool fire);
    // Jumps to the end value and calls OnComplete; for endless loops, the end of this loop.
    void Finish();
    void Kill(bool complete);
    // Killed with no callback at all: its target is gone or the engine is shutting down.
    void KillSilently();
    // Killed where it stands, calling OnKill when `fire`.
    virtual void KillNow(bool fire);
    // Back to the start values without callbacks.
    virtual void Rewind();
    void Restart();
    // Drops every callback, which may hold handles to this very tween.
    virtual void ReleaseCallbacks();

protected:
    // Reads start values; called once, when the tween first reaches its start.
    virtual void Startup() {}
    // Shows the state at loop-local time `to`, coming from `from` (backwards when to < from).
    virtual void Render(double from, double to, long long loop, bool fire) = 0;
    // A new loop begins.
    virtual void BeginLoop() { ++loopSerial; }

private:
    void MoveTo(double pos, bool fire);
    void Sweep(double from, double to, bool fire);
    void RenderLoop(double from, double to, long long loop, bool fire);
};

// A tween with no value: the timer behind a delayed call.
class EmptyCore final : public TweenCore {
protected:
    void Render(double, double, long long, bool) override {}
};

class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }
    ~SequenceCore() override;

    struct Item {
        double at;
        double span;
        std::shared_ptr<TweenCore> tween; // or a callback
        std::function<void()> callback;
        long long firedSerial = -1;
    };
    std::vector<Item> items; // by start time, then by order of insertion
    double lastStart = 0;    // where Join puts the next tween

    bool Alive() const override;
    void Rewind() override;
    void KillNow(bool fire) override;
    void ReleaseCallbacks() override;
    // False, with a warning, when the tween cannot be nested here.
    bool CanAdd(const std::shared_ptr<TweenCore>& tween) const;
    // Adds a tween at `at`, before anything else already there when `first`.
    bool Add(double at, const std::shared_ptr<TweenCore>& tween, bool first = false);
    void AddCallback(double at, std::function<void()> callback);
    // Moves everything later by `seconds`.
    void Shift(double seconds);
    // True, with a warning naming `what` was refused, once the sequence has started.
    bool Locked(const char* what) const;

protected:
    void Render(double from, double to, long long loop, bool fire) override;
    void BeginLoop() override;

private:
    void Insert(Item item, bool first);
    void Grow(double end);
};

// Hands a new tween to the current engine's manager; with none (shutdown) it is born killed.
std::shared_ptr<TweenCore> Register(std::shared_ptr<TweenCore> core);

} // namespace detail

// What every tween handle can do; setters return the handle so calls chain.
template <class Self>
class BasicTween {
public:
    explicit operator bool() const { return core_ != nullptr; }

    Self& SetEase(Ease ease) {
        if (core_) {
            core_->ease = ease;
            core_->curve = nullptr;
        }
        return self();
    }
    Self& SetEase(EaseCurve curve) {
        if (core_) core_->curve = std::move(curve);
        return self();
    }
    // Waits this long (once, not every loop) before starting.
    Self& SetDelay(float seconds) {
        if (core_) core_->delay = seconds > 0 ? seconds : 0;
        return self();
    }
    // `count` -1 repeats forever; 0 counts as 1.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        if (core_) {
            core_->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
            core_->loopType = type;
        }
        return self();
    }
    // True: runs on real time, unaffected by the time scale.
    Self& SetUpdate(bool ignoreTimeScale) {
        if (core_) core_->ignoreTimeScale = ignoreTimeScale;
        return self();
    }
    // The end value is an offset from the start value.
    Self& SetRelative(bool relative = true) {
        if (core_) core_->relative = relative;
        return self();
    }
    // Plays from the given value to the current one.
    Self& From() {
        if (core_) core_->isFrom = true;
        return self();
    }
    // False keeps the tween after it completes, so it can be restarted.
    Self& SetAutoKill(bool autoKill) {
        if (core_) core_->autoKill = autoKill;
        return self();
    }
    // Dies silently with `object`; Tweens::Kill(&object) kills it too.
    Self& SetLink(SceneObject& object);
    // The key Tweens::Kill(target) matches.
    Self& SetTarget(const void* target) {
        if (core_) core_->target = target;
        return self();
    }
    Self& SetId(std::string id) {
        if (core_) core_->id = std::move(id);
        return self();
    }

    Self& OnStart(std::function<void()> f) {
        if (core_ && !core_->killed) core_->onStart = std::move(f);
        return self();
    }
    Self& OnUpdate(std::function<void()> f) {
        if (core_ && !core_->killed) core_->onUpdate = std::move(f);
        return self();
    }
    Self& OnComplete(std::function<void()> f) {
        if (core_ && !core_->killed) core_->onComplete = std::move(f);
        return self();
    }
    Self& OnKill(std::function<void()> f) {
        if (core_ && !core_->killed) core_->onKill = std::move(f);
        return self();
    }

    // Not killed yet.
    bool IsActive() const { return core_ && !core_->killed; }
    bool IsPlaying() const { return IsActive() && core_->playing && !core_->complete; }
    bool IsComplete() const { return core_ && core_->complete; }
    // Seconds without the delay; infinity for endless loops when `includeLoops`.
    float Duration(bool includeLoops = true) const {
        if (!core_) return 0;
        return static_cast<float>(includeLoops ? core_->Total() : core_->duration);
    }
    // Seconds played after the delay, in all loops or in the current one.
    float Elapsed(bool includeLoops = true) const;
    float Delay() const { return core_ ? core_->delay : 0; }

    // `complete` jumps to the end value and calls OnComplete first.
    void Kill(bool complete = false) {
        if (core_) core_->Kill(complete);
    }
    void Complete() { Kill(true); }
    void Pause() {
        if (Controllable("pause")) core_->playing = false;
    }
    void Play() {
        if (Controllable("play")) core_->playing = true;
    }
    // From the start again, delay included; the start values read the first time are kept.
    void Restart() {
        if (Controllable("restart")) core_->Restart();
    }
    // Jumps to `seconds` after the delay (loops included), calling back what it crosses; pauses
    // there unless `andPlay`.
    void Goto(float seconds, bool andPlay = false);

    // The shared record, for sequences and the manager.
    const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

protected:
    BasicTween() = default;
    explicit BasicTween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    Self& self() { return static_cast<Self&>(*this); }
    bool Controllable(const char* what) const;

    std::shared_ptr<detail::TweenCore> core_;
};

class Tween : public BasicTween<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : BasicTween(std::move(core)) {}
};

// Tweens and callbacks on one timeline. Nested tweens belong to the sequence and do not run on
// their own; the sequence is built before its first update and locked after.
class Sequence : public BasicTween<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core) : BasicTween(std::move(core)) {}
    operator Tween() const { return Tween(core_); }

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start of the previously added tween, interval or callback.
    Sequence& Join(const Tween& tween);
    // At the start of the timeline; everything else moves later.
    Sequence& Prepend(const Tween& tween);
    Sequence& Insert(float at, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

private:
    detail::SequenceCore* seq() const { return static_cast<detail::SequenceCore*>(core_.get()); }
};

extern template class BasicTween<Tween>;
extern template class BasicTween<Sequence>;

} // namespace engine
