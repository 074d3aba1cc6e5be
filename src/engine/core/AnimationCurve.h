#pragma once
// A curve of keys with in and out tangents, evaluated the way the mainstream engine's animation
// curves are: cubic Hermite between neighbouring keys, the tangents given as slopes (value per
// second), an infinite tangent holding the earlier key's value, and the first or last key's value
// outside the keys. Screens and element animations are driven by these.

#include <vector>

namespace engine {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    std::vector<CurveKey> keys; // in time order

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> keys);

    // A straight line from (t0, v0) to (t1, v1): both tangents are its slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1), flat at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // The value v from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float v);

    int length() const { return static_cast<int>(keys.size()); }
    // Inserts the key in time order and returns its index.
    int AddKey(CurveKey key);
    int AddKey(float time, float value) { return AddKey({time, value, 0, 0}); }
    // Zero without keys; the key's value with one; NaN for a NaN time with more.
    float Evaluate(float time) const;
    // Time of the last key minus time of the first; 0 with fewer than two keys.
    float Duration() const;
};

} // namespace engine
