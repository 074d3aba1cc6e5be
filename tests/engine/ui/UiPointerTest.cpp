// Pointer routing: what the UI takes from the game, which element a press lands on, when a click
// counts, and how canvas groups and scroll views change that.

#include "engine/backend/null/Headless.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "scenes/UiScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Game code reading the pointer the way the board does.
class BoardInput : public Component {
public:
    int downs = 0, ups = 0, heldFrames = 0;
    void Update() override {
        downs += Input::GetMouseButtonDown(0);
        ups += Input::GetMouseButtonUp(0);
        heldFrames += Input::GetMouseButton(0);
    }
};

// Press feedback as a button effect hears it.
class PressLog : public Component,
                 public IPointerDownHandler,
                 public IPointerClickHandler,
                 public IPointerExitHandler {
public:
    std::vector<std::string> events;
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
};

class UiPointerTest : public ::testing::Test {
protected:
    Headless h;
    Engine& e = h.engine();
    BoardInput& board = e.CreateObject("Board").AddComponent<BoardInput>();

    Canvas& MakeCanvas(int sortingOrder) { return scenes::MakeCanvas(e, sortingOrder); }
    // A button with its lower-left corner at `at` (canvas units from the lower left).
    Button& MakeButton(Transform& parent, std::string name, Vector2 at, Vector2 size = {200, 100}) {
        SceneObject& o = scenes::PlaceBox(std::move(name), parent, at, size);
        o.AddComponent<Image>();
        return o.AddComponent<Button>();
    }
    void Pointer(PointerPhase phase, Vector2 at) { h.Pointer(phase, at); }
    void Tap(Vector2 at) {
        Pointer(PointerPhase::Down, at);
        Pointer(PointerPhase::Up, at);
    }
    static void Counter(Button& b, int& count) {
        b.onClick.Add([&count] { ++count; });
    }
};

} // namespace

TEST_F(UiPointerTest, AButtonOverTheBoardTakesTheTapAndAPressBesideItReachesTheGame) {
    Canvas& canvas = MakeCanvas(0);
    int clicks = 0;
    Counter(MakeButton(canvas.transform(), "Pause", {100, 100}), clicks);

    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(board.downs, 0);
    EXPECT_EQ(board.ups, 0);
    EXPECT_EQ(board.heldFrames, 0);
    EXPECT_TRUE(e.input().rawPointerUp());

    Tap({600, 900});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(board.downs, 1);
    EXPECT_EQ(board.ups, 1);

    // A tap that goes down and up within one frame is taken whole as well.
    InputEvent down;
    down.screen = {150, 150};
    InputEvent up = down;
    up.phase = PointerPhase::Up;
    h.backend().Queue(down);
    h.backend().Queue(up);
    h.Frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(board.downs, 1);
    EXPECT_EQ(board.ups, 1);
}

TEST_F(UiPointerTest, AClickNeedsTheReleaseOverThePressedButton) {
    Canvas& canvas = MakeCanvas(0);
    int a = 0, b = 0;
    Button& buttonA = MakeButton(canvas.transform(), "A", {100, 100});
    Counter(buttonA, a);
    Counter(MakeButton(canvas.transform(), "B", {400, 100}), b);
    PressLog& log = buttonA.gameObject().AddComponent<PressLog>();

    // Slide from A to B: A hears the press and the exit, nobody clicks.
    Pointer(PointerPhase::Down, {150, 150});
    Pointer(PointerPhase::Move, {450, 150});
    Pointer(PointerPhase::Up, {450, 150});
    EXPECT_EQ(a + b, 0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"down", "exit"}));

    // Off and back onto A before letting go is a click.
    log.events.clear();
    Pointer(PointerPhase::Down, {150, 150});
    Pointer(PointerPhase::Move, {150, 600});
    Pointer(PointerPhase::Move, {160, 150});
    Pointer(PointerPhase::Up, {160, 150});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"down", "exit", "click", "exit"}));
    EXPECT_EQ(board.downs, 0);
}

