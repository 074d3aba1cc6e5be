// Widgets: visual states, toggles and groups, the recycling grid, scroll physics and the text
// field.

#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RecyclingGrid.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VisualStateSwitcher.h"
#include "scenes/UiScene.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace engine;

namespace {

// Drives UI widgets as a player would, by feeding pointer, text and key events to a headless
// engine, and checks their state, callbacks and geometry afterwards. Every test gets a fresh
// engine and one canvas from the fixture, which also supplies the helpers for placing boxes and
// sending input. Text and keys are queued on the backend and take effect when a frame runs, so the
// helpers run that frame themselves. Where a test changes a widget directly, it runs frames or
// simulated time before checking whatever layout, physics or tweens must settle first.
class UiWidgetTest : public ::testing::Test {
protected:
    Headless h;
    Engine& e = h.engine();
    // Members are initialised in the order they are declared, and MakeCanvas() uses e, which in
    // turn comes from h, so this has to stay below both.
    Canvas& canvas = MakeCanvas();

    Canvas& MakeCanvas() { return scenes::MakeCanvas(e); }
    // An element with its lower-left corner at `at`.
    SceneObject& Box(std::string name, Vector2 at, Vector2 size, Transform* parent = nullptr) {
        // With no parent given the box goes straight onto the canvas; otherwise `at` counts from
        // the parent's corner.
        return scenes::PlaceBox(std::move(name), parent ? *parent : canvas.transform(), at, size);
    }
    void Pointer(PointerPhase phase, Vector2 at) { h.Pointer(phase, at); }
    void Tap(Vector2 at) {
        Pointer(PointerPhase::Down, at);
        Pointer(PointerPhase::Up, at);
    }
    void Type(std::string text) {
        InputEvent ev;
        ev.kind = InputEvent::Kind::Text;
        ev.text = std::move(text);
        h.backend().Queue(ev);
        h.Frame();
    }
    void Key(KeyCode key) {
        InputEvent ev;
        ev.kind = InputEvent::Kind::Key;
        ev.key = key;
        h.backend().Queue(ev);
        ev.keyDown = false;
        h.Frame();
        // The release is queued after the frame, so it waits for the next frame anyone runs. When
        // Key() returns, the press has been handled but the release has not, and it will come
        // ahead of events queued later.
        h.backend().Queue(ev);
    }
};

// A recycled cell that remembers what it was last bound to.
class CellLabel : public Component {
public:
    // No grid index is negative, so a cell that was never bound fails the comparison with its grid
    // index.
    int index = -1;
    int binds = 0;
};

} // namespace

TEST_F(UiWidgetTest, VisualStatesAreChosenByNameOrIndexAndUnknownOnesChangeNothing) {
    SceneObject& cell = Box("LevelCell", {0, 0}, {100, 100});
    Image& background = cell.AddComponent<Image>();
    SceneObject& check = Box("Check", {0, 0}, {10, 10}, &cell.transform());
    SceneObject& lock = Box("Lock", {0, 0}, {10, 10}, &cell.transform());
    auto& switcher = cell.AddComponent<VisualStateSwitcher>();
    SpriteRef locked = Sprites::FromPixels("locked", 1, 1, {0, 0, 0, 255});
    // Each state is filled in before the next one is added, so the test does not rely on the
    // returned reference outliving another AddState.
    auto& passed = switcher.AddState("passed");
    passed.activeObjects = {Ref<SceneObject>(&check)};
    passed.colors = {{Ref<Graphic>(&background), Color{0, 1, 0, 1}}};
    switcher.AddState("current");
    auto& lockedState = switcher.AddState("locked");
    lockedState.activeObjects = {Ref<SceneObject>(&lock)};
    lockedState.sprites = {{Ref<Image>(&background), locked}};

    EXPECT_TRUE(switcher.SetState("passed"));
    EXPECT_TRUE(check.activeSelf());
    EXPECT_FALSE(lock.activeSelf());
    EXPECT_EQ(background.color(), (Color{0, 1, 0, 1}));

    // Indices follow the order of adding: passed is 0, current is 1 and locked is 2.
    EXPECT_TRUE(switcher.SetState(2));
    EXPECT_EQ(switcher.currentState(), "locked");
    EXPECT_FALSE(check.activeSelf());
    EXPECT_TRUE(lock.activeSelf());
    EXPECT_EQ(background.sprite, locked);

    // Capturing starts only now, so the count below covers just the two calls that fail.
    ScopedLogCapture log;
    EXPECT_FALSE(switcher.SetState("gone"));
    // With three states, 3 is the first index past the end.
    EXPECT_FALSE(switcher.SetState(3));
    EXPECT_EQ(log->Count(LogLevel::Warning), 2u);
    // A failed switch leaves both the index and the shown objects as the last good one set them.
    EXPECT_EQ(switcher.currentIndex(), 2);
    EXPECT_TRUE(lock.activeSelf());

    // A state that lists nothing hides whatever the others show.
    switcher.SetState("current");
    EXPECT_FALSE(check.activeSelf());
    EXPECT_FALSE(lock.activeSelf());
}

