/*
 * Stores keyframes in time order and samples them. Track sorts the keys it receives, and Evaluate
 * relies on that order to find the pair around a time, then blends linearly or along a cubic
 * curve.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>

namespace engine {
namespace {

// The slope through key i from its neighbours; flat at the ends.
Vector3 Tangent(const std::vector<Keyframe>& keys, size_t i) {
    if (i == 0 || i + 1 >= keys.size()) return {};
    float span = keys[i + 1].time - keys[i - 1].time;
    if (span <= 0) return {};
    return (keys[i + 1].value - keys[i - 1].value) / span;
}

} // namespace

Vector3 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    // The checks above leave time strictly between the first and last keys, so both indices are
    // valid.
    size_t i1 = static_cast<size_t>(after - keys.begin()), i0 = i1 - 1;
    const Keyframe& a = keys[i0];
    const Keyframe& b = keys[i1];
    float h = b.time - a.time;
    if (h <= 0) return b.value;
    float s = (time - a.time) / h;
    if (interpolation == CurveInterpolation::Linear) return Vector3::Lerp(a.value, b.value, s);
    // Cubic Hermite with Catmull-Rom slopes.
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Slopes are per second but s runs from 0 to 1, hence the factor h.
    return a.value * h00 + Tangent(keys, i0) * (h10 * h) + b.value * h01 +
           Tangent(keys, i1) * (h11 * h);
}

AnimationClip& AnimationClip::Track(AnimatedProperty property, std::vector<Keyframe> keys,
                                    CurveInterpolation interpolation, std::string path) {
    // A stable sort keeps keys of equal time in the order given, so between the ends such a pair
    // makes a step to the later one.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& x, const Keyframe& y) { return x.time < y.time; });
    tracks.push_back({std::move(path), property, interpolation, std::move(keys)});
    return *this;
}

} // namespace engine
