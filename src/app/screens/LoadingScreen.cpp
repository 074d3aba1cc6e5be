// The template of the loading screen: the workshop wall with the logo, and a progress bar with
// its label and a screw riding along it on the calm stretch of wall above the bench.

#include "app/HudBuild.h"
#include "app/SplashScene.h"
#include "app/screens/PopupFrame.h"
#include "app/screens/ScreenTemplates.h"
#include "engine/ui/CanvasScaler.h"
#include "meta/Loading.h"

namespace screens {

using namespace engine;

namespace {

// The bar is laid out at the art's size and drawn larger.
constexpr Vector2 kBarSize{600, 56};
constexpr float kBarScale = 1.3f;

} // namespace

Template LoadingScreen() {
    return {
        "Loading", [](SceneObject& root) {
            RectOf(root);
            auto& canvas = root.AddComponent<Canvas>();
            canvas.sortingOrder = popup::kOrderLoading;
            auto& scaler = root.AddComponent<CanvasScaler>();
            scaler.referenceResolution = {1080, 1920};
            scaler.MatchScreenShape(root.engine().screen());

            // The wall covers the screen and takes every press while loading.
            Transform& wall = AddWorkshopWall(root.transform()).transform();

            SceneObject& bar = CreateUIObject("Bar", &wall);
            RectTransform& barRect = hud::Place(bar, kCentre, {0, -540}, kBarSize);
            bar.transform().SetLocalScale({kBarScale, kBarScale, 1});
            Image& trough = hud::AddImage(bar.transform(), "Background", "progress_bg", kCentre,
                                          {0, 0}, kBarSize);
            trough.raycastTarget = false;
            Image& fill =
                hud::AddImage(bar.transform(), "Fill", "progress_fill", kCentre, {0, 0}, kBarSize);
            fill.type = Image::Type::Filled;
            fill.fillMethod = Image::FillMethod::Horizontal;
            fill.fillOrigin = Image::Left;
            fill.SetFillAmount(0);
            fill.raycastTarget = false;
            Image& icon = hud::AddImage(bar.transform(), "Icon", "bolt", {0, 0}, {0, 80}, {60, 60});
            icon.raycastTarget = false;

            Text& label = hud::AddLabel(wall, "Percent", Loading::ProgressText(0), kCentre,
                                        {0, -625}, {700, 80}, 54, Color::white(), 4);

            auto& screen = root.AddComponent<Loading>();
            screen.percentText = &label;
            screen.fillImage = &fill;
            screen.movingIcon = &RectOf(icon.gameObject());
            screen.iconParent = &barRect;
        }};
}

} // namespace screens
