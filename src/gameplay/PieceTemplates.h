#pragma once
// The templates every level is built from: a bar, a bolt, a board hole, the hole mask cut into a
// bar where a bolt passes, a key, a time item and a turbine, each with its views, colliders,
// layers and tags set as the pieces expect.

#include "engine/core/Engine.h"

#include <optional>

namespace engine {
class CircleCollider2D;
class SpriteRenderer;
} // namespace engine

class PieceTemplates {
public:
    static const engine::Template& Bar();
    static const engine::Template& Bolt();
    static const engine::Template& BoardHole();
    static const engine::Template& BoardMask();
    static const engine::Template& Key();
    static const engine::Template& TimeItem();
    static const engine::Template& Turbine();

    // The rim drawn round the hole a mask cuts in a bar: its sprite renderer, on the mask's object
    // or, on a hand-built mask, its first child's; none without one.
    static engine::SpriteRenderer* RimOf(engine::SceneObject& mask);

    // Parts of a bolt or board hole that most pieces never show, made the first time one does.
    // The developer's touch circle under the piece's root, inactive:
    static engine::SpriteRenderer& AddDebugCircle(engine::SceneObject& root);
    // A bolt's or hole's touch circle: its "DebugCircle" child, made now when the piece came from
    // its template (`fromTemplate`); none for a hand-built piece without one.
    static engine::SpriteRenderer* FindOrAddDebugCircle(engine::SceneObject& root,
                                                        bool fromTemplate);
    // A bolt's padlock badge under its view, shown:
    static engine::SceneObject& AddBoltLockedIcon(engine::SceneObject& view);
    // A bolt's lifted shadow under its root, clear (the lift and drop fade it):
    static engine::SceneObject& AddBoltSelect(engine::SceneObject& root);
    // A bolt's highlight glow under its view, shown:
    static engine::SceneObject& AddBoltHighlight(engine::SceneObject& view);
    // A board hole's reward badge and its padlock badge under its root, shown:
    static engine::SceneObject& AddHoleRewardIcon(engine::SceneObject& root);
    static engine::SceneObject& AddHoleLockedIcon(engine::SceneObject& root);
    // A bolt's or hole's touch set-up before its first frame: the touch circle found (not made),
    // shown only under the developer's debug-touch switch and fully transparent, and the tap
    // target at the developer's size for that kind of piece, else `defaultRadius`.
    static void ResetTouchArea(engine::SceneObject& root,
                               engine::Ref<engine::SpriteRenderer>& debugTouchArea,
                               engine::CircleCollider2D* touch, float defaultRadius);
    // The developer's touch size for the piece on `root` (a bolt or a board hole); none when
    // unset or when the object is neither.
    static std::optional<float> TouchSizeOverride(const engine::SceneObject& root);
    // Under the debug-touch switch, flashes the piece's touch circle in green at its touch size:
    // in over 0.5 s, held 1 s, out over 0.5 s. The circle is looked up (or made, on a piece from
    // its template) even while the switch is off.
    static void FlashDebugTouch(engine::SceneObject& root,
                                engine::Ref<engine::SpriteRenderer>& debugTouchArea,
                                bool fromTemplate);
};
