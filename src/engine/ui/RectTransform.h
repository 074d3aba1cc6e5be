#pragma once
// The rectangle of a UI element inside its parent's rectangle: anchors, pivot, anchored position
// and size in canvas units, laid out the way a mainstream engine's UI lays them out.
//
// The layout writes the object's local position from the anchors and the anchored position each
// pass; the local scale and rotation stay the game's (so scale punches and fades work on UI). A
// local position written by someone else (a move tween, an element animation) is taken back as
// the new anchored position, as if it had been set through it.

#include "engine/core/Component.h"

#include <array>
#include <optional>

namespace engine {

class Canvas;

// An axis-aligned rectangle; (x, y) is its lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    // Fractions of the parent's rectangle the corners are tied to.
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    // The point the element turns and scales about, as a fraction of its own rectangle.
    Vector2 pivot() const { return pivot_; }
    // The pivot's offset from the anchor reference point (the pivot's place within the anchors).
    Vector2 anchoredPosition() const;
    // The size beyond the anchors' span: the whole size when both anchors coincide.
    Vector2 sizeDelta() const { return sizeDelta_; }
    // The lower-left and upper-right corners' offsets from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Anchors at the parent's corners, no offsets: the element covers its parent.
    void Stretch();
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local coordinates (the pivot at the origin), from the parent's size now.
    Rect rect() const;
    // Corners in world space: lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;

    // The screen point (pixels, origin bottom left) on the element's plane, in local
    // coordinates; none when the element is seen edge-on.
    std::optional<Vector2> ScreenPointToLocal(Vector2 screen) const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // The element's local space to screen pixels (origin bottom left).
    Matrix34 LocalToScreen() const;
    // The canvas that draws this element (the top-most one above it), or none.
    Canvas* rootCanvas() const;
    // The parent's RectTransform, or none.
    RectTransform* parentRectTransform() const;

    // Layout: writes the local position from the anchors within the parent's rectangle.
    void ApplyLayout();
    void ApplyLayout(const Rect& parentRect);
    // The rectangle this element gets inside a parent rectangle.
    Rect RectIn(const Rect& parentRect) const;
    // A root canvas sizes its own rectangle.
    void DriveSize(Vector2 size);
    void ReleaseDrive() { driven_ = false; }
    bool drivenByCanvas() const { return driven_; }

    void Awake() override;

private:
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    // Takes a local position someone else wrote back as the anchored position.
    void Adopt();
    void Write(const Rect& parentRect);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    bool driven_ = false;
    Vector2 drivenSize_;
    // What the layout last wrote, and against which parent and reference point.
    bool written_ = false;
    Vector2 writtenPosition_;
    Vector2 writtenReference_;
    const Transform* writtenParent_ = nullptr;
};

// A new scene object with a RectTransform, for building screens in code.
SceneObject& CreateUIObject(std::string name, Transform* parent);
// Its RectTransform, added when it has none.
RectTransform& RectOf(SceneObject& object);

} // namespace engine
