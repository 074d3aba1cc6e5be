#pragma once
// An orthographic camera: maps screen pixels (origin bottom left) to world units and back.

#include "engine/core/Component.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;
};

class Camera : public Component {
public:
    float orthographicSize = 5; // half the visible height in world units
    Color backgroundColor{0.12f, 0.09f, 0.07f, 1};

    // The first active camera whose object is tagged "MainCamera", or none.
    static Camera* main();

    float aspect() const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Ray ScreenPointToRay(Vector3 screen) const;
};

} // namespace engine
