/*
 * Links a screen and its handler in both directions: showing or hiding the screen passes the call
 * to the handler, whose transition in turn calls Show and Hide on the screen. The handler's status
 * ends that loop, because a repeated call finds the transition under way and starts no other. The
 * Escape key is polled in Update and raised as an event only while the manager finds this screen
 * on top.
 */
#include "framework/gui/GUIBase.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/gui/GUIHandlerBase.h"
#include "framework/gui/GUIManagerBase.h"

namespace RArereruza::GUI {

namespace {
// The key of the screen's own back-key subscription, apart from any a screen adds itself.
constexpr int kOwnBackKey = 0x4241434b;
} // namespace

bool GUIBase::Show(const GUIParams& parameter) {
    GUIHandlerBase* h = handler.get();
    if (!h) return false;
    selfHide = false;
    onBackKeyAndroid.Add(
        *this, [this] { OnBackKeyAndroid(); }, kOwnBackKey);
    return h->Show(parameter);
}

void GUIBase::Hide(const GUIParams& parameter) {
    GUIHandlerBase* h = handler.get();
    if (!h) return;
    // Set before the handler is called, so that the transition it starts sees the flag and does
    // not call Hide on the screen again.
    selfHide = true;
    onBackKeyAndroid.Remove(*this, kOwnBackKey);
    h->Hide(parameter);
}

void GUIBase::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    GUIHandlerBase* h = handler.get();
    GUIManagerBase* manager = GUIManagerBase::instance();
    if (h && manager && manager->IsGUIOnTop(h->guiName)) onBackKeyAndroid();
}

void GUIBase::CheckScale() {
    if (!isCheckScale) return;
    if (auto* scaler = GetComponentInChildren<engine::CanvasScaler>(true))
        scaler->matchWidthOrHeight =
            engine::CanvasScaler::MatchForScreen(gameObject().engine().screen());
}

void GUIBase::AddActionToAllButton(const std::function<void()>& action) {
    for (engine::Button* button : gameObject().GetComponentsInChildren<engine::Button>(true))
        button->onClick.Add(action);
}

} // namespace RArereruza::GUI
