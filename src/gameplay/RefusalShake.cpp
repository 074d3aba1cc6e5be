#include "gameplay/RefusalShake.h"

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <numbers>

using namespace engine;

RefusalShake& RefusalShake::Begin(SceneObject& piece) {
    RefusalShake* shake = piece.GetComponent<RefusalShake>();
    if (!shake) shake = &piece.AddComponent<RefusalShake>();
    shake->Restart();
    return *shake;
}

float RefusalShake::OffsetAt(float elapsed) {
    if (!(elapsed >= 0) || elapsed >= kDuration) return 0;
    const float t = elapsed / kDuration;
    // Swings that die away quadratically to rest at the end; a half swing is no whole number of
    // 60 Hz frames, so no run of frames lands on the centre line.
    const float fade = (1 - t) * (1 - t);
    return kAmplitude * fade * std::sin(2 * std::numbers::pi_v<float> * kSwings * t);
}

void RefusalShake::Restart() {
    Apply(0);
    sprites_.clear();
    // The developer's touch circle shows where the tap reaches; it stays still.
    for (SpriteRenderer* sprite : gameObject().GetComponentsInChildren<SpriteRenderer>(true))
        if (sprite->gameObject().name() != "DebugCircle") sprites_.emplace_back(sprite);
    elapsed_ = 0;
    shaking_ = true;
}

void RefusalShake::Update() {
    if (!shaking_) return;
    elapsed_ += Time::deltaTime();
    if (elapsed_ >= kDuration)
        Stop();
    else
        Apply(OffsetAt(elapsed_));
}

void RefusalShake::OnDisable() {
    Stop();
}

void RefusalShake::Apply(float offset) {
    for (const Ref<SpriteRenderer>& sprite : sprites_)
        if (SpriteRenderer* s = sprite.get()) s->drawShift = {offset, 0};
}

void RefusalShake::Stop() {
    Apply(0);
    shaking_ = false;
}
