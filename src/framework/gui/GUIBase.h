#pragma once
// The component on every screen object: it receives the show and hide parameters, hears the back
// key while its screen is on top, and is the base of every concrete screen.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/gui/GUITypes.h"

#include <functional>

namespace engine {
class Animator;
}

namespace RArereruza::GUI {

class GUIHandlerBase;

class GUIBase : public engine::Component {
public:
    engine::Ref<GUIHandlerBase> handler;
    // Plays clip transitions (the handler registers "showAnimClip" and "hideAnimClip" on it).
    engine::Ref<engine::Animator> animController;
    bool isCheckScale = true;
    // The screen started its own hiding, so the handler does not call Hide on it again.
    bool selfHide = false;
    engine::Event<> onBackKeyAndroid;

    // Called by the handler at the start of the show transition; a screen calls it to show itself
    // through its handler. False with no handler.
    virtual bool Show(const GUIParams& parameter);
    // Called by the handler at the end of the hide transition when closed from outside; a screen
    // calls it to close itself.
    virtual void Hide(const GUIParams& parameter);
    virtual void OnBeginShowing() {}
    virtual void OnEndShowing() {}
    virtual void OnBeginHidding() {}
    virtual void OnEndHidding() {}
    virtual void OnBackKeyAndroid() {}

    // The back-key check. Screens that override it call the base first.
    void Update() override;

    // Height-matched when the screen is wider than 9:16, else width-matched.
    void CheckScale();
    // Adds the action to the click of every button under the screen, inactive ones included.
    void AddActionToAllButton(const std::function<void()>& action);
};

} // namespace RArereruza::GUI
