/*
 * Converts between screen pixels and world units for an orthographic view. Both directions pass
 * through a range of -1 to 1 across the screen, scaled by half extents taken from orthographicSize
 * and the current aspect, so a resized screen counts from the next call.
 */
#include "engine/core/Camera.h"

#include "engine/core/Engine.h"

namespace engine {

Camera* Camera::main() {
    for (SceneObject* o : Engine::Current().FindGameObjectsWithTag("MainCamera"))
        if (Camera* c = o->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

float Camera::aspect() const {
    ScreenSize s = gameObject().engine().screen();
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    ScreenSize s = gameObject().engine().screen();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // At 800 by 600 with size 5, halfW is about 6.67, so x = 600 gives nx 0.5 and a local x of
    // about 3.33. A screen without width counts as its centre.
    float nx = s.width > 0 ? screen.x / static_cast<float>(s.width) * 2 - 1 : 0;
    float ny = s.height > 0 ? screen.y / static_cast<float>(s.height) * 2 - 1 : 0;
    Vector3 local{nx * halfW, ny * halfH, screen.z};
    Vector3 p = transform().position();
    Vector3 r = transform().rotation() * local;
    return {p.x + r.x, p.y + r.y, p.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    ScreenSize s = gameObject().engine().screen();
    Vector3 local = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    float sx = (local.x / halfW + 1) * 0.5f * static_cast<float>(s.width);
    float sy = (local.y / halfH + 1) * 0.5f * static_cast<float>(s.height);
    return {sx, sy, local.z};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Vector3 origin = ScreenToWorldPoint(screen);
    // The ray starts level with the camera in z, whatever screen.z held.
    origin.z = transform().position().z;
    return {origin, transform().forward()};
}

} // namespace engine