TEST_F(UiWidgetTest, TogglesFlipOnTapAndAGroupKeepsOneOn) {
    // Builds a tappable image with a smaller mark inside it; the mark is the toggle's graphic,
    // whose enabled flag shows whether the toggle is on.
    auto makeToggle = [&](std::string name, Vector2 at) -> Toggle& {
        SceneObject& o = Box(std::move(name), at, {100, 100});
        o.AddComponent<Image>();
        SceneObject& mark = Box("Mark", {0, 0}, {50, 50}, &o.transform());
        Toggle& t = o.AddComponent<Toggle>();
        t.graphic = Ref<Graphic>(&mark.AddComponent<Image>());
        return t;
    };
    Toggle& music = makeToggle("Music", {100, 100});
    std::vector<bool> changes;
    music.onValueChanged.Add([&](bool on) { changes.push_back(on); });
    h.Frame();
    EXPECT_FALSE(music.graphic->enabled());
    Tap({150, 150});
    Tap({150, 150});
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    music.SetIsOnWithoutNotify(true);
    // Still the two entries from the taps: the silent setter updates the mark but calls no
    // listener.
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_TRUE(music.graphic->enabled());

    ToggleGroup& tabs = e.CreateObject("Tabs").AddComponent<ToggleGroup>();
    Toggle& home = makeToggle("Home", {100, 400});
    Toggle& shop = makeToggle("Shop", {300, 400});
    home.SetGroup(&tabs);
    shop.SetGroup(&tabs);
    home.SetIsOn(true);
    Tap({350, 450});
    EXPECT_TRUE(shop.isOn());
    EXPECT_FALSE(home.isOn());
    // Turning shop on also turned home off, without home being touched.
    EXPECT_EQ(tabs.ActiveToggle(), &shop);
    // The one that is on stays on when tapped again.
    Tap({350, 450});
    EXPECT_TRUE(shop.isOn());
    tabs.allowSwitchOff = true;
    Tap({350, 450});
    // With switching off allowed, the same tap that did nothing before now leaves the group with
    // no toggle on.
    EXPECT_FALSE(tabs.AnyTogglesOn());
}

