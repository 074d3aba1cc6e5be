// Animation curves: Hermite segments with slopes scaled by the segment length, clamped outside the
// keys, steps for infinite tangents.

#include "engine/core/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// A time to evaluate the curve at and the value expected there.
struct Sample {
    float time, value;
};

// The name and time go into the failure message, since all the curves of the table run through
// this one loop.
void ExpectSamples(const AnimationCurve& curve, const std::vector<Sample>& samples,
                   const std::string& name) {
    for (const Sample& s : samples)
        EXPECT_NEAR(curve.Evaluate(s.time), s.value, 1e-5f) << name << " at " << s.time;
}

} // namespace

TEST(AnimationCurveTest, EvaluatesKnownCurves) {
    // The middle key's outgoing slope of 1 over a 2 s segment bends the first half above the line.
    const AnimationCurve threeKeys({{0, 0, 0, 1}, {2, 2, 0, 0}, {3, 0, 0, 0}});
    struct Case {
        std::string name;
        AnimationCurve curve;
        std::vector<Sample> samples;
    };
    // Keys are written as time, value, incoming slope, outgoing slope. For three keys at 0.5 s,
    // the segment is 2 s long, so t is 0.25 and the slope of 1 counts as 2: 0.140625 * 2 from the
    // slope plus 0.15625 * 2 from the end value gives 0.59375. Ease in-out has flat ends, which
    // leaves 3t^2 - 2t^3, or 0.028 at 0.1.
    const Case cases[] = {
        {"linear",
         AnimationCurve::Linear(0, 0, 1, 1),
         {{0, 0}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1, 1}}},
        {"linear over 2 s", AnimationCurve::Linear(0, 2, 2, 6), {{0.5f, 3}, {1, 4}, {1.5f, 5}}},
        {"ease in-out",
         AnimationCurve::EaseInOut(0, 0, 1, 1),
         {{0, 0}, {0.001f, 3e-6f}, {0.1f, 0.028f}, {0.5f, 0.5f}, {0.9f, 0.972f}, {1, 1}}},
        {"three keys", threeKeys, {{0.5f, 0.59375f}, {1, 1.25f}, {2, 2}, {2.5f, 1}, {3, 0}}},
        {"clamped", AnimationCurve::Linear(1, 5, 2, 7), {{-10, 5}, {0, 5}, {1, 5}, {2, 7}, {3, 7}}},
        {"one key", AnimationCurve({{0.5f, 3, 1, 1}}), {{-1, 3}, {0.5f, 3}, {10, 3}}},
        {"no keys", AnimationCurve(), {{-1, 0}, {0, 0}, {1, 0}}},
        {"stepped out",
         AnimationCurve({{0, 1, 0, kInf}, {1, 4, 0, 0}}),
         {{0.5f, 1}, {0.99f, 1}, {1, 4}}},
        {"stepped in", AnimationCurve({{0, 1, 0, 0}, {1, 4, kInf, 0}}), {{0.5f, 1}, {1, 4}}},
    };
    for (const Case& c : cases)
        ExpectSamples(c.curve, c.samples, c.name);
}

TEST(AnimationCurveTest, NotANumberTimeGivesNotANumber) {
    // NaN compares false with both end keys, so clamping by comparison does not catch it; it has
    // to come out as NaN.
    EXPECT_TRUE(std::isnan(AnimationCurve::Linear(0, 0, 1, 1).Evaluate(std::nanf(""))));
}

TEST(AnimationCurveTest, KeysStayInTimeOrderAndSpanTheDuration) {
    // The keys are given out of order, and the constructor has to sort them.
    AnimationCurve curve({{1, 10, 0, 0}, {0.5f, 5, 0, 0}});
    EXPECT_EQ(curve.keys.front().time, 0.5f);
    // AddKey returns the index where the key landed: 2 goes behind 0.5 and 1, while 0 goes in
    // front of them all.
    EXPECT_EQ(curve.AddKey(2, 20), 2);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.length(), 4);
    EXPECT_FLOAT_EQ(curve.Duration(), 2);
    // The duration runs from first to last key, so a single key at 3 spans 0, not 3.
    EXPECT_EQ(AnimationCurve({{3, 1, 0, 0}}).Duration(), 0);
}
