#pragma once
// The pet album: every pet in unlock order in a grid of cards, those not yet reached greyed out,
// and a large preview of the selected one. Opened from the album button on the menu.

#include "engine/core/Object.h"
#include "framework/gui/GUIBase.h"
#include "meta/pets/PetConfigAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class Image;
class RecyclingGrid;
class SceneObject;
class Text;
} // namespace engine
class PetItem;

class PetCollection : public RArereruza::GUI::GUIBase {
public:
    // Seconds the grid and preview take to fade in once the screen has shown.
    static constexpr float kFadeInSeconds = 0.25f;

    // The game service's catalogue when none.
    std::shared_ptr<const PetConfigAsset> petConfigAsset;
    engine::Ref<engine::RecyclingGrid> petListView;
    engine::Ref<engine::Image> petPreview;
    // The selected pet's name under the preview.
    engine::Ref<engine::Text> previewName;
    engine::Ref<engine::SceneObject> lockIcon;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<PetItem> selectedItem;
    bool isInited = false;
    std::string selectedPetId;
    // Every card the grid has handed out.
    std::vector<engine::Ref<PetItem>> petItems;
    // The listed pets, in unlock order.
    std::vector<GroupPet> dataItems;

    bool Show(const RArereruza::GUI::GUIParams& parameter) override;
    void OnEndShowing() override;
    void OnCloseButtonClicked();
    // The album's answer to a card's selection.
    void OnPetSelected(PetItem* item);

    // The pet the album selects on `level`: the pet of the level's unlock step, or the one before
    // it while that pet's unlock level is the level itself (it is not the player's yet).
    static std::string PetToSelect(const PetConfigAsset& pets, int level);

private:
    const PetConfigAsset* Catalogue() const;
    // Fills the grid's cell for data index `index`.
    void BindItem(engine::SceneObject& cell, int index);
    void ShowPreview(const GroupPet* pet);
};
