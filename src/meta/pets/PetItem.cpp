/*
 * Draws one pet card from a group and an optional unlock entry. Init and SetSelected store what
 * they are given and then call Refresh, which asks the user data service again each time. The card
 * does not follow an unlock by itself: it keeps its old look until Refresh runs once more.
 */
#include "meta/pets/PetItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VisualStateSwitcher.h"
#include "meta/UserDataService.h"

#include <fmt/format.h>

void PetItem::Init(const GroupPet& group, std::optional<LevelUnlock> unlockEntry) {
    data = group;
    unlock = std::move(unlockEntry);
    if (engine::Image* image = icon.get()) image->sprite = group.icon;
    isSelected = false;
    Refresh();
}

void PetItem::SetSelected(bool selected) {
    isSelected = selected;
    Refresh();
}

// False before Init has set data, and also while no user data service exists.
bool PetItem::IsUnlocked() const {
    UserDataService* player = UserDataService::Instance();
    return data && player && player->IsPetUnlocked(data->id);
}

const std::string& PetItem::petId() const {
    static const std::string none;
    return data ? data->id : none;
}

void PetItem::Refresh() {
    std::string name;
    int state = kStateLocked;
    if (IsUnlocked()) {
        name = unlock ? unlock->name : std::string();
        state = isSelected ? kStateSelected : kStateNormal;
    } else {
        name = unlock && unlock->levelUnlock != 0 ? fmt::format("Level {0}", unlock->levelUnlock)
                                                  : std::string("???");
    }
    if (engine::Text* label = petName.get()) label->text = name;
    if (engine::VisualStateSwitcher* switcher = visualState.get()) switcher->SetState(state);
}

void PetItem::OnClicked() {
    if (IsUnlocked()) OnSelected.Invoke(this);
}
