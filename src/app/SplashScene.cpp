/*
 * Builds the scene that starts the app-wide services behind a picture. RegisterSplashScene hands
 * the engine a builder, and SetUpSplashScene adds the art, the service object, the screen manager
 * and the advert services, in that order. AddWorkshopWall can be used under other parents too; its
 * CoverParent scales the wall to fill them.
 */
#include "app/SplashScene.h"

#include "app/AdsBuild.h"
#include "app/HudBuild.h"
#include "app/screens/PopupFrame.h"
#include "app/screens/ScreenRegistry.h"
#include "engine/core/Engine.h"
#include "gui/AudioController.h"
#include "meta/GameService.h"
#include "meta/GlobalData.h"
#include "meta/UserDataService.h"

#include <algorithm>

using namespace engine;

namespace {

using hud::kCentre;
// Both the wall's laid-out size and the divisor in Fit; the two must agree for the wall to cover
// its parent.
constexpr Vector2 kReference{1080, 1920};

// The one object holding the app-wide services; its GlobalData comes first, so a second copy
// goes before any of its services wakes.
Template ServiceObject() {
    return {"Services", [](SceneObject& root) {
                root.AddComponent<GlobalData>();
                root.AddComponent<GameService>().bootOnStart = true;
                root.AddComponent<UserDataService>();
                root.AddComponent<AudioController>();
            }};
}

// Under the loading screen, which covers it while the boot runs.
void AddSplashArt(Engine& engine) {
    Canvas& canvas = hud::AddCanvas(engine, "Splash", popup::kOrderLoading - 10);
    RectOf(canvas.gameObject());
    AddWorkshopWall(canvas.transform());
}

} // namespace

void CoverParent::Fit() {
    const Transform* parent = transform().parent();
    const RectTransform* area =
        parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!area) return;
    const Rect r = area->rect();
    // An area without size would scale the wall to nothing, so the old scale stays.
    if (r.width <= 0 || r.height <= 0) return;
    // The larger ratio covers both sides: a 1080 x 2400 parent gives max(1, 1.25) = 1.25, a wall
    // of 1350 x 2400 with 135 overhanging left and right.
    const float scale = std::max(r.width / kReference.x, r.height / kReference.y);
    transform().SetLocalScale({scale, scale, 1});
}

Image& AddWorkshopWall(Transform& parent) {
    Image& wall = hud::AddImage(parent, "Wall", "loading_bg", kCentre, {0, 0}, kReference);
    wall.raycastTarget = true;
    wall.gameObject().AddComponent<CoverParent>();
    Image& logo = hud::AddImage(wall.transform(), "Logo", "logo", kCentre, {0, 110}, {780, 390});
    logo.raycastTarget = false;
    return wall;
}

void RegisterSplashScene(Engine& engine) {
    // The engine is captured by reference and must outlive the registered builder.
    engine.RegisterScene(SPLASH_SCENE, [&engine] { SetUpSplashScene(engine); });
}

void SetUpSplashScene(Engine& engine) {
    AddSplashArt(engine);
    engine.Instantiate(ServiceObject());
    screens::AddScreenManager(engine);
    adsbuild::BuildAdServices(engine);
}
