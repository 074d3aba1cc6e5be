/*
 * Lays out one item per pet target and keeps the items between levels. Init sizes the panel, fills
 * or makes the items slot by slot, hides the surplus and then places them through Arrange. Later
 * count changes go through UpdateNumber, which finds an item by the pet id that Init gave it.
 */
#include "meta/pets/PetTargetPanel.h"

#include "engine/ui/RectTransform.h"
#include "meta/pets/PetConfigAsset.h"
#include "meta/pets/PetTargetItem.h"

#include <algorithm>

using namespace engine;

float PetTargetPanel::Width(size_t entries) {
    const auto n = static_cast<float>(entries);
    // Three entries need 360 + 40 + 180 = 580. One needs 300 and is raised to 400, as is an empty
    // list, whose spacing term is -20.
    return std::max(n * kItemWidth + (n - 1) * kItemSpacing + kPadding, kMinWidth);
}

void PetTargetPanel::Init(const std::vector<PetTargetData>& targets,
                          const PetConfigAsset* catalogue) {
    if (RectTransform* rect = panel.get())
        rect->SetSizeDelta({Width(targets.size()), rect->sizeDelta().y});
    for (size_t i = 0; i < targets.size(); ++i) {
        const GroupPet* group = catalogue ? catalogue->GetPetConfig(targets[i].petId) : nullptr;
        if (!group) continue;
        PetTargetItem* item = i < petTargetItems.size() ? petTargetItems[i].get() : nullptr;
        if (item) {
            item->gameObject().SetActive(true);
        } else if (petTargetItemTemplate.build) {
            Transform* parent = petTargetItemParent ? petTargetItemParent.get() : &transform();
            item = Instantiate(petTargetItemTemplate, parent).GetComponent<PetTargetItem>();
            if (!item) continue;
            // A slot whose item was destroyed is filled again.
            if (i < petTargetItems.size())
                petTargetItems[i] = item;
            else
                petTargetItems.emplace_back(item);
        } else {
            continue;
        }
        item->Init(targets[i].petId, group->targetIcon, targets[i].number);
    }
    // Surplus items are only switched off, so a later level with more pets can switch them on
    // again.
    for (size_t i = targets.size(); i < petTargetItems.size(); ++i)
        if (PetTargetItem* item = petTargetItems[i].get()) item->gameObject().SetActive(false);
    Arrange(targets.size());
}

void PetTargetPanel::UpdateNumber(std::string_view petId, int number) {
    for (const Ref<PetTargetItem>& item : petTargetItems) {
        if (!item || item->petId != petId) continue;
        item->SetNumber(number);
        return;
    }
}

void PetTargetPanel::Show() {
    gameObject().SetActive(true);
}

void PetTargetPanel::Hide() {
    gameObject().SetActive(false);
}

void PetTargetPanel::Arrange(size_t count) {
    const float step = kItemWidth + kItemSpacing;
    // With a step of 140, three items sit at -140, 0 and 140, and two at -70 and 70. The cast
    // comes before the subtraction, so a count of 0 cannot wrap around as an unsigned number
    // would.
    const float first = -(static_cast<float>(count) - 1) * step / 2;
    for (size_t i = 0; i < count && i < petTargetItems.size(); ++i) {
        PetTargetItem* item = petTargetItems[i].get();
        if (!item) continue;
        if (auto* rect = item->GetComponent<RectTransform>())
            rect->SetAnchoredPosition({first + static_cast<float>(i) * step, 0});
    }
}
