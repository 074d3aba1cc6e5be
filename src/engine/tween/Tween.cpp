/*
 * Moves tweens along their timelines, and plays sequences by moving the tweens nested in them. A
 * step runs from Advance through GotoFull, which handles the delay and the start, to MoveTo, Sweep
 * and RenderLoop, which cut it into loops before the virtual Render shows it. A sequence's Render
 * calls GotoFull on its nested tweens, so the same path repeats one level down. User callbacks can
 * kill the outermost tween in mid-step, which is why Stopped() is checked along the way. The
 * handles at the end check their core and pass the work on to it.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace detail {

namespace {
// Frame deltas are floats summed in doubles: anything this close to a boundary has reached it.
constexpr double kEpsilon = 1e-5;
} // namespace

TweenCore::~TweenCore() = default;

TweenCore& TweenCore::Root() {
    TweenCore* t = this;
    while (t->parent)
        t = t->parent;
    return *t;
}

// Each flag tells a tween that never had such an object from one whose object is gone.
bool TweenCore::OwnLifeOk() const {
    return (!hasTargetLife || targetLife) && (!hasLinkLife || linkLife);
}

// The end belongs to the last loop, not to a loop after it: with 3 loops of 2 seconds, 6 gives {2,
// 2} while 4 gives {2, 0}. A position of 3.999995 counts as 4, and the max keeps its local time
// from going negative. A zero duration returns early to avoid the division.
TweenCore::Split TweenCore::SplitPosition(double pos) const {
    if (duration <= 0) return {0, 0};
    if (pos >= Total()) return {loops - 1, duration};
    const auto loop = static_cast<long long>(std::floor((pos + kEpsilon) / duration));
    return {loop, std::max(0.0, pos - static_cast<double>(loop) * duration)};
}

void TweenCore::Advance(double delta) {
    if (killed || !playing || complete) return;
    GotoFull(fullPosition + delta, true);
    // A callback run by GotoFull may already have killed the tween, so the flag is read again.
    if (!killed && complete && autoKill) KillNow(true);
}

void TweenCore::GotoFull(double fullPos, bool fire) {
    const double end = delay + Total();
    fullPos = std::clamp(fullPos, 0.0, end);
    // Lets summed deltas complete: with an end of 1, 0.999995 becomes 1. Endless tweens have an
    // infinite end and never snap.
    if (end - fullPos <= kEpsilon) fullPos = end;
    fullPosition = fullPos;
    touched = true;
    if (!started) {
        // While the delay runs, or once a target is gone, only the position is recorded, so
        // Startup doesn't run without its target.
        if (fullPos + kEpsilon < delay || !OwnLifeOk()) return;
        started = true;
        Startup();
        if (Stopped()) return;
        if (fire && onStart) {
            onStart();
            if (Stopped()) return;
        }
    }
    MoveTo(std::max(0.0, fullPos - delay), fire);
}

void TweenCore::MoveTo(double pos, bool fire) {
    const double total = Total();
    pos = std::clamp(pos, 0.0, total);
    if (total - pos <= kEpsilon) pos = total;
    // With three loops of 1 second, going from 2.5 to 0.5 rewinds to 0 and then sweeps up to 0.5.
    if (pos < position && SplitPosition(pos).loop < SplitPosition(position).loop) {
        // Back across a loop: replay from the start without calling back what was seen before.
        const double keep = fullPosition;
        Rewind();
        // Rewind() has just zeroed the value GotoFull stored.
        fullPosition = keep;
        fire = false;
    }
    Sweep(position, pos, fire);
    if (Stopped()) return;
    position = pos;
    if (fire && onUpdate) {
        onUpdate();
        if (Stopped()) return;
    }
    const bool reached = pos >= total;
    // OnComplete fires on the change to complete, not on each move that lands on the end; moving
    // back clears the flag, so it can fire again.
    if (reached && !complete) {
        complete = true;
        if (fire && onComplete) onComplete();
    } else if (!reached) {
        complete = false;
    }
}

void TweenCore::Sweep(double from, double to, bool fire) {
    const Split a = SplitPosition(from);
    const Split b = SplitPosition(to);
    // MoveTo has rewound if a loop was crossed backwards, so both ends lie in the same loop here.
    if (to < from) {
        RenderLoop(a.local, b.local, a.loop, fire);
        return;
    }
    // With loops of 1 second, 0.75 to 2.25 renders 0.75 to 1, then 0 to 1, then 0 to 0.25, with
    // BeginLoop before the second and third.
    for (long long loop = a.loop; loop <= b.loop; ++loop) {
        if (loop != a.loop) {
            BeginLoop();
            if (Stopped()) return;
        }
        RenderLoop(loop == a.loop ? a.local : 0.0, loop == b.loop ? b.local : duration, loop, fire);
        if (Stopped()) return;
    }
}

void TweenCore::RenderLoop(double from, double to, long long loop, bool fire) {
    // Odd loops are mirrored: with a duration of 2, 0.5 to 1.5 becomes 1.5 to 0.5, which Render
    // sees as backward motion.
    if (loopType == LoopType::Yoyo && loop % 2 != 0) {
        from = duration - from;
        to = duration - to;
    }
    Render(from, to, loop, fire);
}

void TweenCore::Finish() {
    if (killed) return;
    if (loops >= 0) {
        GotoFull(delay + Total(), true);
        return;
    }
    // An endless tween has no end to go to, so it is started if need be, the current loop is
    // played out, and complete is set by hand.
    if (!started) {
        GotoFull(delay, true);
        if (Stopped() || !started) return;
    }
    const Split at = SplitPosition(position);
    RenderLoop(at.local, duration, at.loop, true);
    if (Stopped()) return;
    complete = true;
    if (onComplete) onComplete();
}

void TweenCore::Kill(bool andComplete) {
    if (killed) return;
    if (parent) {
        Debug::LogWarning(
            "A tween inside a sequence can't be killed on its own; kill the sequence");
        return;
    }
    if (andComplete) {
        if (!Alive()) {
            KillSilently();
            return;
        }
        Finish();
        if (killed) return;
    }
    KillNow(true);
}

void TweenCore::KillSilently() {
    KillNow(false);
}

void TweenCore::KillNow(bool fire) {
    if (killed) return;
    // Set before the callback, so an OnKill that kills the tween again returns at once.
    killed = true;
    playing = false;
    if (fire && onKill) onKill();
}

void TweenCore::Rewind() {
    // A tween that never started has no start values to show. `started` stays set, so Startup and
    // OnStart don't run again on a replay.
    if (started && OwnLifeOk()) Render(0, 0, 0, false);
    position = 0;
    fullPosition = 0;
    complete = false;
    ++loopSerial;
}

void TweenCore::Restart() {
    if (killed) return;
    Rewind();
    playing = true;
}

// A closure that captured a handle shares ownership of this record, which would then keep itself
// alive.
void TweenCore::ReleaseCallbacks() {
    onStart = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
    curve = nullptr;
}

// ---- sequences --------------------------------------------------------------------------------

SequenceCore::~SequenceCore() {
    // Handles may outlive the sequence, so nested tweens must lose their raw parent pointer before
    // it dangles. Setting `killed` directly skips OnKill.
    for (Item& item : items) {
        if (!item.tween) continue;
        item.tween->parent = nullptr;
        item.tween->killed = true;
    }
}

bool SequenceCore::Alive() const {
    if (!OwnLifeOk()) return false;
    return std::all_of(items.begin(), items.end(),
                       [](const Item& item) { return !item.tween || item.tween->Alive(); });
}

bool SequenceCore::Locked(const char* what) const {
    if (killed) return true;
    if (touched) {
        Debug::LogWarning("A sequence can't {} once it has started", what);
        return true;
    }
    return false;
}

// Keeps items sorted by start, which Render relies on to stop early. With starts 0, 1, 1, 2, a new
// item at 1 goes to index 1 when `first`, otherwise to index 3.
void SequenceCore::Insert(Item item, bool first) {
    auto at = first ? std::lower_bound(items.begin(), items.end(), item.at,
                                       [](const Item& i, double t) { return i.at < t; })
                    : std::upper_bound(items.begin(), items.end(), item.at,
                                       [](double t, const Item& i) { return t < i.at; });
    const double end = item.at + item.span;
    items.insert(at, std::move(item));
    Grow(end);
}

void SequenceCore::Grow(double end) {
    if (end > duration) duration = static_cast<float>(end);
}

bool SequenceCore::CanAdd(const std::shared_ptr<TweenCore>& tween) const {
    if (Locked("take new tweens")) return false;
    if (!tween || tween->killed) {
        Debug::LogWarning("A killed tween can't be added to a sequence");
        return false;
    }
    if (tween->parent) {
        Debug::LogWarning("A tween can only be in one sequence");
        return false;
    }
    // Ancestors are refused too: if B is in A, adding A to B would close a ring of parents and
    // Root() would never return.
    for (const TweenCore* t = this; t; t = t->parent) {
        if (t == tween.get()) {
            Debug::LogWarning("A sequence can't contain itself");
            return false;
        }
    }
    if (tween->touched) {
        Debug::LogWarning("A tween that has already started can't be added to a sequence");
        return false;
    }
    return true;
}

bool SequenceCore::Add(double at, const std::shared_ptr<TweenCore>& tween, bool first) {
    if (!CanAdd(tween)) return false;
    // An infinite span would make the sequence endless as well.
    if (tween->loops < 0) {
        Debug::LogWarning("A tween with endless loops plays once inside a sequence");
        tween->loops = 1;
    }
    tween->parent = this;
    // The span includes the delay, because Render passes the time since `at` straight to GotoFull.
    // A delay of 0.5 and two loops of 1 second give 2.5.
    Insert({at, tween->delay + tween->Total(), tween, {}}, first);
    lastStart = at;
    return true;
}

void SequenceCore::AddCallback(double at, std::function<void()> callback) {
    if (Locked("take new callbacks")) return;
    Insert({at, 0, nullptr, std::move(callback)}, false);
    lastStart = at;
}

// Leaves lastStart alone; the callers set it afterwards.
void SequenceCore::Shift(double seconds) {
    for (Item& item : items)
        item.at += seconds;
    duration = static_cast<float>(duration + seconds);
}

void SequenceCore::Render(double from, double to, long long, bool fire) {
    // The sequence's own ease bends its time: with InQuad over 2 seconds, 1 becomes 0.5. The clamp
    // holds overshooting curves inside the timeline.
    if ((curve || ease != Ease::Linear) && duration > 0) {
        const double d = duration;
        from = std::clamp(d * Eased(static_cast<float>(from / d)), 0.0, d);
        to = std::clamp(d * Eased(static_cast<float>(to / d)), 0.0, d);
    }
    if (to >= from) {
        for (size_t i = 0; i < items.size(); ++i) {
            Item& item = items[i];
            if (item.at > to + kEpsilon) break;
            if (!item.tween) {
                // Both ends of a step are inclusive, so a callback at 1 falls in 0.9 to 1 and
                // again in 1 to 1.1; the serial stops the second call. A silent pass counts as
                // fired too.
                if (item.at + kEpsilon >= from && item.firedSerial != loopSerial) {
                    item.firedSerial = loopSerial;
                    if (fire && item.callback) item.callback();
                }
            } else {
                TweenCore& t = *item.tween;
                const double local = std::clamp(to - item.at, 0.0, item.span);
                // An untouched tween already has fullPosition 0, so without the first test one
                // reached at local time 0 would not start yet.
                if (!t.touched || t.fullPosition != local) t.GotoFull(local, fire);
            }
            if (Stopped()) return;
        }
        return;
    }
    // Going backwards, the earliest tween is moved last, so its values win on a shared target.
    for (size_t i = items.size(); i-- > 0;) {
        Item& item = items[i];
        if (item.at > from + kEpsilon) continue;
        if (!item.tween) {
            if (item.at + kEpsilon >= to && item.firedSerial != loopSerial) {
                item.firedSerial = loopSerial;
                if (fire && item.callback) item.callback();
            }
        } else {
            TweenCore& t = *item.tween;
            const double local = std::clamp(to - item.at, 0.0, item.span);
            // A tween that was never reached has nothing to undo and must not be started by
            // backward motion.
            if (t.touched && t.fullPosition != local) t.GotoFull(local, fire);
        }
        if (Stopped()) return;
    }
}

void SequenceCore::BeginLoop() {
    ++loopSerial;
    // Nested tweens stay where the last loop left them, ready to run the other way.
    if (loopType == LoopType::Yoyo) return;
    // Later tweens first, so that the earliest one leaves its start values on shared targets.
    for (size_t i = items.size(); i-- > 0;)
        if (items[i].tween && items[i].tween->touched) items[i].tween->Rewind();
}

void SequenceCore::Rewind() {
    for (size_t i = items.size(); i-- > 0;)
        if (items[i].tween && items[i].tween->touched) items[i].tween->Rewind();
    position = 0;
    fullPosition = 0;
    complete = false;
    ++loopSerial;
}

void SequenceCore::KillNow(bool fire) {
    if (killed) return;
    // Nested OnKill callbacks run before the sequence's own. If one of them kills the sequence,
    // the check in TweenCore::KillNow still keeps its OnKill to a single call.
    for (Item& item : items)
        if (item.tween) item.tween->KillNow(fire);
    TweenCore::KillNow(fire);
}

void SequenceCore::ReleaseCallbacks() {
    TweenCore::ReleaseCallbacks();
    for (Item& item : items) {
        item.callback = nullptr;
        if (item.tween) item.tween->ReleaseCallbacks();
    }
}

} // namespace detail

// ---- handles ----------------------------------------------------------------------------------

template <class Self>
Self& BasicTween<Self>::SetLink(SceneObject& object) {
    if (core_) {
        core_->linkLife = Ref<Object>(&object);
        core_->hasLinkLife = true;
        core_->owner = &object;
    }
    return self();
}

template <class Self>
float BasicTween<Self>::Elapsed(bool includeLoops) const {
    // At the end of three 1 second loops this gives 3, or 1 without loops, not 0.
    if (!core_) return 0;
    return static_cast<float>(includeLoops ? core_->position
                                           : core_->SplitPosition(core_->position).local);
}

template <class Self>
void BasicTween<Self>::Goto(float seconds, bool andPlay) {
    if (!Controllable("be moved")) return;
    detail::TweenCore& t = *core_;
    if (!t.Alive()) {
        t.KillSilently();
        return;
    }
    // Skips the delay: with a delay of 0.5, Goto(0) lands on 0.5 and starts the tween.
    t.GotoFull(t.delay + std::max(0.0f, seconds), true);
    if (t.killed) return;
    t.playing = andPlay;
    // Advance ignores a complete tween, so the automatic kill has to happen here.
    if (t.complete && t.autoKill) t.Kill(false);
}

template <class Self>
bool BasicTween<Self>::Controllable(const char* what) const {
    if (!core_ || core_->killed) return false;
    if (core_->parent) {
        Debug::LogWarning("A tween inside a sequence can't {} on its own", what);
        return false;
    }
    return true;
}

// The header declares these instantiations extern, so the members defined above are emitted here
// for other files to link to.
template class BasicTween<Tween>;
template class BasicTween<Sequence>;

Sequence& Sequence::Append(const Tween& tween) {
    if (core_) seq()->Add(seq()->duration, tween.core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (core_) seq()->Add(seq()->lastStart, tween.core());
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    // Checked before Shift, so that a refused tween doesn't leave the timeline moved.
    if (!core_ || !seq()->CanAdd(tween.core())) return *this;
    const detail::TweenCore& t = *tween.core();
    // An endless tween counts as one loop, matching what Add turns it into.
    seq()->Shift(t.delay + (t.loops < 0 ? t.duration : t.Total()));
    seq()->Add(0, tween.core(), true);
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    if (core_) seq()->Add(std::max(0.0f, at), tween.core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!core_ || seq()->Locked("take new intervals")) return *this;
    // An interval is no item, just extra duration. After 2 seconds, an interval of 1 makes Join
    // place at 2 and Append at 3.
    seq()->lastStart = seq()->duration;
    seq()->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!core_ || seq()->Locked("take new intervals")) return *this;
    seq()->Shift(std::max(0.0f, seconds));
    seq()->lastStart = 0;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (core_) seq()->AddCallback(seq()->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (core_) seq()->AddCallback(std::max(0.0f, at), std::move(callback));
    return *this;
}

} // namespace engine
