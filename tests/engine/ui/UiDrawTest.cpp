// What canvases draw, through the recording device: order, group alpha, image modes in device
// pixels, clipping, and wrapped text.

#include "engine/backend/null/Headless.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/UiScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Builds small UI trees on a headless engine, runs a frame and reads back what the recording
// device was asked to draw. Sprites get a unique name, and the draws are looked up by it; text
// draws go by their text. Layout is given in canvas units with y up, while records are in device
// pixels with y down, so on the default 540 x 960 screen a canvas height y lands at 960 - y / 2.
// The text tests switch to 1080 x 1920, where a unit is one pixel.
SpriteRef Swatch(const std::string& name) {
    return Sprites::FromPixels(name, 2, 2, std::vector<uint8_t>(16, 255));
}

class UiDrawTest : public ::testing::Test {
protected:
    // Half the reference resolution, so canvas units are half a device pixel.
    Headless h{1, ScreenSize{540, 960}};
    Engine& e = h.engine();

    // Recording has to be on before the first frame, as the tests read nothing but recorded draws.
    UiDrawTest() { h.SetRecording(true); }

    Canvas& MakeCanvas(int sortingOrder) { return scenes::MakeCanvas(e, sortingOrder); }
    // An image with its lower-left corner at `at` in canvas units.
    Image& MakeImage(Transform& parent, const std::string& sprite, Vector2 at, Vector2 size) {
        SceneObject& o = scenes::PlaceBox(sprite, parent, at, size);
        Image& image = o.AddComponent<Image>();
        // An empty name leaves the image without a sprite, for a test that assigns its own.
        if (!sprite.empty()) image.sprite = Swatch(sprite);
        return image;
    }
    // Expects exactly one draw of that name. If there is none the test is marked failed and an
    // empty static record is returned, so the caller can go on without a null pointer. The record
    // belongs to the device, so read it before running another frame.
    const DrawRecord& Only(const std::string& name) {
        auto draws = h.device().DrawsOf(name);
        EXPECT_EQ(draws.size(), 1u) << name;
        static const DrawRecord none;
        return draws.empty() ? none : *draws.front();
    }
    // Lists the columns of a mesh from left to right. Values are compared exactly, so vertices on
    // one edge must share the very same x to count once.
    std::vector<float> DistinctX(const DrawRecord& r) {
        std::vector<float> xs;
        for (size_t i = 0; i < r.vertexCount; ++i) {
            float x = h.device().vertices()[r.firstVertex + i].position.x;
            if (std::find(xs.begin(), xs.end(), x) == xs.end()) xs.push_back(x);
        }
        std::sort(xs.begin(), xs.end());
        return xs;
    }
};

void ExpectBounds(const DrawRecord& r, Vector2 min, Vector2 max) {
    EXPECT_NEAR(r.min.x, min.x, 0.01f);
    EXPECT_NEAR(r.min.y, min.y, 0.01f);
    EXPECT_NEAR(r.max.x, max.x, 0.01f);
    EXPECT_NEAR(r.max.y, max.y, 0.01f);
}

} // namespace

