#pragma once
// Routes the primary pointer to UI elements before game code sees it: a press that lands on an
// interactive element is taken by the UI and Input::GetMouseButtonDown reads false that frame.

namespace engine {

class Engine;
class InputState;

class EventSystem {
public:
    explicit EventSystem(Engine& engine);
    ~EventSystem();
    // Runs right after the frame's input is sampled.
    void Process(InputState& input);

private:
    Engine& engine_;
};

} // namespace engine
