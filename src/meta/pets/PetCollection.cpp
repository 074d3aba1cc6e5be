/*
 * Fills the album from the pet catalogue and keeps one pet selected. Show picks the pet for the
 * current level, copies the listed pets into dataItems and sets the grid's count, after which the
 * grid fills its cells through BindItem. A card's selection comes back through OnPetSelected,
 * which updates selectedPetId, the preview and the marks on the active cards. The canvas group
 * stays invisible until OnEndShowing has scrolled to the selected pet and starts the fade.
 */
#include "meta/pets/PetCollection.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingGrid.h"
#include "engine/ui/Text.h"
#include "meta/GameService.h"
#include "meta/pets/PetItem.h"

#include <algorithm>

using RArereruza::GUI::GUIParams;

const PetConfigAsset* PetCollection::Catalogue() const {
    if (petConfigAsset) return petConfigAsset.get();
    GameService* service = GameService::Instance();
    return service ? service->petConfigAsset() : nullptr;
}

std::string PetCollection::PetToSelect(const PetConfigAsset& pets, int level) {
    const GroupPet* group = pets.GetGroupPetAtLevel(level);
    std::string id = group ? group->id : std::string(PetConfigAsset::DEFAULT_PET_ID);
    const LevelUnlock* unlock = pets.GetLevelUnlock(id);
    // With unlocks cat 1, dog 5 and fox 9, level 5 finds dog, whose own level is 5, so the pet of
    // level 4, cat, is taken instead. Level 6 keeps dog. At level 1 the lookup for level 0 gives
    // cat again, as nothing comes before it.
    if (unlock && unlock->levelUnlock == level) id = pets.GetPetIdAt(level - 1);
    return id;
}

bool PetCollection::Show(const GUIParams& parameter) {
    if (PetItem* previous = selectedItem.get()) previous->SetSelected(false);
    selectedItem = {};
    const PetConfigAsset* pets = Catalogue();
    const int level = GameService::CurrentLevel();
    selectedPetId = pets ? PetToSelect(*pets, level) : std::string(PetConfigAsset::DEFAULT_PET_ID);

    const bool preview = level >= 2;
    if (engine::Image* image = petPreview.get()) image->gameObject().SetActive(preview);
    if (engine::SceneObject* lock = lockIcon.get()) lock->SetActive(!preview);

    dataItems.clear();
    // An unlock whose id has no pet entry is left out, so an index into dataItems can differ from
    // one into levelUnlocks.
    if (pets)
        for (const LevelUnlock& unlock : pets->levelUnlocks)
            if (const GroupPet* group = pets->GetPetConfig(unlock.id)) dataItems.push_back(*group);
    ShowPreview(pets ? pets->GetPetConfig(selectedPetId) : nullptr);

    if (engine::RecyclingGrid* grid = petListView.get()) {
        if (!isInited) {
            isInited = true;
            // Installed once, on the first showing. The list is already filled here, because
            // BindItem reads dataItems by index.
            grid->bind = [self = engine::Ref<PetCollection>(this)](engine::SceneObject& cell,
                                                                   int index) {
                if (self) self->BindItem(cell, index);
            };
            grid->SetCount(static_cast<int>(dataItems.size()));
        } else {
            grid->SetCount(static_cast<int>(dataItems.size()));
            // The count can be the same as last time while the selection or the level has changed,
            // so the cells have to be bound again.
            grid->Refresh();
        }
    }
    if (engine::CanvasGroup* group = canvasGroup.get()) group->SetAlpha(0);
    return GUIBase::Show(parameter);
}

void PetCollection::OnEndShowing() {
    const auto selected =
        std::find_if(dataItems.begin(), dataItems.end(),
                     [this](const GroupPet& pet) { return pet.id == selectedPetId; });
    // A selected pet that is not listed gives end(), and the grid then stays where it is.
    if (engine::RecyclingGrid* grid = petListView.get(); grid && selected != dataItems.end())
        grid->ScrollTo(static_cast<int>(selected - dataItems.begin()));
    if (engine::CanvasGroup* group = canvasGroup.get()) engine::DOFade(*group, 1, kFadeInSeconds);
}

void PetCollection::OnCloseButtonClicked() {
    Hide({});
}

void PetCollection::BindItem(engine::SceneObject& cell, int index) {
    PetItem* item = cell.GetComponent<PetItem>();
    if (!item || index < 0 || index >= static_cast<int>(dataItems.size())) return;
    // The grid reuses a card for other indices. Subscribing only at the first meeting keeps one
    // selection from calling OnPetSelected several times.
    const bool known =
        std::any_of(petItems.begin(), petItems.end(),
                    [item](const engine::Ref<PetItem>& r) { return r.get() == item; });
    if (!known) {
        petItems.emplace_back(item);
        item->OnSelected.Add(*this, [this](PetItem* picked) { OnPetSelected(picked); });
    }
    const GroupPet& pet = dataItems[static_cast<size_t>(index)];
    const PetConfigAsset* pets = Catalogue();
    const LevelUnlock* unlock = pets ? pets->GetLevelUnlock(pet.id) : nullptr;
    item->Init(pet, unlock ? std::optional<LevelUnlock>(*unlock) : std::nullopt);
    // This follows Init because OnPetSelected reads the pet from the card. It also restores the
    // mark when the selected pet scrolls back into view.
    if (pet.id == selectedPetId) OnPetSelected(item);
}

void PetCollection::OnPetSelected(PetItem* item) {
    if (!item || !item->data) return;
    selectedItem = engine::Ref<PetItem>(item);
    selectedPetId = item->data->id;
    ShowPreview(&*item->data);
    for (const engine::Ref<PetItem>& remembered : petItems) {
        PetItem* other = remembered.get();
        if (!other || !other->gameObject().activeInHierarchy()) continue;
        // Compared by pet id and not by card, because a reused card can stand for another pet than
        // before.
        other->SetSelected(other->petId() == selectedPetId);
    }
}

void PetCollection::ShowPreview(const GroupPet* pet) {
    // Without a pet the previous picture and name stay.
    if (!pet) return;
    if (engine::Image* image = petPreview.get()) image->sprite = pet->icon;
    if (engine::Text* label = previewName.get()) {
        const PetConfigAsset* pets = Catalogue();
        const LevelUnlock* unlock = pets ? pets->GetLevelUnlock(pet->id) : nullptr;
        // The id serves as the name when the pet has no unlock entry.
        label->text = unlock ? unlock->name : pet->id;
    }
}
