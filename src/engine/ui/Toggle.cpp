/*
 * Switches toggles on and off and keeps the toggles of a group exclusive. Clicks and both public
 * setters end in Toggle::Set, which stores the value, updates the graphic, has the group switch
 * the others off and then raises the event. The group calls back into Set with `fromGroup`, which
 * bypasses the rule that one toggle must stay on.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& t : toggles_)
        if (t && t->isOn() && t->isActiveAndEnabled()) return t.get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    // Walks a copy, because a callback may register or unregister toggles and invalidate the
    // iteration.
    for (const Ref<Toggle>& t : std::vector<Ref<Toggle>>(toggles_))
        if (t) t->Set(false, sendCallback, true);
}

// Inactive or disabled toggles do not count, so one of them being on does not let the last usable
// toggle switch off.
bool ToggleGroup::AnyOtherOn(const Toggle& toggle) const {
    for (const Ref<Toggle>& t : toggles_)
        if (t && t.get() != &toggle && t->isOn() && t->isActiveAndEnabled()) return true;
    return false;
}

void ToggleGroup::Register(Toggle& toggle) {
    for (const Ref<Toggle>& t : toggles_)
        if (t.get() == &toggle) return;
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Also sweeps out references that have become empty.
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; }),
                   toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    for (const Ref<Toggle>& t : std::vector<Ref<Toggle>>(toggles_)) {
        if (t && t.get() != &toggle && t->isOn()) t->Set(false, sendCallback, true);
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool sendCallback, bool fromGroup) {
    // An unchanged value raises no event and does not reach the group.
    if (on == isOn_) {
        ShowGraphic();
        return;
    }
    ToggleGroup* g = group_.get();
    // The last one on in a group that may not be empty stays on.
    if (!on && !fromGroup && g && !g->allowSwitchOff && !g->AnyOtherOn(*this)) return;
    // Stored before anyone is told, so callbacks read the new value. If B is turned on while A is
    // on, A reports false first, then B reports true.
    isOn_ = on;
    ShowGraphic();
    if (on && g) g->NotifyToggleOn(*this, sendCallback);
    if (sendCallback) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->Unregister(*this);
    group_ = Ref<ToggleGroup>(group);
    if (group) {
        group->Register(*this);
        // A toggle that joins while on wins over those already on, and their callbacks run.
        if (isOn_) group->NotifyToggleOn(*this, true);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::Start() {
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->Unregister(*this);
}

} // namespace engine
