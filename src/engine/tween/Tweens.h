#pragma once
// Making tweens: shortcuts on transforms and on anything with a colour, an alpha or a fill, a
// generic getter/setter tween, virtual tweens, delayed calls, and killing by target.
//
//   DOScale(transform, 1.2f, 0.15f).SetLoops(2, LoopType::Yoyo);
//   DOFade(image, 0, 0.3f).SetDelay(1);
//   Tweens::DelayedCall(0.5f, [this] { Next(); });
//   DOKill(transform); // stops its running tweens before new ones start
//
// A tween on a transform or a component dies silently, without touching it, once that is
// destroyed. Other targets are the caller's to keep alive, or to tie to an object with SetLink.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// How DORotate reaches its end angles.
enum class RotateMode {
    Fast,          // the shortest way, never more than 180 degrees about an axis
    FastBeyond360, // exactly the given angles, so 360 turns once
};

// The value types a tween can animate.
template <class V>
concept TweenValue = std::same_as<V, float> || std::same_as<V, Vector2> ||
    std::same_as<V, Vector3> || std::same_as<V, Color>;

template <class T>
concept ColorTarget = requires(T& t, Color c) {
    { t.GetColor() } -> std::convertible_to<Color>;
    t.SetColor(c);
};
template <class T>
concept AlphaTarget = requires(T& t, float a) {
    { t.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};
template <class T>
concept FillTarget = requires(T& t, float f) {
    { t.fillAmount() } -> std::convertible_to<float>;
    t.SetFillAmount(f);
};

namespace detail {

// Colours have no arithmetic of their own; tweens need it componentwise.
template <TweenValue V>
V Plus(const V& a, const V& b) {
    if constexpr (std::same_as<V, Color>)
        return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    else
        return a + b;
}
template <TweenValue V>
V Minus(const V& a, const V& b) {
    if constexpr (std::same_as<V, Color>)
        return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
    else
        return a - b;
}
template <TweenValue V>
V Times(const V& a, float s) {
    if constexpr (std::same_as<V, Color>)
        return {a.r * s, a.g * s, a.b * s, a.a * s};
    else
        return a * s;
}

// Unclamped, so overshooting eases overshoot; exactly `a` at 0 and `b` at 1.
template <TweenValue V>
V Interpolate(const V& a, const V& b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return Plus(a, Times(Minus(b, a), t));
}

// A tween from a start value (read when it starts, or fixed) to an end value, written through a
// setter; or, with `offset`, a path around the start value that ends where it began.
template <TweenValue V>
class ValueCore final : public TweenCore {
public:
    std::function<V()> getter; // none for a fixed start
    std::function<void(V)> setter;
    V endValue{};
    V start{};
    V end{};
    std::function<void(V& start, V& end)> adjust;
    std::function<V(float eased)> offset;

    void ReleaseCallbacks() override {
        TweenCore::ReleaseCallbacks();
        getter = nullptr;
        setter = nullptr;
        adjust = nullptr;
        offset = nullptr;
    }

protected:
    void Startup() override {
        if (getter) start = getter();
        if (offset) {
            end = start;
            return;
        }
        end = relative ? Plus(start, endValue) : endValue;
        if (isFrom) std::swap(start, end);
        if (adjust) adjust(start, end);
    }
    void Render(double, double to, long long loop, bool) override {
        if (!setter || !OwnLifeOk()) return;
        const float t = duration > 0 ? static_cast<float>(to / duration) : 1.0f;
        const float e = Eased(t);
        V v = offset ? Plus(start, offset(e)) : Interpolate(start, end, e);
        if (loopType == LoopType::Incremental && loop > 0)
            v = Plus(v, Times(Minus(end, start), static_cast<float>(loop)));
        setter(v);
    }
};

template <TweenValue V>
std::shared_ptr<ValueCore<V>> MakeValue(std::function<V()> getter, std::function<void(V)> setter,
                                        V end, float duration) {
    auto core = std::make_shared<ValueCore<V>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endValue = end;
    core->duration = duration > 0 ? duration : 0;
    return core;
}

// Kill keys and lifetime from the target: a component or scene object dies with itself, and
// answers to DOKill on its scene object too.
template <class T>
void TieTo(TweenCore& core, T& target) {
    core.target = &target;
    if constexpr (std::is_base_of_v<Object, T>) {
        core.targetLife = Ref<Object>(static_cast<Object*>(&target));
        core.hasTargetLife = true;
    }
    if constexpr (std::is_base_of_v<Component, T>)
        core.owner = &target.gameObject();
    else if constexpr (std::is_base_of_v<SceneObject, T>)
        core.owner = &target;
}
void TieTo(TweenCore& core, Transform& target);

template <class T, TweenValue V>
Tween Start(T& target, std::shared_ptr<ValueCore<V>> core) {
    TieTo(*core, target);
    return Tween(Register(std::move(core)));
}

} // namespace detail

namespace Tweens {

Sequence NewSequence();
// Calls `callback` after `delay` seconds: real seconds when `ignoreTimeScale`, else scaled.
Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);
// Animates a value that lives nowhere but in `onValue`.
Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

// Animates anything through a getter and a setter: Tweens::To(get, set, 1.0f, 0.5f).
template <TweenValue V>
Tween To(std::type_identity_t<std::function<V()>> getter,
         std::type_identity_t<std::function<void(V)>> setter, V end, float duration) {
    return Tween(detail::Register(
        detail::MakeValue<V>(std::move(getter), std::move(setter), end, duration)));
}

// Kills every tween whose target, or linked scene object, is `target`; returns how many.
int Kill(const void* target, bool complete = false);
int KillById(std::string_view id, bool complete = false);
void KillAll(bool complete = false);
bool IsTweening(const void* target);
size_t ActiveCount();

} // namespace Tweens

