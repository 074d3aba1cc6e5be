#pragma once
// Signals as assets: an EventAsset that scene components raise and listen to, and the listener
// component that hears it while enabled.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "variables/Asset.h"

#include <functional>
#include <memory>
#include <vector>

namespace Mirelo::VariableAsset {

class EventAssetListener;

class EventAsset : public Asset {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/Event";
    using Asset::Asset;

    // Calls OnEventRaise on every registered listener, then raises `evt`.
    void Raise();
    // A listener is held once; one that is not registered is ignored.
    void AddListener(EventAssetListener& listener);
    void RemoveListener(EventAssetListener& listener);
    size_t listenerCount() const;
    // On `evt`, held once by key.
    void Add(const void* key, std::function<void()> action) { evt.Add(key, std::move(action)); }
    void Add(const engine::Object& owner, std::function<void()> action) {
        evt.Add(owner, std::move(action));
    }
    void Remove(const void* key) { evt.Remove(key); }

private:
    std::vector<engine::Ref<EventAssetListener>> listeners;
};

// Registers itself with its event asset while enabled and runs `listenerEvent` when it is raised.
class EventAssetListener : public engine::Component {
public:
    std::shared_ptr<EventAsset> eventAsset;
    // What the editor wired to the event.
    engine::Event<> listenerEvent;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnEventRaise();

private:
    // The asset this listener registered with, so that it leaves the same one.
    std::shared_ptr<EventAsset> registered_;
};

} // namespace Mirelo::VariableAsset
