#pragma once
// An asset holding one value of type T: the authored value, the run-time value, change callbacks
// and the value's JSON and text forms.

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "level/SheetNumber.h"
#include "variables/Asset.h"
#include "variables/ValueTraits.h"
#include "variables/VariableAssetHelper.h"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <string>

namespace Mirelo::VariableAsset {

template <class T>
class AssetT : public Asset {
public:
    using ValueType = T;
    using Callback = std::function<void(const T&)>;
    using Asset::Asset;

    // A write of the value already held changes nothing and notifies no one.
    bool ShouldCheckChange = true;
    // The authored value.
    T _value{};
    // The run-time value of a Runtime asset.
    T _current{};
    bool _inited = false;
    Listeners<const T&> _onChange;

    // Runs on the first read or write of the value.
    virtual void Init() {
        if (_inited) {
            engine::Debug::LogWarning(name + " ---> Inited before");
            return;
        }
        _inited = true;
        if (mode == AssetMode::Runtime) _current = T{};
        if (auto parent = parentAsset.lock())
            if (auto* owner = dynamic_cast<IParentAsset*>(parent.get())) owner->ConnectChildren();
    }

    virtual const T& Value() {
        if (!_inited) Init();
        return mode == AssetMode::Runtime ? _current : _value;
    }

    virtual void Value(const T& v) {
        if (!_inited) Init();
        if (!isPlaying()) {
            _value = v;
            _current = v;
            TriggerChange();
            return;
        }
        T* target = nullptr;
        if (mode == AssetMode::Persistent)
            target = &_value;
        else if (mode == AssetMode::Runtime)
            target = &_current;
        if (!target) {
            engine::Debug::LogWarning("Something wrong - unsupported mode: " + EnumName(mode));
            return;
        }
        if (ShouldCheckChange && SameValue(v, *target)) return;
        *target = v;
        TriggerChange();
    }

    virtual std::string GetString(const T& v) const { return ValueTraits<T>::Text(v); }

    // On `_onChange`: adding first removes the same key, so a callback is held once; an empty
    // callback is ignored.
    void AddListener(const void* key, Callback callback) {
        _onChange.Add(key, std::move(callback));
    }
    void AddListener(const engine::Object& owner, Callback callback, const void* key = nullptr) {
        _onChange.Add(owner, std::move(callback), key);
    }
    void RemoveListener(const void* key) { _onChange.Remove(key); }
    void RemoveListener(const engine::Object& owner, const void* key = nullptr) {
        _onChange.Remove(owner, key);
    }

    // Calls the change callbacks with the value, then raises `evt`.
    void TriggerChange() override {
        const T now = Value();
        _onChange.Invoke(now);
        evt.Invoke();
    }
    void NotifyChange() { TriggerChange(); }

    void FromJson(std::string_view json) override {
        if (json.empty()) {
            engine::Debug::LogWarning("Invalid json - should not be null or empty!");
            return;
        }
        auto parsed = engine::ParseJson(json);
        if (!parsed) return JsonError(parsed.problem().Text(), json);
        T read = Value();
        if (auto problem = ReadJson(*parsed, read)) return JsonError(*problem, json);
        Value(read);
    }

    std::string ToJson() override {
        if (!_inited) Init();
        const T& now = isPlaying() && mode == AssetMode::Runtime ? _current : Value();
        return engine::DumpJson(WriteJson(now));
    }

    void FromString(std::string_view text) override {
        if (text.empty()) {
            engine::Debug::LogWarning(name + ": Invalid value - should not be null or empty!");
            return;
        }
        const std::string_view trimmed = SheetNumber::Trim(text);
        try {
            std::optional<T> parsed = ParseText(trimmed);
            if (!parsed) {
                engine::Debug::LogWarning(
                    name + fmt::format(": Parse fail, value [{0}] name [{1}] value length [{2}]: ",
                                       BoundedQuote(trimmed), name, trimmed.size()));
                return;
            }
            Value(*parsed);
        } catch (const std::exception& e) {
            engine::Debug::LogWarning(name + ": Parse value error: " + e.what() + "\n\n" +
                                      BoundedQuote(text));
        }
    }

    void SetValue(std::string_view text) override {
        if (auto parsed = VariableAssetHelper::GetValue<T>(text)) Value(*parsed);
    }

    // Takes the other asset's JSON form as this value.
    void FromOtherAsset(Asset& other) override { FromJson(other.ToJson()); }

    std::string getTypeT() const override { return ValueTraits<T>::TypeName(); }
    std::string ViewCurrentValue() override { return GetString(Value()); }
    std::any getTValue() override { return Value(); }

protected:
    // The storage reads go to, for in-place edits of a list.
    T& Stored() {
        if (!_inited) Init();
        return mode == AssetMode::Runtime ? _current : _value;
    }
    virtual JsonProblem ReadJson(const Json& json, T& out) {
        return ValueTraits<T>::FromJson(json, out);
    }
    virtual Json WriteJson(const T& v) { return ValueTraits<T>::ToJson(v); }
    // A cell's text as the sheet reader converts it.
    virtual std::optional<T> ParseText(std::string_view text) {
        return ValueTraits<T>::FromSheet(text);
    }
    void JsonError(std::string_view message, std::string_view json) {
        engine::Debug::LogWarning("parse json error: " + std::string(message) + "\n\n" +
                                  BoundedQuote(json));
    }
};

// The value of an asset that may be missing: the default of T when it is.
template <class TAsset>
typename TAsset::ValueType ValueOf(const std::shared_ptr<TAsset>& asset) {
    if (!asset) return typename TAsset::ValueType{};
    return asset->Value();
}

} // namespace Mirelo::VariableAsset
