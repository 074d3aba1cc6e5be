#pragma once
// A booster button of the play screen: shows the booster's stock and its first-use look. Its
// first tap opens the booster's explanation; later taps report a real use.

#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace engine {
class Text;
class VisualStateSwitcher;
} // namespace engine

class PowerUpButton : public engine::Component {
public:
    // The first-use flag of a booster is stored under this prefix + its id (0 = not used yet).
    static constexpr const char* FIRST_TIME_PREFIX = "first_time_";

    // True for a real use, false after the first-use explanation.
    std::function<void(bool)> OnClicked;
    std::string id;
    // States "Normal", "FirstTime" and, for undo, "Disable".
    engine::Ref<engine::VisualStateSwitcher> visualState;
    // The stock label; its parent object is the stock badge.
    engine::Ref<engine::Text> amountTxt;
    bool firstTime = false;

    // The player's stock of this booster; 0 for boosters without stock.
    int GetBoosterAmount() const;
    virtual void Refresh();
    // The button's click.
    virtual void OnBtnClicked();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Stores that the booster was met, shows the plain look and the explanation.
    void ExplainFirstUse();
    // Pauses play and opens the booster's explanation; its close resumes play.
    void ShowExplanation();
    // Whether a tutorial blocks the button.
    static bool TutorialRunning();
};

class UndoButton : public PowerUpButton {
public:
    // A level is loaded and has a move to take back.
    bool canUndo = false;

    void Refresh() override;
    void OnBtnClicked() override;
};
