/*
 * Opens, closes and queries screens through a list of handlers addressed by index. Lookups share
 * one range check that gives null for a bad index or an empty slot, which the callers turn into
 * false or no action. Whether a screen is shown is read from its handler each time, so no second
 * record has to be kept in step.
 */
#include "framework/gui/GUIManagerBase.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "framework/gui/GUIBase.h"

#include <algorithm>

namespace RArereruza::GUI {

GUIHandlerBase* GUIManagerBase::Handler(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= listHandler.size()) return nullptr;
    return listHandler[static_cast<size_t>(index)].get();
}

bool GUIManagerBase::ShowGUI(int index, const GUIParams& parameter) {
    GUIHandlerBase* h = Handler(index);
    return h && h->Show(parameter);
}

void GUIManagerBase::HideGUI(int index, const GUIParams& parameter) {
    if (GUIHandlerBase* h = Handler(index)) h->Hide(parameter);
}

bool GUIManagerBase::IsShowed(int index) const {
    GUIHandlerBase* h = Handler(index);
    return h && h->IsShowed();
}

void GUIManagerBase::CloseAll() {
    // No slot has index -1, so nothing is excepted.
    CloseAll(-1);
}

void GUIManagerBase::CloseAll(int exceptIndex) {
    for (int i = 0; i < static_cast<int>(listHandler.size()); ++i) {
        if (i == exceptIndex) continue;
        GUIHandlerBase* h = Handler(i);
        // Ready is left out on purpose of the test: the handler would accept a hide from Ready and
        // run a hide transition for a screen that was never shown.
        if (h && (h->status == GUIStatus::Showing || h->status == GUIStatus::Showed)) h->Hide({});
    }
}

bool GUIManagerBase::HasGUIShowed() const {
    return std::any_of(listHandler.begin(), listHandler.end(),
                       [](const engine::Ref<GUIHandlerBase>& h) { return h && h->IsShowed(); });
}

bool GUIManagerBase::IsGUI(int index, const GUIBase& gui) const {
    GUIHandlerBase* h = Handler(index);
    return h && h->gui.get() == &gui;
}

bool GUIManagerBase::IsGUIOnTop(std::string_view guiName) const {
    if (guiName.empty()) return false;
    int named = 0;
    int top = 0;
    for (const engine::Ref<GUIHandlerBase>& ref : listHandler) {
        const GUIHandlerBase* h = ref.get();
        if (!h) continue;
        const engine::Canvas* canvas = h->guiCanvas.get();
        if (h->guiName == guiName) named = canvas ? canvas->sortingOrder : 0;
        // Screens that do not process the back key cannot block those below. With shown screens at
        // orders 10 and 20, only the one at 20 is on top; if that one ignores the key, top stays
        // 10 and the lower screen gets it.
        if (h->IsShowed() && canvas && h->processBackKey) top = std::max(top, canvas->sortingOrder);
    }
    if (named != top) return false;
    engine::Debug::Log("--layer gui on top : " + std::to_string(named));
    return true;
}

} // namespace RArereruza::GUI
