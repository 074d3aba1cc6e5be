/*
 * Runs one burst from request to finish. Play seeds the random stream and marks the burst pending;
 * the next Update emits it, and later Updates age, move and remove particles until none remain and
 * the stop action runs. Drawing code reads the particle list, SizeAt and ColorAt, and culls by the
 * box that Update leaves behind.
 */
#include "engine/render/ParticleBurst.h"

#include "engine/core/Engine.h"

namespace engine {

void ParticleBurst::Play() {
    particles_.clear();
    // A zero seed takes one number from the engine's stream, so each such Play also shifts what
    // later users of that stream get.
    uint32_t seed = randomSeed != 0 ? randomSeed : gameObject().engine().random().NextUInt();
    random_.Seed(seed);
    pending_ = true;
}

void ParticleBurst::Stop() {
    particles_.clear();
    pending_ = false;
}

void ParticleBurst::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleBurst::OnDisable() {
    Stop();
}

float ParticleBurst::SizeAt(const Particle& p) const {
    // A zero lifetime counts as finished and gives the end size, which avoids a division by zero.
    return Mathf::Lerp(startSize, endSize, p.lifetime > 0 ? p.age / p.lifetime : 1);
}

Color ParticleBurst::ColorAt(const Particle& p) const {
    return Color::Lerp(startColor, endColor, p.lifetime > 0 ? p.age / p.lifetime : 1);
}

void ParticleBurst::Emit() {
    pending_ = false;
    Vector3 origin = transform().position();
    // A negative count becomes 0 here; cast to size_t unclamped, it would ask reserve for a huge
    // block.
    int n = std::clamp(count, 0, kMaxParticles);
    particles_.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Particle p;
        // The order of random draws is part of the result: moving or adding one changes every
        // later value for the same seed.
        p.lifetime =
            random_.Range(std::min(lifetime.x, lifetime.y), std::max(lifetime.x, lifetime.y));
        float angle = (direction + random_.Range(-0.5f, 0.5f) * spread) * kDeg2Rad;
        float v = random_.Range(speed.x, speed.y);
        p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
        p.position = origin;
        if (radius > 0) {
            // The square root spreads start points evenly over the disc.
            float a = random_.Range(0.0f, 2 * kPi), r = radius * std::sqrt(random_.value());
            p.position += Vector3{std::cos(a) * r, std::sin(a) * r, 0};
        }
        p.angularVelocity = random_.Range(angularSpeed.x, angularSpeed.y);
        p.rotation = randomStartRotation ? random_.Range(0.0f, 360.0f) : 0;
        particles_.push_back(p);
    }
}

void ParticleBurst::Update() {
    if (!isPlaying()) return;
    const TimeState& t = gameObject().engine().time();
    float dt = useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += Vector3{p.velocity.x * dt, p.velocity.y * dt, 0};
        p.rotation += p.angularVelocity * dt;
    }
    // Removal comes before Emit, so a new particle is first shown at age 0, and even one with zero
    // lifetime lasts until the next Update.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (pending_) Emit();

    if (particles_.empty()) {
        bounds_ = Bounds(transform().position(), {});
        if (stopAction == ParticleStopAction::Disable)
            gameObject().SetActive(false);
        else if (stopAction == ParticleStopAction::Destroy)
            gameObject().engine().Destroy(&gameObject());
        return;
    }
    Vector3 lo = particles_.front().position, hi = lo;
    // The largest half-width pads the box around the centres. Size 0.2 with a sprite twice as tall
    // as wide gives 0.1, then 0.2, then about 0.283 for any rotation.
    float half = std::max(startSize, endSize) * 0.5f;
    if (sprite && sprite->pixelSize().x > 0)
        half *= std::max(1.0f, sprite->pixelSize().y / sprite->pixelSize().x);
    half *= 1.4142136f; // a turned square reaches further
    for (const Particle& p : particles_) {
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y),
              std::min(lo.z, p.position.z)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y),
              std::max(hi.z, p.position.z)};
    }
    bounds_ = Bounds::FromMinMax(lo - Vector3{half, half, 0}, hi + Vector3{half, half, 0});
}

Bounds ParticleBurst::bounds() const {
    return bounds_;
}

} // namespace engine
