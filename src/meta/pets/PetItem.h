#pragma once
// One pet card of the album: its icon and name, or its unlock level while it is locked, and the
// selected highlight. A tap selects it only when the pet is the player's.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "meta/pets/PetConfigAsset.h"

#include <optional>

namespace engine {
class Image;
class Text;
class VisualStateSwitcher;
} // namespace engine

class PetItem : public engine::Component {
public:
    // The switcher's states.
    static constexpr int kStateNormal = 0;
    static constexpr int kStateSelected = 1;
    static constexpr int kStateLocked = 2;

    engine::Event<PetItem*> OnSelected;
    engine::Ref<engine::Text> petName;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::VisualStateSwitcher> visualState;
    std::optional<GroupPet> data;
    // The pet's unlock entry, when it has one.
    std::optional<LevelUnlock> unlock;
    bool isSelected = false;

    // Shows `group`, not selected.
    void Init(const GroupPet& group, std::optional<LevelUnlock> unlockEntry);
    void SetSelected(bool selected);
    // Name or "Level {0}" / "???", and the look of the state.
    void Refresh();
    // The card's button.
    void OnClicked();
    // The pet is the player's (UserDataService::IsPetUnlocked).
    bool IsUnlocked() const;
    const std::string& petId() const;
};
