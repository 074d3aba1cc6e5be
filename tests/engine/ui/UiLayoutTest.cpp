// Canvas scaling to the screen, anchored rectangles, and element positions under tweens and
// cameras.

#include "engine/backend/null/Headless.h"
#include "engine/core/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scenes/UiScene.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// These tests build small UI trees in a headless engine, run frames so that layout happens, and
// compare the resulting corners and sizes with numbers worked out by hand. Elements are placed
// through anchors, pivot, anchored position and size, then read back either as world corners or,
// through InParent, in the parent's own units. Later tests change a parent, a scale, a position or
// the canvas's render mode and check what layout keeps and what it recomputes. Positions and sizes
// are compared with a tolerance of 0.001 on each axis, since they pass through float scaling.
void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

using scenes::MakeCanvas;

// The corners of an element relative to its parent's lower-left corner, in canvas units.
Rect InParent(const RectTransform& child, const RectTransform& parent) {
    const auto c = child.GetWorldCorners();
    const auto p = parent.GetWorldCorners();
    // World corners include the canvas scale, so dividing by it gives canvas units again. The x
    // scale serves both axes, which holds only while the parent is scaled uniformly.
    const float scale = parent.transform().lossyScale().x;
    return Rect::MinMax((c[0].x - p[0].x) / scale, (c[0].y - p[0].y) / scale,
                        (c[2].x - p[0].x) / scale, (c[2].y - p[0].y) / scale);
}

} // namespace

TEST(UiLayoutTest, CanvasMatchesWidthUpToNineBySixteenAndHeightWhenWider) {
    struct Case {
        ScreenSize screen;
        float match;
        float scale;
        Vector2 canvas;
    };
    // The scale is screen width / 1080 when the match is 0 and screen height / 1920 when it is 1,
    // and the canvas size is the screen divided by that scale. For 1080x1620 that gives 1620 /
    // 1920 = 0.84375 and a width of 1080 / 0.84375 = 1280; for 720x1600 it gives 2/3 and a height
    // of 1600 / (2/3) = 2400.
    const Case cases[] = {
        {{1080, 1920}, 0, 1, {1080, 1920}},  // exactly 9:16 matches the width
        {{540, 960}, 0, 0.5f, {1080, 1920}}, // smaller, same shape
        {{1440, 1920}, 1, 1, {1440, 1920}},  // wider: the height fits, more room across
        {{1080, 1620}, 1, 0.84375f, {1280, 1920}},
        {{720, 1600}, 0, 2.0f / 3, {1080, 2400}}, // narrower: the width fits, more room down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width << "x" << c.screen.height);
        EXPECT_EQ(CanvasScaler::MatchForScreen(c.screen), c.match);
        Headless h(1, c.screen);
        Canvas& canvas = MakeCanvas(h.engine());
        h.Frame();
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
        ExpectNear(canvas.size(), c.canvas);
        // The canvas covers the screen exactly.
        const auto corners = canvas.rectTransform().GetWorldCorners();
        // World corners are in screen pixels here, not canvas units: for 720x1600 the 1080-wide
        // canvas times 2/3 ends at x = 720.
        ExpectNear(corners[0], {0, 0});
        ExpectNear(corners[2],
                   {static_cast<float>(c.screen.width), static_cast<float>(c.screen.height)});
    }
}

