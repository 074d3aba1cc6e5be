#pragma once
// One pet on the board: the trapped one drawn in its cage, or the freed one that falls (a bird
// floats up), lands on the ground, runs off for 3 s and is gone. Its clips come from its look;
// a clip the look lacks is skipped.

#include "engine/core/Component.h"
#include "engine/render/AnimationClip.h"
#include "meta/pets/PetConfigAsset.h"

#include <memory>
#include <string_view>

namespace engine {
class Animator;
class Rigidbody2D;
} // namespace engine

class Character : public engine::Component {
public:
    static constexpr float kRunDistance = 15; // world units along x
    static constexpr float kRunSeconds = 3;

    engine::Ref<engine::Animator> animator;
    std::shared_ptr<const engine::AnimationClip> idle, happy, frighten, love, sad;
    PetConfig petConfig;
    // The running direction: (-1, 0) or (1, 0).
    engine::Vector2 direction{-1, 0};
    engine::Ref<engine::Rigidbody2D> rigidbodyCharacter;

    // Takes the look's clips into the animator and caches the five named ones.
    virtual void Init(const PetConfig& config);
    virtual void Idle();
    virtual void Love();
    virtual void Happy();
    virtual void Sad();
    // Plays "falling".
    virtual void Release();
    // With a "run" clip: runs kRunDistance along `direction` over kRunSeconds, then is destroyed.
    // Without one nothing happens.
    virtual void Run();
    // A box on the feet, a body that does not turn, a random direction (facing it), the "VFX"
    // layer; a flying pet falls upwards.
    virtual void CreateCollider(bool fly);

    // The clip of the look with that name, ignoring case; none when it has none.
    std::shared_ptr<const engine::AnimationClip> FindClip(std::string_view name) const;
    bool IsRunning() const { return running_; }

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

protected:
    void Play(const std::shared_ptr<const engine::AnimationClip>& clip);

private:
    // A "Wall" ends the pet; the "Ground" starts its run.
    void Touch(const engine::SceneObject& other);
    // Touched the ground: the landing squash, then the run (at once without a "land" clip).
    void Land();
    bool running_ = false;
    bool landed_ = false;
};
