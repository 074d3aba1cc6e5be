/*
 * Feeds hand-built SDL events to the back end's HandleEvent and checks the engine events that
 * PollEvents hands back, so no real mouse, touch screen or keyboard is needed. Mouse positions go
 * in as window pixels with y down and finger positions as fractions of the window; both come out
 * in view coordinates with y up. The tests of panels and typed text also render frames in between,
 * because what the back end does with those events depends on what it last drew. Panel visibility
 * is shared by the whole process, so the fixture switches it off before and after each test.
 */
#include "SdlTestSupport.h"

#include "engine/app/DevPanels.h"
#include "engine/backend/null/Headless.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

using namespace engine;

namespace {

// SDL also sends mouse events made from touches and marks them with SDL_TOUCH_MOUSEID in `which`;
// the default of 0 stands for an ordinary mouse.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions from 0 to 1 across the window, not in pixels: 0.5 of a 1000-pixel
// width is pixel 500.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

std::vector<InputEvent> Drain(SdlBackend& backend) {
    std::vector<InputEvent> out;
    backend.PollEvents(out);
    return out;
}

class SdlInput : public testing::Test {
protected:
    void SetUp() override {
        DevPanels::SetVisible(false);
        // Wider than 9:16: the 540 x 960 view sits between bars at x 230..770.
        backend = sdltest::OffscreenBackend(1000, 960);
        ASSERT_TRUE(backend);
        Drain(*backend); // window events of the start
    }
    void TearDown() override { DevPanels::SetVisible(false); }
    std::unique_ptr<SdlBackend> backend;
};

} // namespace

TEST_F(SdlInput, PointerInAWiderWindowMapsIntoTheViewFromTheBottomLeft) {
    ASSERT_EQ(backend->screen(), (ScreenSize{540, 960}));
    backend->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 500, 240));
    // The press at (500, 240) becomes x 500 - 230 = 270 and y 960 - 240 = 720. The release lies 30
    // pixels beyond the view's right edge at 770, yet must still arrive, or the game would be left
    // with a pointer held down.
    backend->HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 800, 240)); // released over a bar
    auto events = Drain(*backend);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_EQ(events[0].screen, Vector2(270, 720));
    EXPECT_EQ(events[1].phase, PointerPhase::Up);
    EXPECT_EQ(events[1].screen, Vector2(540, 720)); // pulled onto the view's edge
}

TEST_F(SdlInput, PressOnABarOrFromATouchDuplicateIsNotAPress) {
    // The release of a press that was ignored gives no event either. The third event lies well
    // inside the view, so only its touch mark can keep it out.
    backend->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 480));
    backend->HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 100, 480));
    backend->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 500, 480, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(Drain(*backend).empty());
}

TEST_F(SdlInput, FirstFingerIsThePrimaryPointerUntilItLifts) {
    backend->HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    backend->HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.6f, 0.5f)); // a second finger
    backend->HandleEvent(Finger(SDL_FINGERMOTION, 8, 0.6f, 0.6f));
    // Finger 8 goes down and moves while finger 7 is held, and neither gives an event. The lift at
    // 0.25 of the height is window y 240, which is 960 - 240 = 720 in the view.
    backend->HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
    auto events = Drain(*backend);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_EQ(events[0].screen, Vector2(270, 480));
    EXPECT_EQ(events[1].phase, PointerPhase::Up);
    EXPECT_EQ(events[1].screen, Vector2(270, 720));
}

TEST_F(SdlInput, KeysReachTheGameAndF1TogglesThePanels) {
    backend->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    backend->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true));
    backend->HandleEvent(KeyEvent(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    // F1 does two things: it toggles the panels and still reaches the game as a key event. The
    // backquote key below toggles them back.
    backend->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1));
    auto events = Drain(*backend);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].key, KeyCode::Escape);
    EXPECT_TRUE(events[0].keyDown);
    EXPECT_TRUE(events[1].keyDown); // the repeat
    EXPECT_FALSE(events[2].keyDown);
    EXPECT_EQ(events[3].key, KeyCode::F1);
    EXPECT_TRUE(DevPanels::visible());
    backend->HandleEvent(KeyEvent(SDL_KEYDOWN, '`', SDL_SCANCODE_GRAVE));
    EXPECT_FALSE(DevPanels::visible());
}

TEST_F(SdlInput, PressOverAVisiblePanelStaysWithThePanel) {
    Headless h; // an engine to render; the backend draws the panels over an empty frame
    DevPanels::SetVisible(true);
    // The back end's own "Renderer" panel opens at the top left of the window.
    for (int i = 0; i < 2; ++i) {
        backend->HandleEvent(MouseMotion(40, 30));
        backend->Render(h.engine());
    }
    backend->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 40, 30));
    backend->HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 40, 30));
    for (const InputEvent& e : Drain(*backend))
        EXPECT_NE(e.phase, PointerPhase::Down);
    // Well away from the panel, the press goes to the game although the panels are still visible.
    // Other events may come before it, so only the last one is checked.
    backend->HandleEvent(MouseMotion(500, 800));
    backend->Render(h.engine());
    backend->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 500, 800));
    auto events = Drain(*backend);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().phase, PointerPhase::Down);
    // The panels move onto the resized window's new pixels.
    backend->SetWindowSize(700, 960);
    backend->Render(h.engine());
    EXPECT_EQ(backend->screen(), (ScreenSize{540, 960}));
    // The height still limits the view, so it stays 540 wide and is centred: (700 - 540) / 2 = 80.
    EXPECT_EQ(backend->letterbox().view.x, 80);
}

TEST_F(SdlInput, TypedTextFlowsOnlyWhileAFieldAsksForIt) {
    Headless h;
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strcpy(typed.text.text, "é1");
    // With no field active the text is dropped, not kept for later: after the field becomes
    // active, only the second copy arrives. SDL sends text as UTF-8, and both characters come
    // through in one event.
    backend->HandleEvent(typed);
    EXPECT_TRUE(Drain(*backend).empty());
    h.engine().input().SetTextInputActive(true);
    backend->Render(h.engine()); // the back end follows the field's focus as it draws
    backend->HandleEvent(typed);
    auto events = Drain(*backend);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Text);
    EXPECT_EQ(events[0].text, "é1");
}

TEST_F(SdlInput, ClosingTheWindowAsksTheGameToQuit) {
    EXPECT_FALSE(backend->quitRequested());
    SDL_Event close{};
    close.type = SDL_QUIT;
    backend->HandleEvent(close);
    EXPECT_TRUE(backend->quitRequested());
}