TEST_F(UiPointerTest, CanvasGroupsStopClicksOrLetPressesThrough) {
    Canvas& canvas = MakeCanvas(0);
    SceneObject& panel = CreateUIObject("Panel", &canvas.transform());
    RectOf(panel).Stretch();
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    int clicks = 0;
    Button& button = MakeButton(panel.transform(), "Buy", {100, 100});
    Counter(button, clicks);

    group.interactable = false;
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(board.downs, 0) << "an inert button still covers the board";
    EXPECT_EQ(button.currentState(), Selectable::State::Disabled);

    group.interactable = true;
    group.blocksRaycasts = false;
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(board.downs, 1);

    group.blocksRaycasts = true;
    button.SetInteractable(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    button.SetInteractable(true);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, TheTopMostElementTakesThePress) {
    // The popup canvas is made first but sorts above the HUD.
    Canvas& popup = MakeCanvas(10);
    Canvas& hud = MakeCanvas(0);
    int popupClicks = 0, hudClicks = 0, front = 0, back = 0;
    Counter(MakeButton(popup.transform(), "Close", {100, 100}), popupClicks);
    Counter(MakeButton(hud.transform(), "Pause", {100, 100}), hudClicks);
    Tap({150, 150});
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(hudClicks, 0);
    EXPECT_TRUE(e.eventSystem().IsPointerOverGameObject());

    // Within a canvas, later siblings and children are drawn on top; hidden ones take nothing.
    popup.gameObject().SetActive(false);
    Button& backButton = MakeButton(hud.transform(), "Back", {500, 500});
    Counter(backButton, back);
    Counter(MakeButton(hud.transform(), "Front", {500, 500}), front);
    Tap({550, 550});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    Tap({150, 150});
    EXPECT_EQ(hudClicks, 1);

    // A child's icon passes the press to the button it sits on.
    SceneObject& icon = CreateUIObject("Icon", &backButton.transform());
    icon.AddComponent<Image>();
    Button& frontButton = *e.Find("Front")->GetComponent<Button>();
    frontButton.gameObject().SetActive(false);
    Tap({550, 550});
    EXPECT_EQ(back, 1);
}

TEST_F(UiPointerTest, DraggingAScrollListScrollsItInsteadOfClickingItsItems) {
    Canvas& canvas = MakeCanvas(0);
    SceneObject& view = CreateUIObject("Scroll", &canvas.transform());
    RectTransform& viewRect = RectOf(view);
    viewRect.SetAnchors({0, 0}, {0, 0});
    viewRect.SetPivot({0, 0});
    viewRect.SetSizeDelta({400, 400});
    view.AddComponent<Image>();
    ScrollList& scroll = view.AddComponent<ScrollList>();
    SceneObject& content = CreateUIObject("Content", &view.transform());
    RectTransform& contentRect = RectOf(content);
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 1200});
    scroll.content = Ref<RectTransform>(&contentRect);
    scroll.inertia = false;
    int clicks = 0;
    Button& item = MakeButton(content.transform(), "Item", {0, -100}, {400, 200});
    Counter(item, clicks);
    RectOf(item.gameObject()).SetAnchors({0, 1}, {0, 1});
    RectOf(item.gameObject()).SetPivot({0, 1});
    h.Frame();
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-4f);

    // The press lands on the item, the drag goes to the list.
    Pointer(PointerPhase::Down, {200, 250});
    Pointer(PointerPhase::Move, {200, 300});
    Pointer(PointerPhase::Move, {200, 450});
    Pointer(PointerPhase::Up, {200, 450});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(contentRect.anchoredPosition().y, 200, 1e-3f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.75f, 1e-4f);
    EXPECT_EQ(board.downs, 0);

    // A small wobble under the drag threshold is still a tap (the item moved up with the list).
    Pointer(PointerPhase::Down, {200, 380});
    Pointer(PointerPhase::Move, {204, 383});
    Pointer(PointerPhase::Up, {204, 383});
    EXPECT_EQ(clicks, 1);
}