// The popup's canvas is made first but has the higher sorting order, so it must be drawn last.
// Within a canvas, a child comes right after its parent and before the parent's next sibling,
// which puts icon ahead of badge. Inactive objects and disabled images draw nothing.
TEST_F(UiDrawTest, CanvasesDrawBySortingOrderAndChildrenOverTheirParents) {
    Canvas& popup = MakeCanvas(5);
    Canvas& hud = MakeCanvas(0);
    MakeImage(popup.transform(), "popup", {0, 0}, {100, 100});
    Image& panel = MakeImage(hud.transform(), "panel", {0, 0}, {400, 400});
    MakeImage(panel.transform(), "icon", {10, 10}, {50, 50});
    MakeImage(hud.transform(), "hidden", {0, 0}, {50, 50}).gameObject().SetActive(false);
    MakeImage(hud.transform(), "disabled", {0, 0}, {50, 50}).SetEnabled(false);
    MakeImage(hud.transform(), "badge", {0, 0}, {50, 50});
    panel.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    panel.SetColor({1, 1, 1, 0.8f});
    h.Frame();

    EXPECT_EQ(h.device().DrawNames(),
              (std::vector<std::string>{"panel", "icon", "badge", "popup"}));
    // The group's 0.5 multiplies the panel's own 0.8 to give 0.4. The icon inherits the group's
    // alpha but not its parent's colour, so it gets 0.5.
    EXPECT_NEAR(Only("panel").color.a, 0.4f, 1e-5f);
    EXPECT_NEAR(Only("icon").color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(Only("badge").color.a, 1, 1e-5f);
    // 10 canvas units up from the bottom of a 960-pixel screen at half scale.
    ExpectBounds(Only("icon"), {5, 960 - 30}, {30, 960 - 5});

    // Raising the HUD above the popup puts it on top.
    hud.sortingOrder = 9;
    h.Frame();
    EXPECT_EQ(h.device().DrawNames().front(), "popup");
}

TEST_F(UiDrawTest, SlicedImagesKeepTheirBordersAndFilledImagesShowTheirShare) {
    Canvas& hud = MakeCanvas(0);
    SpriteDesc desc;
    desc.name = "frame";
    desc.pixelSize = {60, 60};
    desc.border = {20, 20, 20, 20};
    desc.pixels.assign(60 * 60 * 4, 255);
    // No sprite name is given here, because the sprite with borders is assigned just below and its
    // draw is found under the name in its description.
    Image& frame = MakeImage(hud.transform(), "", {100, 100}, {600, 200});
    frame.sprite = std::make_shared<Sprite>(desc);
    frame.type = Image::Type::Sliced;

    Image& bar = MakeImage(hud.transform(), "bar", {0, 1000}, {400, 40});
    bar.type = Image::Type::Filled;
    bar.SetFillAmount(0.25f);
    bar.fillOrigin = Image::Right;

    Image& clock = MakeImage(hud.transform(), "clock", {0, 1200}, {200, 200});
    clock.type = Image::Type::Filled;
    clock.fillMethod = Image::FillMethod::Radial360;
    clock.fillOrigin = Image::Origin360Top;
    clock.SetFillAmount(0.25f);
    h.Frame();

    // 20 source pixels of border are 20 canvas units, 10 device pixels; the middle stretches.
    EXPECT_EQ(DistinctX(Only("frame")), (std::vector<float>{50, 60, 340, 350}));
    EXPECT_NEAR(Only("frame").textureScale, 0.5f, 1e-5f);
    // A quarter from the right end.
    ExpectBounds(Only("bar"), {150, 960 - 520}, {200, 960 - 500});
    // A quarter turn clockwise from twelve o'clock: the upper-right quadrant.
    ExpectBounds(Only("clock"), {50, 960 - 700}, {100, 960 - 650});

    clock.SetFillAmount(0);
    bar.SetFillAmount(1);
    h.Frame();
    // A fill of zero issues no draw at all, not one with an empty area.
    EXPECT_TRUE(h.device().DrawsOf("clock").empty());
    ExpectBounds(Only("bar"), {0, 960 - 520}, {200, 960 - 500});
}

// The view is 400 units high. The inside image spans 300 to 500, so it sticks out but is still
// drawn and left to the clip. The outside one starts at 500, beyond the mask, and is skipped.
TEST_F(UiDrawTest, MasksClipWhatLiesBelowThem) {
    Canvas& hud = MakeCanvas(0);
    Image& view = MakeImage(hud.transform(), "view", {100, 100}, {400, 400});
    view.gameObject().AddComponent<RectMask2D>();
    MakeImage(view.transform(), "inside", {0, 300}, {400, 200});
    MakeImage(view.transform(), "outside", {0, 500}, {400, 200});
    MakeImage(hud.transform(), "after", {0, 0}, {10, 10});
    h.Frame();

    EXPECT_EQ(h.device().DrawNames(), (std::vector<std::string>{"view", "inside", "after"}));
    std::vector<std::optional<RectInt>> clips;
    for (const DrawRecord& r : h.device().records())
        if (r.kind == DrawRecord::Kind::Clip) clips.push_back(r.rect);
    // One clip record sets the view's rectangle and the second clears it, so that later siblings
    // such as after draw unclipped.
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0], (RectInt{50, 960 - 250, 200, 200}));
    EXPECT_EQ(clips[1], std::nullopt);
}

TEST_F(UiDrawTest, TextWrapsIntoItsWidthAndShrinksToFit) {
    h.backend().SetScreen({1080, 1920});
    Canvas& hud = MakeCanvas(0);
    // The recording device measures a character as 0.55 of the size: 22 units at size 40.
    SceneObject& o = CreateUIObject("Hint", &hud.transform());
    // 230 units hold ten characters of 22, so the text breaks at the space after the tenth.
    RectOf(o).SetSizeDelta({230, 200});
    Text& hint = o.AddComponent<Text>();
    hint.text = "Tap a bolt to move it";
    hint.alignment = TextAnchor::MiddleCenter;
    h.Frame();
    ASSERT_EQ(hint.lines().size(), 2u);
    EXPECT_EQ(hint.lines()[0].text, "Tap a bolt");
    EXPECT_EQ(hint.lines()[1].text, "to move it");
    // The space at offset 10 belongs to neither line, so the second starts at 11 in the original
    // text.
    EXPECT_EQ(hint.lines()[1].start, 11u);
    // Centred on the screen's middle, one line above it and one below.
    const DrawRecord& first = Only("Tap a bolt");
    EXPECT_NEAR((first.min.x + first.max.x) / 2, 540, 0.51f);
    EXPECT_NEAR(first.max.y, 960, 0.51f);
    EXPECT_FALSE(hint.raycastTarget);

    hint.text = "Superlongword";
    h.Frame();
    ASSERT_EQ(hint.lines().size(), 2u);
    EXPECT_EQ(hint.lines()[0].text, "Superlongw"); // ten characters fill 220 of 230 units
    EXPECT_EQ(hint.lines()[1].text, "ord");

    hint.text = "Hello";
    hint.resizeTextForBestFit = true;
    hint.resizeTextMaxSize = 80;
    // The height is now the limit: at size 41 five characters are about 113 units wide, far below
    // 230.
    RectOf(o).SetSizeDelta({230, 50});
    h.Frame();
    EXPECT_EQ(hint.fontSizeUsed(), 41); // 1.2 x 41 = 49.2 fits 50 units; 42 does not
}

