/*
 * Builds canvas elements from code so that they all come out alike. Each element helper creates a
 * child object, positions it through Place and adds its component; a button is an image from
 * AddImage with a Button on the same object. The helpers return references, so callers can go on
 * adjusting what they get.
 */
#include "app/HudBuild.h"

#include "engine/render/Sprite.h"
#include "engine/ui/CanvasScaler.h"

#include <algorithm>

namespace hud {

using namespace engine;

int SmallestFit(int fontSize) {
    // Size 40 may shrink to 20; 24 stops at 16, because half would be 12; 10 stays at 10, so the
    // minimum is not above the size asked for.
    return std::max(fontSize / 2, std::min(fontSize, 16));
}

Canvas& AddCanvas(Engine& engine, const char* name, int order) {
    SceneObject& o = engine.CreateObject(name);
    auto& canvas = o.AddComponent<Canvas>();
    canvas.sortingOrder = order;
    auto& scaler = o.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    scaler.MatchScreenShape(engine.screen());
    return canvas;
}

RectTransform& Place(SceneObject& o, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform& r = RectOf(o);
    // One point serves as both anchors, so the element keeps `size` whatever the size of its
    // parent.
    r.SetAnchors(anchor, anchor);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    return r;
}

Image& AddImage(Transform& parent, const char* name, const char* sprite, Vector2 anchor,
                Vector2 position, Vector2 size, bool sliced) {
    SceneObject& o = CreateUIObject(name, &parent);
    Place(o, anchor, position, size);
    auto& image = o.AddComponent<Image>();
    image.sprite = Sprites::Get(sprite);
    image.type = sliced ? Image::Type::Sliced : Image::Type::Simple;
    return image;
}

Text& AddLabel(Transform& parent, const char* name, std::string text, Vector2 anchor,
               Vector2 position, Vector2 size, int fontSize, Color colour, float outline,
               const char* font) {
    SceneObject& o = CreateUIObject(name, &parent);
    Place(o, anchor, position, size);
    auto& label = o.AddComponent<Text>();
    label.text = std::move(text);
    label.font = font;
    label.fontSize = fontSize;
    label.alignment = TextAnchor::MiddleCenter;
    label.horizontalOverflow = HorizontalWrapMode::Overflow;
    label.resizeTextForBestFit = true;
    label.resizeTextMinSize = SmallestFit(fontSize);
    // Best fit only shrinks: the requested size is also the upper limit.
    label.resizeTextMaxSize = fontSize;
    label.SetColor(colour);
    label.outlineWidth = outline;
    label.outlineColor = kInk;
    return label;
}

Button& AddButton(Transform& parent, const char* name, const char* sprite, Vector2 anchor,
                  Vector2 position, Vector2 size, bool sliced) {
    Image& image = AddImage(parent, name, sprite, anchor, position, size, sliced);
    // The button is pressed through this image, so it has to receive the pointer.
    image.raycastTarget = true;
    return image.gameObject().AddComponent<Button>();
}

} // namespace hud
