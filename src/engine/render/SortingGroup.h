#pragma once
// Sorts every renderer below this object as one unit at the group's layer and order; inside the
// group they sort among themselves by their own. Groups nest. A group sorting at the root ignores
// the groups above it.

#include "engine/render/Renderer.h"

#include <string>
#include <string_view>

namespace engine {

class SortingGroup final : public RenderComponent {
public:
    SortingGroup() : RenderComponent(Kind::SortingGroup) {}

    int sortingLayerID = SortingLayer::kDefaultId;
    int sortingOrder = 0;
    bool sortAtRoot = false;

    const std::string& sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID); }
    void SetSortingLayerName(std::string_view name) {
        sortingLayerID = SortingLayer::NameToID(name);
    }
};

} // namespace engine
