#pragma once
// Opens and closes every screen by its registry id. The handler list is laid out in registry
// order; an id outside the list, or a slot with no handler, is ignored.

#include "framework/gui/GUIHandlerBase.h"
#include "framework/gui/GUISingleton.h"
#include "framework/gui/GUITypes.h"

#include <string_view>
#include <vector>

namespace engine {
class Camera;
class EventSystem;
} // namespace engine

namespace RArereruza::GUI {

class GUIBase;

class GUIManagerBase : public SingletonMono<GUIManagerBase> {
public:
    engine::Ref<engine::Camera> guiCamera;
    EScreenType ScreenType = EScreenType::Portrait;
    std::vector<engine::Ref<GUIHandlerBase>> listHandler;

    bool ShowGUI(int index, const GUIParams& parameter = {});
    void HideGUI(int index, const GUIParams& parameter = {});
    // True only once the show transition has ended.
    bool IsShowed(int index) const;
    // Hides, with no parameters, every screen that is showing or shown (but `exceptIndex`).
    virtual void CloseAll();
    virtual void CloseAll(int exceptIndex);
    bool HasGUIShowed() const;
    bool IsGUI(int index, const GUIBase& gui) const;
    // Whether the named screen is the top-most shown one, for the back key.
    bool IsGUIOnTop(std::string_view guiName) const;

    GUIHandlerBase* Handler(int index) const;
    template <class T>
    T* GetHandler(int index) const {
        return dynamic_cast<T*>(Handler(index));
    }
    // The screen component, or none when the screen was never made.
    template <class T>
    T* GetGUI(int index) const {
        GUIHandlerBase* h = Handler(index);
        return h ? h->GetGUI<T>() : nullptr;
    }
};

} // namespace RArereruza::GUI
