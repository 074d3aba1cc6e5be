#pragma once
// The base of every variable asset: a named piece of editor-authored data that scene components
// read, write and follow. Assets are shared (std::shared_ptr) between the components that use them.

#include "variables/AssetEnums.h"
#include "variables/Listeners.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Mirelo::VariableAsset {

class Asset {
public:
    explicit Asset(std::string assetName = {}) : name(std::move(assetName)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    // The asset's own name, as the editor shows it ("level.max.count").
    std::string name;
    std::string suffixName;
    AssetMode mode = AssetMode::Persistent;
    // The asset that owns this one, when there is one.
    std::weak_ptr<Asset> parentAsset;
    // Cached by getAssetVariableName().
    std::string _variableName;
    // Raised after every change, with no value.
    Listeners<> evt;

    // The name with every "." replaced by "_".
    virtual std::string CacheName() const;
    virtual void FromJson(std::string_view json);
    virtual void RuntimeInit() {}
    virtual void FromOtherAsset(Asset& other);
    virtual void FromString(std::string_view value);
    virtual void FromTSV(std::string_view tsv);
    virtual void TriggerChange() { evt.Invoke(); }
    // The engine's JSON form of the asset's value.
    virtual std::string ToJson() { return "{}"; }
    virtual std::string ToString() { return ToJson(); }
    // The id of the editor control that edits the asset; none here.
    virtual std::string EditorAssetId() const { return {}; }
    // The name of the value's type ("Int32", "List<String>").
    virtual std::string getTypeT() const { return {}; }
    virtual void SetValue(std::string_view text);
    // The value as a player-facing text (a text asset's text without quotes).
    virtual std::string ViewCurrentValue() { return ToString(); }
    // The value, boxed.
    virtual std::any getTValue() { return {}; }

    // `_variableName` when set, otherwise StringToVariableName of the name, cached.
    const std::string& getAssetVariableName();
    // On `evt`: adding first removes the same key, so one listener is held once.
    void AddListenner(const void* key, std::function<void()> action) {
        evt.Add(key, std::move(action));
    }
    void AddListenner(const engine::Object& owner, std::function<void()> action) {
        evt.Add(owner, std::move(action));
    }
    void RemoveListenner(const void* key) { evt.Remove(key); }
    void RemoveListenner(const engine::Object& owner) { evt.Remove(owner); }

    // Drops every "." and upper-cases the character after it: level.max.count -> levelMaxCount.
    static std::string StringToVariableName(std::string_view name);

    // Whether the game is running, as opposed to assets being authored: writes outside play set
    // both the authored and the run-time value. True unless a tool says otherwise.
    static bool isPlaying() { return playing_; }
    static void SetPlaying(bool playing) { playing_ = playing; }

private:
    static inline bool playing_ = true;
};

// An asset that owns others and connects them to itself when first used.
class IParentAsset {
public:
    virtual ~IParentAsset() = default;
    virtual void ConnectChildren() = 0;
};

} // namespace Mirelo::VariableAsset
