#pragma once
// An on/off switch: a click flips it (within a group, turning one on turns the others off) and
// its graphic shows only while it is on.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace engine {

class Toggle;

// Keeps at most one of its toggles on; with allowSwitchOff false, a toggle that is on stays on
// when clicked.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);

    // Used by Toggle.
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle, bool sendCallback);
    bool AnyOtherOn(const Toggle& toggle) const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    // Raised with the new value whenever it changes.
    Event<bool> onValueChanged;
    // Shown while on.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    // `fromGroup`: the group turns it off for another one.
    void Set(bool on, bool sendCallback, bool fromGroup = false);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

} // namespace engine
