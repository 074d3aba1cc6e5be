/*
 * Plays a pet's clips and carries a freed pet from its fall to its removal. Init copies the config
 * and registers the clips, so it must run before a mood can play. CreateCollider adds the physics
 * and picks a running direction; trigger and collision callbacks both end in Touch, where the
 * ground leads to Land and Run and a wall destroys the pet.
 */
#include "meta/pets/Character.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"
#include "gui/AudioController.h"
#include "level/IgnoreCase.h"

using namespace engine;

namespace {

constexpr int kPetChannel = 2;
// The looks stand with their origin at their middle and their feet 0.7 below it: the box sits
// on the feet.
constexpr Vector2 kBoxSize{1, 1};
// The unit box reaches 0.5 below its centre at -0.2, so its lower edge is at -0.7, level with the
// feet.
constexpr Vector2 kBoxOffset{0, -0.2f};

} // namespace

// Returns the first entry that has a clip and matches the name in any letter case. A null result
// is harmless to Play, which ignores it.
std::shared_ptr<const AnimationClip> Character::FindClip(std::string_view name) const {
    for (const AnimationInfo& info : petConfig.animations)
        if (info.clip && EqualsIgnoreCase(info.name, name)) return info.clip;
    return nullptr;
}

void Character::Init(const PetConfig& config) {
    petConfig = config;
    Animator* found = GetComponent<Animator>();
    Animator& clips = found ? *found : gameObject().AddComponent<Animator>();
    for (const AnimationInfo& info : petConfig.animations)
        if (info.clip) clips.AddClip(info.clip);
    animator = &clips;
    idle = FindClip("idle");
    happy = FindClip("happy");
    frighten = FindClip("frighten");
    love = FindClip("love");
    sad = FindClip("sad");
}

void Character::Play(const std::shared_ptr<const AnimationClip>& clip) {
    if (!clip) return;
    if (Animator* a = animator.get()) a->Play(clip->name);
}

void Character::Idle() {
    Play(idle);
}

void Character::Love() {
    Play(love);
}

void Character::Happy() {
    Play(happy);
}

void Character::Sad() {
    Play(sad);
}

void Character::Release() {
    Play(FindClip("falling"));
}

void Character::Run() {
    const std::shared_ptr<const AnimationClip> run = FindClip("run");
    // Without a "run" clip the pet stays where it is. The flag keeps a second call from starting
    // another move.
    if (!run || running_) return;
    running_ = true;
    Play(run);
    const float to = transform().position().x + direction.x * kRunDistance;
    DOMoveX(transform(), to, kRunSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([pet = Ref<Character>(this)] {
            // A wall may have destroyed the pet before the move ends, so the reference is tested
            // first.
            if (pet) Destroy(&pet->gameObject());
        });
}

void Character::Land() {
    const std::shared_ptr<const AnimationClip> land = FindClip("land");
    if (!land) {
        Run();
        return;
    }
    // The squash plays out where the pet touched down, then it runs.
    Play(land);
    // Run waits for the clip's full length; linking the delay to the object ties it to the pet's
    // lifetime.
    Tweens::DelayedCall(land->length, [pet = Ref<Character>(this)] {
        if (pet) pet->Run();
    }).SetLink(gameObject());
}

void Character::CreateCollider(bool fly) {
    SceneObject& self = gameObject();
    self.AddComponentWith<BoxCollider2D>([](BoxCollider2D& box) {
        box.SetSize(kBoxSize);
        box.SetOffset(kBoxOffset);
    });
    Rigidbody2D* body = GetComponent<Rigidbody2D>();
    if (!body) body = &self.AddComponent<Rigidbody2D>();
    body->SetFreezeRotation(true);
    rigidbodyCharacter = body;
    // The looks face the viewer; one running right is mirrored, as a turn about the vertical
    // axis would show it (the body keeps its rotation about z only).
    if (self.engine().random().Range(0, 1000) < 500) {
        direction = {-1, 0};
    } else {
        direction = {1, 0};
        Vector3 scale = transform().localScale();
        scale.x = -scale.x;
        transform().SetLocalScale(scale);
    }
    self.SetLayer(Layers::NameToLayer("VFX"));
    // Negative gravity makes a flying pet rise instead of fall.
    if (fly) body->SetGravityScale(-1);
}

void Character::Touch(const SceneObject& other) {
    if (other.CompareTag("Wall")) {
        Destroy(&gameObject());
    } else if (other.CompareTag("Ground") && !landed_) {
        landed_ = true;
        if (AudioController* audio = AudioController::Instance())
            audio->PlaySFX("pet-land", 1, kPetChannel);
        Land();
    }
}

void Character::OnTriggerEnter2D(Collider2D& other) {
    Touch(other.gameObject());
}

void Character::OnCollisionEnter2D(const Collision2D& collision) {
    Touch(collision.gameObject());
}
