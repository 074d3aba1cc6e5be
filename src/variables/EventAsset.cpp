/*
 * Passes a raise from an event asset to its listener components, then on to the callbacks held in
 * `evt`. A component joins the asset's list in OnEnable and leaves it in OnDisable. In between,
 * Raise calls OnEventRaise on it, and that runs the component's own `listenerEvent`.
 */
#include "variables/EventAsset.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Mirelo::VariableAsset {

void EventAsset::Raise() {
    // Listeners may leave (or others join) while the event is being raised.
    const std::vector<engine::Ref<EventAssetListener>> now = listeners;
    // A listener removed by an earlier one still hears this raise while it exists; one added now
    // waits for the next.
    for (const auto& listener : now)
        if (EventAssetListener* live = listener.get()) live->OnEventRaise();
    evt.Invoke();
}

void EventAsset::AddListener(EventAssetListener& listener) {
    for (const auto& held : listeners)
        if (held.get() == &listener) return;
    listeners.emplace_back(&listener);
}

void EventAsset::RemoveListener(EventAssetListener& listener) {
    // Entries whose object is gone are cleared out on the same pass.
    std::erase_if(listeners, [&listener](const engine::Ref<EventAssetListener>& held) {
        return !held.get() || held.get() == &listener;
    });
}

size_t EventAsset::listenerCount() const {
    return static_cast<size_t>(std::count_if(listeners.begin(), listeners.end(),
                                             [](const auto& held) { return held.get(); }));
}

void EventAssetListener::OnEnable() {
    if (!eventAsset) {
        engine::Debug::LogWarning("eventAsset should not be null !");
        return;
    }
    eventAsset->AddListener(*this);
    registered_ = eventAsset;
}

void EventAssetListener::OnDisable() {
    if (registered_) registered_->RemoveListener(*this);
    // Makes the call from OnDestroy after OnDisable do nothing.
    registered_.reset();
}

void EventAssetListener::OnDestroy() {
    OnDisable();
}

void EventAssetListener::OnEventRaise() {
    if (listenerEvent.count() == 0) {
        engine::Debug::LogWarning("No listener event for " +
                                  (eventAsset ? eventAsset->name : std::string("null")));
        return;
    }
    listenerEvent.Invoke();
}

} // namespace Mirelo::VariableAsset
