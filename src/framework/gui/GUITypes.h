#pragma once
// The screen framework's shared types: lifecycle states, transition kinds and the show
// parameters. By convention a screen's first show parameter is its own `Data` record.

#include <any>
#include <vector>

namespace RArereruza::GUI {

enum class GUIStatus { Invalid = 0, Ready = 1, Showing = 2, Showed = 3, Hiding = 4, Hidden = 5 };
enum class GUIAnimationType { None = 0, AnimationClip = 1, Scripting = 2 };
enum class GUIAnimShowHide {
    Direct = 0,
    MoveHorizontal = 1,
    MoveVertical = 2,
    RotateX = 3,
    RotateY = 4,
    RotateZ = 5,
    Zoom = 6
};
enum class GUIHideAction { Disable = 0, Destroy = 1 };
enum class EScreenType { Portrait = 0, Landscape = 1 };

// Show and hide parameters: any values; may be empty.
using GUIParams = std::vector<std::any>;

// The first parameter when it is a T; none otherwise (also for an empty array).
template <class T>
const T* FirstParam(const GUIParams& parameter) {
    return parameter.empty() ? nullptr : std::any_cast<T>(&parameter.front());
}

} // namespace RArereruza::GUI
