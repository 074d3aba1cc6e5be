#pragma once
// A one-shot burst of particles: a tap ring, wood chips, confetti, a cage breaking. Play() emits
// `count` particles at the object's position on the next Update; they fly, fall, turn, shrink or
// grow and fade over their lifetime in world space, then the burst stops. Randomness comes from
// the engine's seeded Random, so a run repeats exactly.

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace engine {

// What happens to the object once the last particle has died.
enum class ParticleStopAction { None, Disable, Destroy };

struct Particle {
    Vector3 position;
    Vector2 velocity;
    float age = 0;
    float lifetime = 1;
    float rotation = 0;        // degrees
    float angularVelocity = 0; // degrees per second
};

class ParticleBurst : public Renderer {
public:
    // A burst emits at most this many, whatever `count` says.
    static constexpr int kMaxParticles = 10000;

    ParticleBurst() : Renderer(Kind::Particles) {}

    // Read when the burst is emitted.
    int count = 20;
    Vector2 lifetime{0.6f, 1.0f}; // seconds, smallest and largest
    Vector2 speed{1, 3};          // world units per second
    float direction = 90;         // degrees from +x, counter-clockwise
    float spread = 360;           // degrees, centred on `direction`
    float radius = 0;             // particles start anywhere within this circle
    Vector2 angularSpeed{0, 0};   // degrees per second
    bool randomStartRotation = false;
    float gravity = 0;      // world units per second squared, downwards
    float startSize = 0.2f; // world units across
    float endSize = 0.2f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    SpriteRef sprite;        // none draws plain squares
    bool playOnAwake = true; // plays whenever the object becomes active
    bool useUnscaledTime = false;
    ParticleStopAction stopAction = ParticleStopAction::None;
    uint32_t randomSeed = 0; // 0: a new seed from the engine's Random at each Play

    void Play();
    // Ends the burst at once, removing its particles.
    void Stop();
    bool isPlaying() const { return pending_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Size and colour of a particle at its age.
    float SizeAt(const Particle& p) const;
    Color ColorAt(const Particle& p) const;

    Bounds bounds() const override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Emit();

    std::vector<Particle> particles_;
    Random random_;
    bool pending_ = false;
    Bounds bounds_;
};

} // namespace engine