TEST_F(UiWidgetTest, TheRecyclingGridReusesItsCellsAndBindsTheIndicesInView) {
    SceneObject& view = Box("Album", {0, 0}, {300, 350});
    view.AddComponent<Image>();
    ScrollList& scroll = view.AddComponent<ScrollList>();
    scroll.inertia = false;
    scroll.content = Ref<RectTransform>(&RectOf(CreateUIObject("Content", &view.transform())));
    RecyclingGrid& grid = view.AddComponent<RecyclingGrid>();
    grid.cellTemplate = {"PetItem", [](SceneObject& root) {
                             RectOf(root);
                             root.AddComponent<CellLabel>();
                         }};
    // A reused cell keeps its CellLabel, so binding has to overwrite the index left from its
    // earlier use.
    grid.bind = [](SceneObject& cell, int index) {
        CellLabel* label = cell.GetComponent<CellLabel>();
        label->index = index;
        ++label->binds;
    };
    grid.cellSize = {100, 100};
    grid.columns = 3;
    grid.marginRows = 1;
    grid.SetCount(100);
    h.Frame();

    // Indices of the live cells, checked against what they were bound to.
    auto liveIndices = [&] {
        // Besides collecting the indices, this checks that each live cell is active and that its
        // last bind was for the index the grid now gives it.
        std::set<int> out;
        for (const RecyclingGrid::Cell& c : grid.cells()) {
            EXPECT_EQ(c.object->GetComponent<CellLabel>()->index, c.index);
            EXPECT_TRUE(c.object->activeSelf());
            out.insert(c.index);
        }
        return out;
    };
    // Both ends are included, so range(0, 14) holds 15 indices.
    auto range = [](int first, int last) {
        std::set<int> out;
        for (int i = first; i <= last; ++i)
            out.insert(i);
        return out;
    };
    // Rows 0..3 are in view (350 high), plus one row of margin below.
    EXPECT_EQ(liveIndices(), range(0, 14));
    const size_t made = grid.cellsMade();
    std::set<SceneObject*> firstCells;
    for (const RecyclingGrid::Cell& c : grid.cells())
        firstCells.insert(c.object.get());

    // 10.5 rows down: rows 9..14 (with margins) are alive, made from the same objects.
    scroll.content->SetAnchoredPosition({0, 1050});
    h.Frame();
    // The view spans 1050 to 1400, which touches rows 10 to 13. One margin row on each side makes
    // 9 to 14, so the indices run from 9 * 3 = 27 to 14 * 3 + 2 = 44.
    EXPECT_EQ(liveIndices(), range(27, 44));
    // Six rows need 18 cells where 15 were enough before, so at most three new ones may be made.
    EXPECT_LE(grid.cellsMade(), made + 3);
    size_t reused = 0;
    for (const RecyclingGrid::Cell& c : grid.cells())
        reused += firstCells.count(c.object.get());
    // All of the first cells must still be in use; making new ones while old ones lie idle would
    // fail here.
    EXPECT_GE(reused, firstCells.size());

    // The cell of index 30 sits in row 10, column 0.
    RectTransform& cell30 = RectOf(*grid.CellFor(30));
    // Positions run downwards from the top of the content, so row 10 with 100-high cells is at y =
    // -1000.
    EXPECT_EQ(cell30.anchoredPosition(), (Vector2{0, -1000}));

    grid.ScrollTo(99);
    h.Frame();
    EXPECT_TRUE(grid.CellFor(99) != nullptr);
    // A normalized position of 0 is the bottom end, and index 99 sits alone in the last of the 34
    // rows.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0, 1e-4f);
    // The count shrinks while the list is scrolled to its far end, so the grid must drop the late
    // indices and bring the first ones back into view.
    grid.SetCount(2);
    h.Frame();
    EXPECT_EQ(liveIndices(), range(0, 1));
}

TEST_F(UiWidgetTest, ScrollListsCoastToAStopAndSpringBackFromTheirEnds) {
    SceneObject& view = Box("Shop", {0, 0}, {400, 400});
    view.AddComponent<Image>();
    ScrollList& scroll = view.AddComponent<ScrollList>();
    SceneObject& content = CreateUIObject("Content", &view.transform());
    scroll.content = Ref<RectTransform>(&RectOf(content));
    scroll.arrangeItems = true;
    scroll.spacing = 10;
    for (int i = 0; i < 6; ++i)
        RectOf(CreateUIObject("Item" + std::to_string(i), &content.transform()))
            .SetSizeDelta({400, 190});
    // With the content anchored and pivoted at the top, its y is 0 at the start of the list and
    // grows as the list scrolls down.
    scroll.content->SetAnchors({0, 1}, {1, 1});
    scroll.content->SetPivot({0.5f, 1});
    h.Frame();
    // Six items of 190 with five gaps of 10 come to 1190. The view is 400 high, which leaves 790
    // to scroll.
    EXPECT_NEAR(scroll.content->rect().height, 6 * 190 + 5 * 10, 1e-3f);

    scroll.ScrollTo(2);
    // Two items and two gaps lie above item 2: 2 * (190 + 10) = 400.
    EXPECT_NEAR(scroll.content->anchoredPosition().y, 400, 1e-3f);
    scroll.SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.5f, 1e-4f);
    scroll.SetVerticalNormalizedPosition(1);

    // A fling coasts and slows to a stop inside the content.
    scroll.SetVelocity({0, 600});
    h.RunFor(4);
    // The speed has to reach exactly zero, not just keep shrinking towards it.
    EXPECT_EQ(scroll.velocity(), Vector2{});
    const float stopped = scroll.content->anchoredPosition().y;
    EXPECT_GT(stopped, 200);
    // The far end is at 790, so stopping below 740 shows that the coasting ended by itself and not
    // against the end of the list.
    EXPECT_LT(stopped, 740);

    // Dragged past the top, it follows less than the finger and springs back when let go.
    scroll.SetVerticalNormalizedPosition(1);
    Pointer(PointerPhase::Down, {200, 200});
    // The finger moves down 100 while the list is already at its top, so the content's y goes
    // negative, but by less than 100.
    Pointer(PointerPhase::Move, {200, 100});
    const float pulled = scroll.content->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -100);
    Pointer(PointerPhase::Up, {200, 100});
    h.RunFor(1);
    EXPECT_NEAR(scroll.content->anchoredPosition().y, 0, 0.5f);
}

