/*
 * Creates scaled canvases and fixed-size elements for UI scenes.
 */
#include "scenes/UiScene.h"

#include "engine/ui/CanvasScaler.h"

namespace scenes {

using namespace engine;

Canvas& MakeCanvas(Engine& e, int sortingOrder) {
    SceneObject& root = e.CreateObject("Canvas" + std::to_string(sortingOrder));
    root.AddComponent<CanvasScaler>().MatchScreenShape(e.screen());
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

SceneObject& PlaceBox(std::string name, Transform& parent, Vector2 at, Vector2 size) {
    SceneObject& o = CreateUIObject(std::move(name), &parent);
    RectTransform& rt = RectOf(o);
    // With both anchors and the pivot at the lower left, the anchored position is the corner's
    // offset and, as nothing stretches, the size delta is the full size.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition(at);
    rt.SetSizeDelta(size);
    return o;
}

} // namespace scenes
