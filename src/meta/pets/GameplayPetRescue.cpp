/*
 * Counts the closed cages per pet when a level starts and keeps that count as cages open or come
 * back through undo. Init subscribes to both events of each cage. OnRescue then shows the burst,
 * builds the freed pet from the game service's catalogue, lowers the count and, once no count is
 * above zero, schedules OnComplete. The list petTargets is the shared state behind the panel's
 * numbers and RandomPetId. Awake has to run before a pet is built, since it installs the hook that
 * gives pets their Character.
 */
#include "meta/pets/GameplayPetRescue.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SortingGroup.h"
#include "engine/tween/Tweens.h"
#include "gameplay/Bar.h"
#include "gameplay/Level.h"
#include "gui/AudioController.h"
#include "gui/AutoDisable.h"
#include "gui/SoundName.h"
#include "meta/GameService.h"
#include "meta/pets/Bird.h"
#include "meta/pets/Cage.h"
#include "meta/pets/Character.h"
#include "meta/pets/PetConfigAsset.h"
#include "meta/pets/PetTargetPanel.h"

#include <algorithm>
#include <utility>

using namespace engine;

namespace {

constexpr int kBreakChannel = 1;
constexpr int kPetChannel = 2;
constexpr int kBreakSuccessChannel = 3;
constexpr int kReleasedSortingOrder = 100;

void PlaySound(std::string_view name, int channel) {
    if (AudioController* audio = AudioController::Instance()) audio->PlaySFX(name, 1, channel);
}

// What a pet made by the catalogue becomes: a bird or another pet, with a body when freed.
void AttachCharacter(SceneObject& pet, const GroupPet& group, const PetConfig& config,
                     bool trapped) {
    Character& character = CharacterOf(pet, group.type);
    character.Init(config);
    if (!trapped) character.CreateCollider(group.type == PetType::Bird);
}

} // namespace

void GameplayPetRescue::SetUpPetLayers() {
    const int vfx = Layers::NameToLayer("VFX");
    const int ground = Layers::NameToLayer("Ground");
    const int wall = Layers::NameToLayer("Wall");
    for (int layer = 0; layer < Layers::kCount; ++layer) {
        // The last argument is true to ignore a pair, so "VFX" keeps contact with "Ground" and
        // "Wall" alone, and freed pets pass through each other.
        Physics2D::IgnoreLayerCollision(vfx, layer, layer != ground && layer != wall);
        // The guard protects the pair of "Ground" and "VFX": without it, the pass for "VFX" would
        // ignore that pair again if it came after the pass for "Ground".
        if (layer != vfx) Physics2D::IgnoreLayerCollision(ground, layer, true);
    }
}

GameplayPetRescue::GameplayPetRescue() = default;
GameplayPetRescue::~GameplayPetRescue() = default;

void GameplayPetRescue::Awake() {
    // The hook is static and so shared by every catalogue; InstantiatePet calls it for trapped and
    // freed pets alike.
    PetConfigAsset::attachCharacter = AttachCharacter;
    if (vfxPetRescue.build) burstPool_ = std::make_unique<ObjectPool>(vfxPetRescue);
}

void GameplayPetRescue::OnDestroy() {
    completeCall_.Kill(false);
}

const PetConfigAsset* GameplayPetRescue::Catalogue() const {
    GameService* service = GameService::InstanceOrNull();
    return service ? service->petConfigAsset() : nullptr;
}

const PetTargetData* GameplayPetRescue::Target(std::string_view petId) const {
    auto found = std::find_if(petTargets.begin(), petTargets.end(),
                              [petId](const PetTargetData& t) { return t.petId == petId; });
    return found == petTargets.end() ? nullptr : &*found;
}

PetTargetData* GameplayPetRescue::FindTarget(std::string_view petId) {
    return const_cast<PetTargetData*>(std::as_const(*this).Target(petId));
}

void GameplayPetRescue::Init(Level& level) {
    petTargets.clear();
    completeCall_.Kill(false);
    for (const Ref<LevelObject>& piece : level.levelObjects) {
        auto* bar = dynamic_cast<Bar*>(piece.get());
        if (!bar || !bar->IsCage()) continue;
        Cage* cage = bar->GetComponent<Cage>();
        if (!cage) continue;
        // Removing first keeps one subscription per cage when Init meets the same cage again; two
        // would count one opening twice.
        cage->OnRescue.Remove(*this);
        cage->OnRescue.Add(*this, [this](Cage* c, const std::string& id) { OnRescue(c, id); });
        cage->OnReactive.Remove(*this);
        cage->OnReactive.Add(*this, [this](Cage* c) { OnReactive(c); });
        // A cage without a pet id stays subscribed, so its opening still reaches OnRescue, but it
        // adds nothing to the counts.
        if (cage->PetId().empty()) continue;
        // Cages holding a, b and a in that order give the entries a with 2 and b with 1.
        if (PetTargetData* target = FindTarget(cage->PetId()))
            ++target->number;
        else
            petTargets.push_back({cage->PetId(), 1});
    }
    PetTargetPanel* panel = petTargetPanel.get();
    if (!panel) return;
    if (petTargets.empty()) {
        panel->Hide();
        return;
    }
    panel->Show();
    panel->Init(petTargets, Catalogue());
}

