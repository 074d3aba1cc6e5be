#pragma once
// The base of everything a canvas draws (images, text): a colour, whether presses hit it, and
// the tint a selectable's colour transition lays over the colour.

#include "engine/core/Component.h"

namespace engine {

class CanvasBatch;
class RectTransform;
struct Rect;

class Graphic : public Component {
public:
    // Presses that land on it are taken by the UI.
    bool raycastTarget = true;

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // For colour and fade tweens.
    Color GetColor() const { return color_; }
    // Multiplies the colour when drawn; set by colour transitions, not by game code.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    RectTransform* rectTransform() const;
    // Whether a press at the screen point lands on it (inside its rectangle by default).
    virtual bool Raycast(Vector2 screen, const RectTransform& rect) const;
    // Adds its triangles in the element's local space (the rectangle is the element's).
    virtual void Draw(CanvasBatch& batch, const Rect& rect) = 0;

protected:
    // The colour it is drawn in: its colour times the tint.
    Color drawColor() const {
        return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
    }

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
};

} // namespace engine