TEST_F(UiDrawTest, AFocusedFieldShowsItsCaretAfterTheText) {
    h.backend().SetScreen({1080, 1920});
    Canvas& hud = MakeCanvas(0);
    Image& box = MakeImage(hud.transform(), "field", {100, 100}, {400, 80});
    InputField& field = box.gameObject().AddComponent<InputField>();
    SceneObject& label = CreateUIObject("Text", &box.transform());
    RectOf(label).Stretch();
    field.textComponent = Ref<Text>(&label.AddComponent<Text>());
    field.SetText("12");
    h.Frame();
    // Unfocused: the text and no caret.
    EXPECT_EQ(h.device().DrawNames(), (std::vector<std::string>{"field", "12"}));

    InputEvent press;
    // Input y counts up from the bottom, unlike the recorded draws, so this point falls inside the
    // box, which spans 100 to 500 across and 100 to 180 up.
    press.screen = {150, 140};
    h.backend().Queue(press);
    h.Frame();
    ASSERT_TRUE(field.isFocused());
    const auto names = h.device().DrawNames();
    // The caret is drawn last and has no name, which is why it is taken from the end of the
    // records and not looked up.
    ASSERT_EQ(names, (std::vector<std::string>{"field", "12", ""}));
    // Two characters of 22 units from the field's left edge.
    const DrawRecord& caret = h.device().records().back();
    EXPECT_NEAR(caret.min.x, 100 + 44, 0.01f);
}

TEST_F(UiDrawTest, ALabelKeptToOneLineShrinksUntilItFitsAndKeepsItsSizeWhenItFits) {
    h.backend().SetScreen({1080, 1920});
    Canvas& hud = MakeCanvas(0);
    SceneObject& o = CreateUIObject("Caption", &hud.transform());
    RectOf(o).SetSizeDelta({230, 60});
    Text& caption = o.AddComponent<Text>();
    // Overflow turns wrapping off, so the best fit has to shrink the font until the whole text
    // fits the width on one line.
    caption.horizontalOverflow = HorizontalWrapMode::Overflow;
    caption.resizeTextForBestFit = true;
    caption.resizeTextMinSize = 10;
    caption.resizeTextMaxSize = 40;
    caption.text = "Hello";
    h.Frame();
    EXPECT_EQ(caption.fontSizeUsed(), 40); // 5 x 22 = 110 units wide, 48 high

    caption.text = "Tap a bolt to move it";
    h.Frame();
    ASSERT_EQ(caption.lines().size(), 1u);
    EXPECT_EQ(caption.lines()[0].text, "Tap a bolt to move it");
    EXPECT_EQ(caption.fontSizeUsed(), 19); // 21 x 0.55 x 19 = 219 units; 20 is 231
    EXPECT_LE(caption.lines()[0].width, 230);

    // Never below the smallest size, even when that runs over.
    caption.resizeTextMinSize = 25;
    h.Frame();
    // At size 25 the line is 21 x 0.55 x 25 = 289 units, wider than the 230 available, yet it
    // neither shrinks further nor wraps.
    EXPECT_EQ(caption.fontSizeUsed(), 25);
    EXPECT_EQ(caption.lines().size(), 1u);
}

// Capitals are made only for the laid-out lines and the draw; the text property keeps what was
// assigned, so turning the flag off brings the original back.
TEST_F(UiDrawTest, AnUpperCaseLabelShowsItsLettersInCapitals) {
    h.backend().SetScreen({1080, 1920});
    Canvas& hud = MakeCanvas(0);
    SceneObject& o = CreateUIObject("Title", &hud.transform());
    RectOf(o).SetSizeDelta({1000, 100});
    Text& title = o.AddComponent<Text>();
    title.text = "No Internet, caf\xC3\xA9 3";
    title.upperCase = true;
    h.Frame();
    ASSERT_EQ(title.lines().size(), 1u);
    // Only a to z change: the accented letter keeps its bytes, so offsets match the text.
    EXPECT_EQ(title.lines()[0].text, "NO INTERNET, CAF\xC3\xA9 3");
    EXPECT_EQ(title.text, "No Internet, caf\xC3\xA9 3");
    EXPECT_EQ(h.device().DrawNames(), std::vector<std::string>{"NO INTERNET, CAF\xC3\xA9 3"});

    title.upperCase = false;
    h.Frame();
    EXPECT_EQ(title.lines()[0].text, title.text);
}
