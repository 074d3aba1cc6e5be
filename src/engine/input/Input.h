#pragma once
// Pointer, touch, key and typed-text state of the current frame, as game code reads it.

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {

// Keys the game and the UI read. New keys go before Count.
enum class KeyCode {
    Escape,
    F1,
    F2,
    F3,
    F11,
    Space,
    Return,
    Backquote,
    Backspace,
    Delete,
    LeftArrow,
    RightArrow,
    Home,
    End,
    Count
};

enum class PointerPhase { Down, Move, Up };

// One raw event from the back end (or a test), applied at the start of the next frame.
struct InputEvent {
    // Text: characters typed while a text field has focus (UTF-8 in `text`, one event per
    // platform text event); keys still arrive as Key events beside it.
    enum class Kind { Pointer, Key, Text } kind = Kind::Pointer;
    PointerPhase phase = PointerPhase::Down;
    Vector2 screen; // pixels, origin at the bottom left
    KeyCode key = KeyCode::Escape;
    bool keyDown = true; // a held key's auto-repeat arrives as further key-down events
    std::string text;
};

class InputState {
public:
    // Applies the events gathered since the last frame; the "this frame" flags start afresh.
    void BeginFrame(const std::vector<InputEvent>& events);

    // The pointer as game code sees it: a press the UI took reads as not down, not held and
    // not released, from the frame it went down to the frame it came up.
    bool pointerHeld() const { return held_ && !pressTaken_; }
    bool pointerDown() const { return down_ && !pressTaken_; }
    bool pointerUp() const { return up_ && !upTaken_; }
    Vector2 pointerPosition() const { return position_; }
    bool KeyDown(KeyCode key) const;
    bool KeyHeld(KeyCode key) const;

    // The UI took the current press (the event system calls this when a press lands on UI).
    void ConsumePointerDown();
    bool pointerTakenByUi() const { return pressTaken_; }

    // The pointer whoever took the press: for the event system and tools.
    bool rawPointerHeld() const { return held_; }
    bool rawPointerDown() const { return down_; }
    bool rawPointerUp() const { return up_; }
    // Every event applied this frame, in arrival order (typed text and key repeats included).
    const std::vector<InputEvent>& events() const { return events_; }

    // A text field has focus: the back end starts platform text input (and an on-screen
    // keyboard) while this is set.
    void SetTextInputActive(bool active) { textInputActive_ = active; }
    bool textInputActive() const { return textInputActive_; }

private:
    static constexpr int kKeys = static_cast<int>(KeyCode::Count);
    bool held_ = false, down_ = false, up_ = false;
    bool pressTaken_ = false, upTaken_ = false;
    bool textInputActive_ = false;
    Vector2 position_;
    bool keyHeld_[kKeys] = {};
    bool keyDown_[kKeys] = {};
    std::vector<InputEvent> events_;
};

// Static facade: Input::GetMouseButtonDown(0), Input::mousePosition().
class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
};

} // namespace engine
