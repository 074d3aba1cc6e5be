#pragma once
// The short sideways shake of a bolt or board hole that refused a tap. It moves only what is
// drawn (each sprite's draw shift), never the piece's transform, collider or body, and leaves no
// trace once it has run.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {
class SpriteRenderer;
}

class RefusalShake : public engine::Component {
public:
    static constexpr float kDuration = 0.3f;
    // Widest swing in world units: about 6 pixels on a 1080 wide screen.
    static constexpr float kAmplitude = 0.065f;
    static constexpr float kSwings = 3.5f;

    // Shakes `piece`'s sprites from now on, starting over when it already shakes.
    static RefusalShake& Begin(engine::SceneObject& piece);

    bool shaking() const { return shaking_; }
    // How far the drawing is moved sideways `elapsed` seconds into the shake.
    static float OffsetAt(float elapsed);

    void Update() override;
    void OnDisable() override;

private:
    void Restart();
    void Apply(float offset);
    void Stop();

    std::vector<engine::Ref<engine::SpriteRenderer>> sprites_;
    float elapsed_ = 0;
    bool shaking_ = false;
};
