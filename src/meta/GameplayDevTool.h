#pragma once
// The in-play developer panel: jumps between levels, shows the A/B catalogue option in force,
// switches the touch-area flashes of bolts and holes, and edits the touch sizes the play
// controller and the pieces use.

#include "engine/core/Component.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class InputField;
class Text;
class Toggle;
} // namespace engine

class GameplayDevTool : public engine::Component {
public:
    // Bolts, holes and the play controller show their touch areas while this is on (memory only).
    static inline bool showDebugTouch = false;
    static inline engine::Ref<GameplayDevTool> Instance;
    static bool DebugTouch() { return showDebugTouch; }

    engine::Ref<engine::InputField> levelInput, holeTouchSizeInput, boltTouchSizeInput,
        touchSizeInput;
    engine::Ref<engine::Text> abTestText;
    engine::Ref<engine::Toggle> debugTouchToggle;
    engine::Ref<engine::SceneObject> panelGroup;

    void NextLevelBtnClicked();
    void PreviousLevelBtnClicked();
    // The level field is read as a 1-based entry number.
    void SetLevelBtnClicked();
    void OnDebugTouchToggleChanged(bool isOn);
    // Shows or hides the panel group.
    void ToggleShowDevTool();
    void SetHoleTouchColliderSize();
    void SetBoltTouchColliderSize();
    void SetTouchSize();

    // A size typed by a tester: "." decimals whatever the device's locale; none otherwise.
    static std::optional<float> ParseSize(std::string_view text);
    // "ABTest: " with the A/B record's catalogue option, or "ABTest: default" without one.
    static std::string ABTestLabel();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
