/*
 * Turns a frame's list of input events into pointer and key state that game code can poll.
 * BeginFrame clears the one-frame edges, then replays the events in order over the held state
 * carried from the frame before. ConsumePointerDown claims the current press and, through it, the
 * matching release. The static Input functions forward to the current engine's state.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"

namespace engine {

void InputState::BeginFrame(const std::vector<InputEvent>& events) {
    down_ = up_ = false;
    upTaken_ = false;
    // The claim outlives the frame while the pointer is held, so a release several frames later
    // still counts as taken.
    if (!held_) pressTaken_ = false;
    for (bool& k : keyDown_)
        k = false;
    events_.assign(events.begin(), events.end());
    for (const InputEvent& e : events) {
        if (e.kind == InputEvent::Kind::Text) continue;
        if (e.kind == InputEvent::Kind::Key) {
            int i = static_cast<int>(e.key);
            if (i < 0 || i >= kKeys) continue;
            // A repeated key-down while the key is held is no new press. A press and release in
            // one frame leaves keyDown_ set and keyHeld_ clear.
            if (e.keyDown && !keyHeld_[i]) keyDown_[i] = true;
            keyHeld_[i] = e.keyDown;
            continue;
        }
        position_ = e.screen;
        switch (e.phase) {
            case PointerPhase::Down:
                if (!held_) {
                    down_ = true;
                    pressTaken_ = false; // a new press belongs to nobody yet
                }
                held_ = true;
                break;
            case PointerPhase::Up:
                // An Up without a held press is ignored, so no release is reported without its
                // press.
                if (held_) {
                    up_ = true;
                    upTaken_ = pressTaken_;
                }
                held_ = false;
                break;
            case PointerPhase::Move:
                break;
        }
    }
}

void InputState::ConsumePointerDown() {
    pressTaken_ = true;
    // A press that went down and came up within this frame takes its release along.
    if (up_ && !held_) upTaken_ = true;
}

bool InputState::KeyDown(KeyCode key) const {
    int i = static_cast<int>(key);
    return i >= 0 && i < kKeys && keyDown_[i];
}

bool InputState::KeyHeld(KeyCode key) const {
    int i = static_cast<int>(key);
    return i >= 0 && i < kKeys && keyHeld_[i];
}

bool Input::GetMouseButtonDown(int button) {
    // Only button 0 maps to the pointer; other buttons read as false.
    return button == 0 && Engine::Current().input().pointerDown();
}
bool Input::GetMouseButton(int button) {
    return button == 0 && Engine::Current().input().pointerHeld();
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && Engine::Current().input().pointerUp();
}
Vector3 Input::mousePosition() {
    return Engine::Current().input().pointerPosition();
}
bool Input::GetKeyDown(KeyCode key) {
    return Engine::Current().input().KeyDown(key);
}
bool Input::GetKey(KeyCode key) {
    return Engine::Current().input().KeyHeld(key);
}

} // namespace engine