TEST_F(UiWidgetTest, ATextFieldTakesTypingWhileFocused) {
    SceneObject& box = Box("LevelInput", {100, 100}, {400, 80});
    box.AddComponent<Image>();
    InputField& field = box.AddComponent<InputField>();
    Text& label = Box("Text", {0, 0}, {400, 80}, &box.transform()).AddComponent<Text>();
    field.textComponent = Ref<Text>(&label);
    field.characterLimit = 6;
    std::vector<std::string> ended;
    field.onEndEdit.Add([&](const std::string& t) { ended.push_back(t); });

    Type("ignored");
    // The field has not been tapped yet, so typed text must not reach it.
    EXPECT_EQ(field.text(), "");
    Tap({150, 150});
    EXPECT_TRUE(field.isFocused());
    EXPECT_TRUE(e.input().textInputActive());
    Type("Lv é");
    Key(KeyCode::Backspace);
    Type("12345");
    // Backspace leaves "Lv " with three characters, so only 123 of the five typed digits still
    // fit.
    EXPECT_EQ(field.text(), "Lv 123") << "é was removed whole; the limit is 6 characters";
    EXPECT_EQ(label.text, "Lv 123");
    // The caret moves from the end, 6, to 5, between the 2 and the 3. Backspace then removes the 2
    // before it, leaving the caret at 4.
    Key(KeyCode::LeftArrow);
    Key(KeyCode::Backspace);
    EXPECT_EQ(field.text(), "Lv 13");
    EXPECT_EQ(field.caretPosition(), 4);
    Key(KeyCode::Return);
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(e.input().textInputActive());
    // Return ends the edit and reports the text once; the earlier keystrokes reported nothing
    // here.
    EXPECT_EQ(ended, (std::vector<std::string>{"Lv 13"}));

    // A number field keeps digits and a leading minus; a tap elsewhere ends the edit.
    field.contentType = InputField::ContentType::IntegerNumber;
    field.SetText("");
    Tap({150, 150});
    Type("-4a2-");
    // The a is dropped for not being a digit and the second minus for not being at the front.
    EXPECT_EQ(field.text(), "-42");
    Tap({900, 1500});
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended.back(), "-42");
}

TEST_F(UiWidgetTest, TweensFadeFillAndScaleUiElements) {
    SceneObject& panel = Box("Panel", {100, 100}, {200, 200});
    Image& image = panel.AddComponent<Image>();
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    Text& label = Box("Label", {0, 0}, {200, 50}, &panel.transform()).AddComponent<Text>();
    Graphic& graphic = image;
    DOFade(graphic, 0.5f, 0.2f);
    DOFillAmount(image, 0.25f, 0.2f);
    DOFade(group, 0, 0.2f);
    DOColor(label, Color{1, 0, 0, 1}, 0.2f);
    DOScale(panel.transform(), 1.2f, 0.2f);
    // Running past the 0.2 second length lets each tween finish, so the checks can expect the end
    // values.
    h.RunFor(0.3);
    EXPECT_FLOAT_EQ(image.color().a, 0.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.25f);
    // The group's alpha is kept apart from the image's own colour, which stays at 0.5 although the
    // group has faded to 0.
    EXPECT_FLOAT_EQ(group.alpha(), 0);
    EXPECT_EQ(label.color(), (Color{1, 0, 0, 1}));
    // The scale stays with the element while the layout keeps placing it (about its pivot).
    EXPECT_EQ(panel.transform().localScale(), (Vector3{1.2f, 1.2f, 1.2f}));
    // The left edge stays at 100 and the width becomes 200 * 1.2 = 240.
    EXPECT_NEAR(RectOf(panel).GetWorldCorners()[2].x, 100 + 240, 1e-3f);
}
