#pragma once
// The editor's own templates of each kind of object: drawn with the game's piece art, with the
// collider the editor picks and casts with.

#include "engine/core/Engine.h"

#include <memory>

class BarConfigAsset;

class LevelEditorTemplates {
public:
    // The circle the editor finds bars under a bolt or a hole mask with, as the builder does.
    static constexpr float kPointRadius = 0.14f;
    // The point pieces' art is drawn at 70 % of its authored size, as in play.
    static constexpr float kArtScale = 0.7f;

    // A plain plank coloured from `config`'s layer colours.
    static engine::Template Bar(std::shared_ptr<const BarConfigAsset> config);
    static const engine::Template& BoardHole();
    static const engine::Template& Bolt();
    static const engine::Template& HoleMask();
    static const engine::Template& Key();
};