TEST(UiLayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangleInItsParent) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected; // in the 400 x 300 parent, from its lower-left corner
    };
    // The pivot lands at the anchor point plus the anchored position, and the size is the anchors'
    // span plus sizeDelta. For the stretched case the size is 400 - 40 = 360 by 300 - 60 = 240 and
    // the centre is (200 - 10, 150 - 10) = (190, 140), which gives 10..370 across and 20..260 up.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         Rect::MinMax(150, 125, 250, 175)},
        {"top-right corner, pivot at its own corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         Rect::MinMax(290, 230, 390, 280)},
        {"lower-left pivot off centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {10, 0},
         {100, 50},
         Rect::MinMax(210, 150, 310, 200)},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-10, -10},
         {-40, -60},
         Rect::MinMax(10, 20, 370, 260)},
        {"a bar across the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {-20, 60},
         Rect::MinMax(10, 240, 390, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Headless h;
        Canvas& canvas = MakeCanvas(h.engine());
        SceneObject& panel = CreateUIObject("Panel", &canvas.transform());
        RectTransform& parent = RectOf(panel);
        // Where the panel itself sits does not matter, because InParent subtracts its lower-left
        // corner.
        parent.SetSizeDelta({400, 300});
        RectTransform& child = RectOf(CreateUIObject("Child", &panel.transform()));
        child.SetAnchors(c.anchorMin, c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetAnchoredPosition(c.anchoredPosition);
        child.SetSizeDelta(c.sizeDelta);
        h.Frame();
        const Rect r = InParent(child, parent);
        ExpectNear(r.min(), c.expected.min());
        ExpectNear(r.max(), c.expected.max());
        ExpectNear(child.rect().size(), c.expected.size());
    }
}

TEST(UiLayoutTest, StretchedChildrenFollowTheirParentAndOffsetsRoundTrip) {
    Headless h;
    Canvas& canvas = MakeCanvas(h.engine());
    RectTransform& parent = RectOf(CreateUIObject("Panel", &canvas.transform()));
    parent.SetSizeDelta({400, 300});
    RectTransform& child = RectOf(CreateUIObject("Fill", &parent.transform()));
    child.Stretch();
    child.SetOffsetMin({10, 20});
    child.SetOffsetMax({-30, -40});
    // The offsets are read back before any frame has run, and setting the maximum must not disturb
    // the minimum.
    ExpectNear(child.offsetMin(), {10, 20});
    ExpectNear(child.offsetMax(), {-30, -40});
    h.Frame();
    // The insets come off the parent's size: 400 - 10 - 30 = 360 and 300 - 20 - 40 = 240.
    ExpectNear(InParent(child, parent).size(), {360, 240});

    parent.SetSizeDelta({600, 500});
    h.Frame();
    // Only the parent was resized, so the insets must hold while the size grows to 600 - 40 = 560
    // by 500 - 60 = 440.
    ExpectNear(InParent(child, parent).min(), {10, 20});
    ExpectNear(InParent(child, parent).size(), {560, 440});

    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    // The requested width is the final one, not an addition to the stretched span, and the height
    // keeps its 440. No frame runs in between, so rect() has to show the change at once.
    ExpectNear(child.rect().size(), {100, 440});
}

TEST(UiLayoutTest, ScaleTweensKeepThePivotAndMovedElementsKeepTheirNewPlace) {
    Headless h;
    Canvas& canvas = MakeCanvas(h.engine());
    RectTransform& button = RectOf(CreateUIObject("Button", &canvas.transform()));
    button.SetAnchors({0, 0}, {0, 0});
    button.SetPivot({0, 0});
    button.SetAnchoredPosition({100, 200});
    button.SetSizeDelta({50, 40});
    h.Frame();

    // Scaling happens about the pivot, and layout leaves the scale alone.
    button.transform().SetLocalScale({2, 2, 1});
    h.Frame();
    auto corners = button.GetWorldCorners();
    ExpectNear(corners[0], {100, 200});
    // The pivot is the lower-left corner, so only the far corner moves: 100 + 2 * 50 = 200 and 200
    // + 2 * 40 = 280.
    ExpectNear(corners[2], {200, 280});
    EXPECT_EQ(button.transform().localScale(), (Vector3{2, 2, 1}));

    // A move written straight to the transform (a move tween, an element animation) becomes
    // the anchored position and survives the next layout passes.
    Vector3 local = button.transform().localPosition();
    button.transform().SetLocalPosition(local + Vector3{30, 0, 0});
    // The second frame matters: it shows that layout does not put the button back after the move
    // has been taken over.
    h.Frames(2);
    ExpectNear(button.anchoredPosition(), {130, 200});
    ExpectNear(button.GetWorldCorners()[0], {130, 200});
}

TEST(UiLayoutTest, CameraCanvasElementsSitAtTheWorldPointsTheyCover) {
    Headless h;
    Engine& e = h.engine();
    SceneObject& cam = e.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    Camera& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = 8;
    cam.transform().SetPosition({1, 2, -10});

    Canvas& canvas = MakeCanvas(e);
    canvas.renderMode = RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = Ref<Camera>(&camera);
    RectTransform& icon = RectOf(CreateUIObject("TimerIcon", &canvas.transform()));
    icon.SetAnchors({1, 1}, {1, 1});
    icon.SetPivot({1, 1});
    icon.SetSizeDelta({108, 108});
    // The image gives the raycasts below something to hit.
    icon.gameObject().AddComponent<Image>();
    h.Frame();

    // The icon's top-right corner is the view's top-right corner in world units.
    const float halfHeight = 8, halfWidth = 8 * 1080.0f / 1920.0f;
    const Vector3 corner = icon.GetWorldCorners()[2];
    ExpectNear(corner, {1 + halfWidth, 2 + halfHeight});
    // And a press on its screen place finds it.
    EXPECT_NE(e.eventSystem().RaycastTop({1080 - 54, 1920 - 54}), nullptr);
    EXPECT_EQ(e.eventSystem().RaycastTop({1080 - 200, 1920 - 54}), nullptr);
}
