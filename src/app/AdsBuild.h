#pragma once
// The game's adverts as the game sets them up: the advert service with its mediation adapter, the
// app-open helper, the desktop networks' test adverts shown on the game's own screens, and the
// loading panel's look.

#include "engine/core/Engine.h"

namespace adsbuild {

// Height of the test banner strip on the 1080 x 1920 canvas; the play layout keeps it free.
inline constexpr float kBannerHeight = 150;

// Makes the advert services (once per engine) and points the desktop networks at the game's
// screens, with the "ads.*" settings.
void BuildAdServices(engine::Engine& engine);

// The loading panel's template, registered at the adapter's resource path.
engine::Template AdLoadingPanel();

} // namespace adsbuild
