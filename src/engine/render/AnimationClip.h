#pragma once
// A small procedural animation: keyframed tracks on the local position, rotation (Euler degrees)
// and scale of an object below the animator, or on a sprite renderer's alpha.

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale, SpriteAlpha };

// Linear runs straight between keys; Smooth eases through them (flat at the first and last).
enum class CurveInterpolation { Linear, Smooth };

struct Keyframe {
    float time = 0; // seconds from the clip's start
    Vector3 value;  // SpriteAlpha reads x
};

struct AnimationTrack {
    std::string path; // a child path below the animator's object ("Head/Eye"); "" for the object
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<Keyframe> keys; // in time order

    // The value at `time`; the first or last key's outside them. Zero when there are no keys.
    Vector3 Evaluate(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 1; // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    // Adds a track and returns the clip, so that clips read as one expression.
    AnimationClip& Track(AnimatedProperty property, std::vector<Keyframe> keys,
                         CurveInterpolation interpolation = CurveInterpolation::Linear,
                         std::string path = {});
};

} // namespace engine
