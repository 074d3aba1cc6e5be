#pragma once
// What every world renderer shares: its sorting layer and order, and the box it covers. The scene
// renderer draws SpriteRenderer and ParticleBurst through this base.

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/SortingLayer.h"

#include <string>
#include <string_view>

namespace engine {

// The components the scene renderer looks at, told apart without a cast per kind.
class RenderComponent : public Component {
public:
    enum class Kind { Sprite, Particles, SortingGroup, Mask };
    explicit RenderComponent(Kind kind) : kind_(kind) {}
    Kind renderKind() const { return kind_; }

private:
    Kind kind_;
};

class Renderer : public RenderComponent {
public:
    using RenderComponent::RenderComponent;

    int sortingLayerID = SortingLayer::kDefaultId;
    int sortingOrder = 0;

    const std::string& sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID); }
    void SetSortingLayerName(std::string_view name) {
        sortingLayerID = SortingLayer::NameToID(name);
    }

    // World-space box around what this renderer draws.
    virtual Bounds bounds() const = 0;
};

} // namespace engine
