#pragma once
// Pet rescue on the play screen: counts the level's cages per pet for the target panel, frees a
// pet with a burst and sounds when its cage opens, counts a cage that undo brings back, and draws
// the pet id the win panel shows.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "meta/pets/PetTargetData.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ObjectPool;
}
class Cage;
class Level;
class PetConfigAsset;
class PetTargetPanel;

class GameplayPetRescue : public engine::Component {
public:
    // A freed pet's scale over its look's: the object's own scale is its inverse, so a freed pet
    // stands as tall on the screen as it did in its cage.
    static constexpr float kReleasedScale = 200;
    static constexpr float kCompleteDelay = 1; // real seconds

    // Every cage of the level is open.
    engine::Event<> OnComplete;
    engine::Ref<PetTargetPanel> petTargetPanel;
    // The burst where a cage breaks.
    engine::Template vfxPetRescue;
    // Closed cages per pet, in the order the level names the pets.
    std::vector<PetTargetData> petTargets;

    // Counts the level's cages and fills the panel, or hides it when there are none.
    void Init(Level& level);
    // A level without a level root shows no panel.
    void Hide();
    // One pet id of the level, uniformly; none when the level has no pets.
    std::optional<std::string> RandomPetId();
    // The entry of that pet, or none.
    const PetTargetData* Target(std::string_view petId) const;

    // Freed pets, sounds and counts, when a cage opens.
    void OnRescue(Cage* cage, const std::string& petId);
    // A cage back after undo counts again.
    void OnReactive(Cage* cage);

    GameplayPetRescue();
    ~GameplayPetRescue() override;
    void Awake() override;
    void OnDestroy() override;

    // Freed pets on "VFX" meet only the "Ground" and the "Wall" triggers; nothing else meets
    // the "Ground".
    static void SetUpPetLayers();

private:
    // The game service's pet catalogue.
    const PetConfigAsset* Catalogue() const;
    PetTargetData* FindTarget(std::string_view petId);
    void ShowBurst(Cage& cage);
    std::unique_ptr<engine::ObjectPool> burstPool_;
    engine::Tween completeCall_;
};
