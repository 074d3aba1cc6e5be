#pragma once
// Light events as assets: VEvent with one-shot listeners, VEventT carrying a value, and
// VEnumEventT that also calls the callback registered for its current enumeration value.

#include "variables/Asset.h"

#include <functional>
#include <map>
#include <vector>

namespace Mirelo::VariableAsset {

class VEvent : public Asset {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/UIV2/VEvent";
    using Asset::Asset;
    // Keys of listeners that go after the next trigger.
    std::vector<const void*> listRemove;

    // Held once by key; with `once` the listener is dropped after the next trigger.
    void AddListener(const void* key, std::function<void()> action, bool once = false) {
        evt.Add(key, std::move(action));
        if (once) listRemove.push_back(key);
    }
    void AddListener(const engine::Object& owner, std::function<void()> action, bool once = false) {
        evt.Add(owner, std::move(action));
        if (once) listRemove.push_back(&owner);
    }
    void RemoveListener(const void* key) { evt.Remove(key); }

    // Raises `evt`, then drops the one-shot listeners (last noted first).
    virtual void Trigger() {
        evt.Invoke();
        while (!listRemove.empty()) {
            const void* key = listRemove.back();
            listRemove.pop_back();
            evt.Remove(key);
        }
    }
};

template <class T>
class VEventT : public VEvent {
public:
    using VEvent::VEvent;
    T data{};

    void SetData(T value, bool triggerEvent) {
        data = std::move(value);
        if (triggerEvent) Trigger();
    }
};

template <class T>
requires std::is_enum_v<T>
class VEnumEventT : public VEventT<T> {
public:
    using VEventT<T>::VEventT;
    // The callbacks of each enumeration value, each held once by key.
    std::map<T, Listeners<>> handlers;

    void AddListener(T value, const void* key, std::function<void()> action) {
        handlers[value].Add(key, std::move(action));
    }
    // Two to five (value, action) pairs under one key.
    template <class... Rest>
    requires(sizeof...(Rest) % 2 == 0 && sizeof...(Rest) >= 2 &&
             sizeof...(Rest) <= 8) void AddListener(const void* key, T value,
                                                    std::function<void()> action, Rest&&... rest) {
        AddListener(value, key, std::move(action));
        AddPairs(key, std::forward<Rest>(rest)...);
    }
    void RemoveListener(T value, const void* key) {
        if (auto found = handlers.find(value); found != handlers.end()) found->second.Remove(key);
    }
    template <class... Values>
    requires(sizeof...(Values) >= 1 &&
             sizeof...(Values) <= 4) void RemoveListener(const void* key, T value,
                                                         Values... values) {
        RemoveListener(value, key);
        (RemoveListener(values, key), ...);
    }
    using VEvent::AddListener;
    using VEvent::RemoveListener;

    // Triggers as a VEvent, then calls the callbacks of the current value.
    void Trigger() override {
        VEvent::Trigger();
        if (auto found = handlers.find(this->data); found != handlers.end()) found->second.Invoke();
    }

private:
    void AddPairs(const void*) {}
    template <class... Rest>
    void AddPairs(const void* key, T value, std::function<void()> action, Rest&&... rest) {
        AddListener(value, key, std::move(action));
        AddPairs(key, std::forward<Rest>(rest)...);
    }
};

} // namespace Mirelo::VariableAsset