// Transform shortcuts; positions in world space unless Local.
Tween DOMove(Transform& t, Vector3 to, float duration);
Tween DOMoveX(Transform& t, float to, float duration);
Tween DOMoveY(Transform& t, float to, float duration);
Tween DOLocalMove(Transform& t, Vector3 to, float duration);
Tween DOLocalMoveX(Transform& t, float to, float duration);
Tween DOLocalMoveY(Transform& t, float to, float duration);
// Euler angles in degrees.
Tween DORotate(Transform& t, Vector3 to, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& t, Vector3 to, float duration, RotateMode mode = RotateMode::Fast);
// Local scale.
Tween DOScale(Transform& t, Vector3 to, float duration);
Tween DOScale(Transform& t, float to, float duration);
// Swings the scale by up to `punch` and back, `vibrato` swings, the back swings `elasticity` as
// far; ends at the scale it started from.
Tween DOPunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                   float elasticity = 1);
// Jitters the x and y scale by up to `strength`, `vibrato` times a second, each jolt turning
// 180 +- `randomness` degrees from the previous one, weaker towards the end when `fadeOut`; ends
// at the scale it started from. Draws from the engine's seeded random when made.
Tween DOShakeScale(Transform& t, float duration, float strength, int vibrato = 10,
                   float randomness = 90, bool fadeOut = true);

// The alpha of anything with alpha()/SetAlpha, else the alpha of its colour.
template <class T>
requires AlphaTarget<T> || ColorTarget<T> Tween DOFade(T& target, float to, float duration) {
    T* p = &target;
    if constexpr (AlphaTarget<T>) {
        return detail::Start(
            target, detail::MakeValue<float>([p] { return static_cast<float>(p->alpha()); },
                                             [p](float a) { p->SetAlpha(a); }, to, duration));
    } else {
        return detail::Start(target,
                             detail::MakeValue<float>([p] { return Color(p->GetColor()).a; },
                                                      [p](float a) {
                                                          Color c = p->GetColor();
                                                          c.a = a;
                                                          p->SetColor(c);
                                                      },
                                                      to, duration));
    }
}

template <ColorTarget T>
Tween DOColor(T& target, Color to, float duration) {
    T* p = &target;
    return detail::Start(target,
                         detail::MakeValue<Color>([p] { return Color(p->GetColor()); },
                                                  [p](Color c) { p->SetColor(c); }, to, duration));
}

template <FillTarget T>
Tween DOFillAmount(T& target, float to, float duration) {
    T* p = &target;
    return detail::Start(
        target, detail::MakeValue<float>([p] { return static_cast<float>(p->fillAmount()); },
                                         [p](float f) { p->SetFillAmount(f); }, to, duration));
}

// Kills the tweens of `target` (a transform, a component, a scene object: all of its tweens).
template <class T>
int DOKill(T& target, bool complete = false) {
    return Tweens::Kill(&target, complete);
}

} // namespace engine