void GameplayPetRescue::Hide() {
    petTargets.clear();
    if (PetTargetPanel* panel = petTargetPanel.get()) panel->Hide();
}

std::optional<std::string> GameplayPetRescue::RandomPetId() {
    if (petTargets.empty()) return std::nullopt;
    // The upper bound is exclusive, so the pick is a valid index. A pet with three cages is as
    // likely as a pet with one, and a pet whose count fell to 0 can still be drawn.
    const int pick = gameObject().engine().random().Range(0, static_cast<int>(petTargets.size()));
    return petTargets[static_cast<size_t>(pick)].petId;
}

void GameplayPetRescue::ShowBurst(Cage& cage) {
    if (!burstPool_) return;
    SceneObject& burst = burstPool_->Spawn(cage.transform().position());
    // The pool is handed over while the burst is not yet switched on, so it is in place when the
    // object becomes active.
    if (auto* autoDisable = burst.GetComponent<AutoDisable>()) autoDisable->pool = burstPool_.get();
    burst.SetActive(true);
    if (auto* particles = burst.GetComponent<ParticleBurst>()) particles->Play();
}

void GameplayPetRescue::OnRescue(Cage* cage, const std::string& petId) {
    Random& random = gameObject().engine().random();
    if (burstPool_ && cage) {
        ShowBurst(*cage);
        // Draws from 0 to 499 give 1 and those from 500 to 999 give 2; both sounds then use the
        // same number.
        const int suffix = random.Range(0, 1000) < 500 ? 1 : 2;
        PlaySound(SoundName::Numbered(SoundName::break_, suffix), kBreakChannel);
        PlaySound(SoundName::Numbered(SoundName::break_success_, suffix), kBreakSuccessChannel);
    }

    const PetConfigAsset* catalogue = Catalogue();
    if (catalogue && cage) {
        SceneObject* freed = catalogue->InstantiatePet(
            petId, false, &transform(), cage->transform().position(), kReleasedScale);
        if (freed) {
            if (Character* pet = freed->GetComponent<Character>()) pet->Release();
            SortingGroup* group = freed->GetComponent<SortingGroup>();
            if (!group) group = &freed->AddComponent<SortingGroup>();
            group->SetSortingLayerName("UI");
            group->sortingOrder = kReleasedSortingOrder;
            group->sortAtRoot = true;
        }
        const GroupPet* groupPet = catalogue->GetPetConfig(petId);
        if (groupPet && !groupPet->releasedPet.sounds.empty()) {
            const std::vector<std::string>& sounds = groupPet->releasedPet.sounds;
            const int pick = random.Range(0, static_cast<int>(sounds.size()));
            PlaySound(sounds[static_cast<size_t>(pick)], kPetChannel);
        }
    }

    if (PetTargetData* target = FindTarget(petId)) {
        // Stops at 0, so a later OnReactive brings the count to 1 and not to 0.
        target->number = std::max(0, target->number - 1);
        if (PetTargetPanel* panel = petTargetPanel.get())
            panel->UpdateNumber(target->petId, target->number);
    }

    // This is also true for an empty list, so opening a cage in a level without counted pets leads
    // to OnComplete as well.
    const bool allOpen = std::all_of(petTargets.begin(), petTargets.end(),
                                     [](const PetTargetData& t) { return t.number <= 0; });
    if (allOpen) {
        // A call still pending is dropped, so a further rescue within the delay starts the wait
        // afresh and does not add a second OnComplete.
        completeCall_.Kill(false);
        completeCall_ = Tweens::DelayedCall(
            kCompleteDelay,
            [self = Ref<GameplayPetRescue>(this)] {
                if (self) self->OnComplete.Invoke();
            },
            true);
    }
}

void GameplayPetRescue::OnReactive(Cage* cage) {
    if (!cage) return;
    PetTargetData* target = FindTarget(cage->PetId());
    // A pet that Init did not count gets no entry here.
    if (!target) return;
    ++target->number;
    if (PetTargetPanel* panel = petTargetPanel.get())
        panel->UpdateNumber(target->petId, target->number);
}
