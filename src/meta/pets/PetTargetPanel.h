#pragma once
// The strip at the top of the play screen that shows, per pet kind in the level, how many of its
// cages are still closed. Items are made from the template on first need and reused by later
// levels.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "meta/pets/PetTargetData.h"

#include <string_view>
#include <vector>

namespace engine {
class RectTransform;
}
class PetConfigAsset;
class PetTargetItem;

class PetTargetPanel : public engine::Component {
public:
    static constexpr float kItemWidth = 120;
    static constexpr float kItemSpacing = 20;
    static constexpr float kPadding = 180;
    static constexpr float kMinWidth = 400;

    // The panel's rectangle, sized to its entries.
    engine::Ref<engine::RectTransform> panel;
    // A tree with a PetTargetItem on its root.
    engine::Template petTargetItemTemplate;
    engine::Ref<engine::Transform> petTargetItemParent;
    std::vector<engine::Ref<PetTargetItem>> petTargetItems;

    // n x 120 + (n - 1) x 20 + 180, at least 400.
    static float Width(size_t entries);

    // One item per entry, in order, with the pet's icon from the catalogue; an entry whose pet
    // the catalogue lacks (or without a catalogue) is skipped and leaves its slot as it was. Items
    // past the entries are hidden.
    void Init(const std::vector<PetTargetData>& targets, const PetConfigAsset* catalogue);
    // The first item of that pet shows the number.
    void UpdateNumber(std::string_view petId, int number);
    void Show();
    void Hide();

private:
    // Items side by side, centred in the panel.
    void Arrange(size_t count);
};
