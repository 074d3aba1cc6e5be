/*
 * Evaluates a curve through timed keys as cubic Hermite segments, holding the end values outside
 * the keys. The constructor sorts and AddKey inserts in place, because the binary search in
 * Evaluate relies on time order.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<CurveKey> k) : keys(std::move(k)) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times get a slope of 0 instead of a division by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

int AnimationCurve::AddKey(CurveKey key) {
    // A key goes after those of equal time: adding time 1 to 0, 1, 1, 2 returns index 3.
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float t, const CurveKey& k) { return t < k.time; });
    // Taken before inserting: the insertion may move the keys.
    const auto index = at - keys.begin();
    keys.insert(at, key);
    return static_cast<int>(index);
}

float AnimationCurve::Duration() const {
    return keys.size() < 2 ? 0 : keys.back().time - keys.front().time;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (keys.size() == 1 || time <= keys.front().time) return keys.front().value;
    // Else no segment would hold it and the search below would run off the keys.
    if (std::isnan(time)) return time;
    if (time >= keys.back().time) return keys.back().value;
    // The segment whose end is the first key later than `time`.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time; // > 0: a.time <= time < b.time
    // An infinite tangent on either side makes a step: the value holds until the next key's time.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the scaling by span.
    const float m0 = a.outTangent * span, m1 = b.inTangent * span;
    // With flat tangents from 0 to 1, s = 0.25 gives -0.03125 + 0.1875 = 0.15625.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * m1;
}

} // namespace engine
