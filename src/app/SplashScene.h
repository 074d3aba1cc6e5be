#pragma once
// The first scene "splash": the app-wide services on one object kept across scene loads (made
// once; loading the splash again adds nothing), the splash art under the loading screen, and the
// game service that boots the game before its first frame.

#include "engine/core/Component.h"

namespace engine {
class Engine;
class Image;
class Transform;
} // namespace engine

inline constexpr const char* SPLASH_SCENE = "splash";

// Scales its element, laid out at the reference 1080 x 1920, so that it covers its parent's
// rectangle with its shape kept, however the screen is shaped.
class CoverParent : public engine::Component {
public:
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};

// The workshop wall of the splash and the loading screen, covering `parent`, with the logo on
// it; lay what goes on the wall out inside it.
engine::Image& AddWorkshopWall(engine::Transform& parent);

// Registers "splash"; every load builds it.
void RegisterSplashScene(engine::Engine& engine);
// What a load of the splash builds, on the current engine.
void SetUpSplashScene(engine::Engine& engine);
