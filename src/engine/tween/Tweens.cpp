/*
 * Builds the ready-made tweens. Each transform shortcut wraps a getter and a setter in a
 * ValueCore, and Start ties that core to the transform and registers it with the current manager.
 * The start value is read by the getter when the tween starts, not when it is made. Punch and
 * shake set an offset function instead of an end value, so they move around the start scale and
 * return to it. The functions in Tweens forward to the current manager and do nothing, or return
 * zero or false, when there is none.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace detail {

// Overload resolution prefers this plain function to the TieTo template when the target is exactly
// a Transform. Both the transform and its scene object become kill keys, and targetLife lets the
// tween notice that the transform is gone.
void TieTo(TweenCore& core, Transform& target) {
    core.target = &target;
    core.owner = &target.gameObject();
    core.targetLife = Ref<Object>(static_cast<Object*>(&target));
    core.hasTargetLife = true;
}

namespace {

// Brings each end angle within 180 degrees of its start angle.
void Shortest(Vector3& start, Vector3& end) {
    // The end may leave the 0 to 360 range on purpose: from 350 to 10 the difference is 20, so the
    // end becomes 370 and the interpolation passes through 360 instead of turning back by 340.
    end = {start.x + Mathf::DeltaAngle(start.x, end.x), start.y + Mathf::DeltaAngle(start.y, end.y),
           start.z + Mathf::DeltaAngle(start.z, end.z)};
}

Tween Rotate(Transform& t, Vector3 to, float duration, RotateMode mode, bool local) {
    Transform* p = &t;
    auto core =
        local ? MakeValue<Vector3>([p] { return p->localEulerAngles(); },
                                   [p](Vector3 e) { p->SetLocalEulerAngles(e); }, to, duration)
              : MakeValue<Vector3>([p] { return p->eulerAngles(); },
                                   [p](Vector3 e) { p->SetEulerAngles(e); }, to, duration);
    if (mode == RotateMode::Fast) {
        // A raw pointer is enough because the closure is a member of the core it points to.
        // Capturing the shared pointer would make the core own itself and leak unless its
        // callbacks were released.
        ValueCore<Vector3>* c = core.get();
        // A relative rotation turns by exactly the given angles.
        core->adjust = [c](Vector3& start, Vector3& end) {
            // The flag is read when the tween starts, so it can still be set after this function
            // has returned the tween. Startup has already swapped the ends of a from-tween by
            // then, so it is the final end that is moved.
            if (!c->relative) Shortest(start, end);
        };
    }
    return Start(t, std::move(core));
}

// A piecewise-linear path through `points` (first and last zero), at eased progress e.
Vector3 AlongPath(const std::vector<Vector3>& points, float e) {
    // At least two points are needed; with fewer, the unsigned subtractions here and below would
    // wrap around or leave no segment.
    const size_t segments = points.size() - 1;
    const float x = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(segments);
    // With 5 points and e = 0.6, x is 2.4, so the result lies 0.4 of the way from point 2 to point
    // 3. At e = 1 x equals the segment count, and the limit picks the last segment with fraction
    // 1, which is exactly the last point.
    const size_t i = std::min(static_cast<size_t>(x), segments - 1);
    return Interpolate(points[i], points[i + 1], x - static_cast<float>(i));
}

} // namespace

} // namespace detail

namespace Tweens {

Sequence NewSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    detail::Register(core);
    return Sequence(std::move(core));
}

Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    auto core = std::make_shared<detail::EmptyCore>();
    // The wait is the duration of a tween that animates nothing, and the callback is its
    // completion. A negative delay counts as zero.
    core->duration = delay > 0 ? delay : 0;
    core->ignoreTimeScale = ignoreTimeScale;
    core->onComplete = std::move(callback);
    return Tween(detail::Register(std::move(core)));
}

Tween Float(float from, float to, float duration, std::function<void(float)> onValue) {
    // With no getter, Startup leaves start alone, so the value set on the next line stands.
    auto core = detail::MakeValue<float>(nullptr, std::move(onValue), to, duration);
    core->start = from;
    return Tween(detail::Register(std::move(core)));
}

int Kill(const void* target, bool complete) {
    TweenManager* m = TweenManager::Current();
    // A null target kills nothing and returns 0.
    return m && target ? m->Kill(target, complete) : 0;
}

int KillById(std::string_view id, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillById(id, complete) : 0;
}

void KillAll(bool complete) {
    if (TweenManager* m = TweenManager::Current()) m->KillAll(complete);
}

bool IsTweening(const void* target) {
    TweenManager* m = TweenManager::Current();
    return m && target && m->IsTweening(target);
}

size_t ActiveCount() {
    TweenManager* m = TweenManager::Current();
    return m ? m->activeCount() : 0;
}

} // namespace Tweens

using detail::MakeValue;
using detail::Start;

Tween DOMove(Transform& t, Vector3 to, float duration) {
    Transform* p = &t;
    return Start(t, MakeValue<Vector3>([p] { return p->position(); },
                                       [p](Vector3 v) { p->SetPosition(v); }, to, duration));
}

namespace {
// One axis of the world or local position; the other axes are read afresh on every step.
Tween MoveAxis(Transform& t, float to, float duration, float Vector3::*axis, bool local) {
    Transform* p = &t;
    auto get = [p, local] { return local ? p->localPosition() : p->position(); };
    return Start(t, MakeValue<float>([get, axis] { return get().*axis; },
                                     [p, get, axis, local](float value) {
                                         // Writing back the other axes as they are now lets
                                         // DOMoveX and DOMoveY run on one transform together
                                         // without undoing each other's steps.
                                         Vector3 v = get();
                                         v.*axis = value;
                                         if (local)
                                             p->SetLocalPosition(v);
                                         else
                                             p->SetPosition(v);
                                     },
                                     to, duration));
}
} // namespace

Tween DOMoveX(Transform& t, float to, float duration) {
    return MoveAxis(t, to, duration, &Vector3::x, false);
}

Tween DOMoveY(Transform& t, float to, float duration) {
    return MoveAxis(t, to, duration, &Vector3::y, false);
}

Tween DOLocalMove(Transform& t, Vector3 to, float duration) {
    Transform* p = &t;
    return Start(t, MakeValue<Vector3>([p] { return p->localPosition(); },
                                       [p](Vector3 v) { p->SetLocalPosition(v); }, to, duration));
}

Tween DOLocalMoveX(Transform& t, float to, float duration) {
    return MoveAxis(t, to, duration, &Vector3::x, true);
}

Tween DOLocalMoveY(Transform& t, float to, float duration) {
    return MoveAxis(t, to, duration, &Vector3::y, true);
}

Tween DORotate(Transform& t, Vector3 to, float duration, RotateMode mode) {
    return detail::Rotate(t, to, duration, mode, false);
}

Tween DOLocalRotate(Transform& t, Vector3 to, float duration, RotateMode mode) {
    return detail::Rotate(t, to, duration, mode, true);
}

Tween DOScale(Transform& t, Vector3 to, float duration) {
    Transform* p = &t;
    return Start(t, MakeValue<Vector3>([p] { return p->localScale(); },
                                       [p](Vector3 s) { p->SetLocalScale(s); }, to, duration));
}

Tween DOScale(Transform& t, float to, float duration) {
    return DOScale(t, Vector3{to, to, to}, duration);
}

Tween DOPunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    // The empty end value is never used: with an offset set, Startup makes the end equal to the
    // start.
    auto core = MakeValue<Vector3>([p] { return p->localScale(); },
                                   [p](Vector3 s) { p->SetLocalScale(s); }, {}, duration);
    // A vibrato of zero or less still gives one swing.
    const float swings = static_cast<float>(std::max(1, vibrato));
    core->ease = Ease::Linear;
    core->offset = [=](float e) {
        // Returns exactly the start scale at the end, and also keeps an ease that overshoots 1
        // from turning the fading factor negative.
        if (e >= 1.0f) return Vector3{};
        // Each swing is half a sine wave. With 10 swings, e = 0.05 is the first peak at 0.95 of
        // the punch, and e = 0.15 is the first back swing at -0.85 of it, times elasticity.
        float s = std::sin(kPi * swings * e);
        if (s < 0) s *= elasticity;
        return punch * ((1.0f - e) * s);
    };
    return Start(t, std::move(core));
}

Tween DOShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                   bool fadeOut) {
    Engine* engine = Engine::CurrentOrNull();
    Random unseeded;
    Random& random = engine ? engine->random() : unseeded;
    // Ten jolts a second for 0.5 seconds make 5. The minimum of 2 leaves at least one displaced
    // point between the two zero ends.
    const int jolts =
        std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.0f, duration))));
    std::vector<Vector3> points(static_cast<size_t>(jolts) + 1);
    float angle = random.Range(0.0f, 360.0f);
    for (int i = 1; i < jolts; ++i) {
        // The first jolt keeps its random direction; with a randomness of 90 each later one turns
        // by 90 to 270 degrees, so it heads roughly back across the centre.
        if (i > 1) angle += 180.0f + random.Range(-randomness, randomness);
        // With 5 jolts and fading, the reach falls through 0.8, 0.6, 0.4 and 0.2 of the strength.
        const float reach =
            fadeOut ? strength * (1.0f - static_cast<float>(i) / static_cast<float>(jolts))
                    : strength;
        points[static_cast<size_t>(i)] = {std::cos(angle * kDeg2Rad) * reach,
                                          std::sin(angle * kDeg2Rad) * reach, 0};
    }
    Transform* p = &t;
    auto core = MakeValue<Vector3>([p] { return p->localScale(); },
                                   [p](Vector3 s) { p->SetLocalScale(s); }, {}, duration);
    // Linear progress spaces the jolts evenly in time.
    core->ease = Ease::Linear;
    // The closure owns the finished path, so no random numbers are drawn while the tween runs and
    // every loop repeats the same jolts.
    core->offset = [points = std::move(points)](float e) { return detail::AlongPath(points, e); };
    return Start(t, std::move(core));
}

} // namespace engine
