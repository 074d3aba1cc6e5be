#pragma once
// One per screen, on the screen manager's object tree: makes the screen from its template on the
// first show, runs its show and hide transitions and raises their events.

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/render/AnimationClip.h"
#include "engine/routine/Routine.h"
#include "framework/gui/GUITypes.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Canvas;
} // namespace engine

namespace RArereruza::GUI {

class GUIBase;

class GUIHandlerBase : public engine::Component {
public:
    engine::Template guiTemplateObj;
    bool processBackKey = true;
    std::string guiName;
    engine::Ref<engine::Camera> guiCamera;
    GUIAnimationType guiAnimType = GUIAnimationType::None;
    GUIAnimShowHide showAnim = GUIAnimShowHide::Direct;
    GUIAnimShowHide hideAnim = GUIAnimShowHide::Direct;
    engine::AnimationCurve showCurve, hideCurve;
    std::optional<engine::AnimationClip> showAnimClip, hideAnimClip;
    GUIHideAction hideAction = GUIHideAction::Disable;

    GUIStatus status = GUIStatus::Invalid;
    engine::Ref<engine::SceneObject> guiObject;
    engine::Ref<GUIBase> gui;
    engine::Ref<engine::Canvas> guiCanvas;
    engine::Ref<engine::SceneObject> rootGUI;
    engine::RoutineHandle showingGUI, hiddingGUI;
    // Rest pose of each direct child of the canvas, in child order.
    std::vector<engine::Vector3> oPosition, oEulerAngles, oScale;

    engine::Event<> onBeginShowing, onEndShowing, onBeginHidding, onEndHidding;

    // Makes the screen object under "GUIRoot" and binds its screen component; none on error.
    virtual engine::SceneObject* InitExc();
    virtual bool Show(const GUIParams& parameter);
    virtual void Hide(const GUIParams& parameter);

    bool Init();
    bool IsShowed() const { return status == GUIStatus::Showed; }
    template <class T>
    T* GetGUI() const {
        return dynamic_cast<T*>(gui.get());
    }

    void OnEnable() override;

private:
    // Makes `screen` the bound screen and subscribes its four transition hooks afresh.
    void Bind(GUIBase& screen);
    engine::Routine Transition(bool showing, GUIParams parameter);
    engine::Routine DestroyAfterHide();
    // The pending destroy of a hidden screen, dropped when the screen shows again first.
    engine::RoutineHandle destroyingGUI;
};

} // namespace RArereruza::GUI
