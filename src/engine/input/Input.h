#pragma once
// Pointer, touch and key state of the current frame, as game code reads it.

#include "engine/core/Math.h"

#include <vector>

namespace engine {

enum class KeyCode { Escape, F1, F2, F3, F11, Space, Return, Backquote };

enum class PointerPhase { Down, Move, Up };

// One raw event from the back end (or a test), applied at the start of the next frame.
struct InputEvent {
    enum class Kind { Pointer, Key } kind = Kind::Pointer;
    PointerPhase phase = PointerPhase::Down;
    Vector2 screen; // pixels, origin at the bottom left
    KeyCode key = KeyCode::Escape;
    bool keyDown = true;
};

class InputState {
public:
    // Applies the events gathered since the last frame; the "this frame" flags start afresh.
    void BeginFrame(const std::vector<InputEvent>& events);

    bool pointerHeld() const { return held_; }
    bool pointerDown() const { return down_; }
    bool pointerUp() const { return up_; }
    Vector2 pointerPosition() const { return position_; }
    bool KeyDown(KeyCode key) const;
    bool KeyHeld(KeyCode key) const;

private:
    static constexpr int kKeys = 8;
    bool held_ = false, down_ = false, up_ = false;
    Vector2 position_;
    bool keyHeld_[kKeys] = {};
    bool keyDown_[kKeys] = {};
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
