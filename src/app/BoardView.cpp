#include "app/BoardView.h"

#include <algorithm>

namespace boardview {

using namespace engine;

void BoardCamera::LateUpdate() {
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    const float aspect = camera->aspect();
    camera->orthographicSize =
        aspect > 0 ? std::max(halfHeight, kViewMinWidth / (2 * aspect)) : halfHeight;
}

Camera& AddBoardCamera(Engine& engine, Vector3 position, float halfHeight) {
    SceneObject& object = engine.CreateObject("Main Camera");
    object.SetTag("MainCamera");
    object.transform().SetPosition(position);
    auto& camera = object.AddComponent<Camera>();
    camera.orthographicSize = halfHeight;
    camera.backgroundColor = {0xC9 / 255.f, 0x8E / 255.f, 0x55 / 255.f, 1};
    object.AddComponent<BoardCamera>().halfHeight = halfHeight;
    return camera;
}

} // namespace boardview
