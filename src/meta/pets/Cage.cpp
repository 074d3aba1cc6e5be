/*
 * Builds the trapped pet under the bar's view and turns what happens to the bar into cage events.
 * Init stores the bar before AddPet, which reads it; later the cleared bar leads through
 * OnConnectedObjectsChanged to Rescue.
 */
#include "meta/pets/Cage.h"

#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/Bar.h"
#include "meta/pets/Bird.h"
#include "meta/pets/Character.h"
#include "meta/pets/PetConfigAsset.h"

using namespace engine;

void Cage::Init(const GroupPet* groupPet, Bar& bar, Vector2 offset) {
    targetBar = &bar;
    petId_ = groupPet ? groupPet->id : std::string();
    AddPet(groupPet, {offset.x, offset.y, 0});
    // Removing first keeps a repeated Init on the same bar from raising OnRescue twice.
    bar.OnCleared.Remove(*this);
    bar.OnCleared.Add(*this, [this](Bar* cleared) { OnConnectedObjectsChanged(cleared); });
}

void Cage::AddPet(const GroupPet* groupPet, Vector3 offset) {
    Bar* bar = targetBar.get();
    if (!groupPet || !bar || !bar->view) return;
    // The old pet's whole object is destroyed, not just its Character component.
    if (Character* old = currentPet.get()) Destroy(&old->gameObject());
    currentPet.reset();

    SpriteRenderer& view = *bar->view;
    const PetConfig& config = groupPet->trappedPet;
    SceneObject& pet = Instantiate(config.pet, &view.gameObject().transform());
    pet.transform().SetAsFirstSibling();
    pet.transform().SetLocalPosition(offset + config.offset);
    pet.transform().SetLocalRotation(Quaternion::identity());
    pet.transform().SetLocalScale(config.scale);
    pet.SetActive(true);

    SortingGroup* group = pet.GetComponent<SortingGroup>();
    if (!group) group = &pet.AddComponent<SortingGroup>();
    group->sortingOrder = view.sortingOrder + kPetSortingOffset;
    for (SpriteRenderer* renderer : pet.GetComponentsInChildren<SpriteRenderer>(true))
        renderer->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;

    Character& character = CharacterOf(pet, groupPet->type);
    // Init comes before Sad, because Sad plays a clip that Init looks up.
    character.Init(config);
    character.Sad();
    currentPet = &character;
}

void Cage::Rescue() {
    OnRescue.Invoke(this, petId_);
}

void Cage::OnConnectedObjectsChanged(Bar* bar) {
    // A bar being destroyed is ignored, so tearing it down does not count as a rescue.
    if (!bar || bar->IsDestroying() || !bar->ConnectedObjects().empty()) return;
    Rescue();
}

void Cage::OnEnable() {
    Character* pet = currentPet.get();
    // Enabling a cage before it has a pet raises nothing.
    if (!pet) return;
    pet->Sad();
    OnReactive.Invoke(this);
}
