#pragma once
// A group of value assets filled from a designer sheet: key/value lines (tab-separated) whose keys
// are the assets' variable names. The sheet can be downloaded, and the last one downloaded is kept
// in the stored preferences under its address.

#include "variables/AssetT.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Routine;
}

namespace Mirelo::VariableAsset {

using AssetList = std::vector<std::shared_ptr<Asset>>;

// An asset in a list is written as its own JSON form and is not read from text.
template <>
struct ValueTraits<std::shared_ptr<Asset>> {
    static constexpr bool isClass = false;
    static std::string TypeName() { return "Asset"; }
    static Json ToJson(const std::shared_ptr<Asset>& v);
    static JsonProblem FromJson(const Json&, std::shared_ptr<Asset>&) {
        return "an asset is not read from text";
    }
    static std::string Text(const std::shared_ptr<Asset>& v) { return v ? v->name : "null"; }
    static std::optional<std::shared_ptr<Asset>> FromSheet(std::string_view) { return {}; }
};

class ConfigAsset : public AssetT<AssetList>, public std::enable_shared_from_this<ConfigAsset> {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/Game/Config";
    // Key/value pairs in the order they came, keys unique.
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    using AssetT::AssetT;
    // The sheet's download address, also the stored-preference key of its cached text.
    std::string TSV_configUrl;
    std::function<void()> OnBeginLoad;
    std::function<void()> OnLoadError;
    std::function<void()> OnLoadComplete;
    // Tries left after the first; Download sets it to 5.
    int RetryCount = 0;
    // The longest reply waited for, in milliseconds.
    int64_t downloadTimeoutMs = 30'000;

    // The assets by variable name (empty names skipped, the first asset of a name wins), built
    // on first use and kept.
    const std::map<std::string, std::shared_ptr<Asset>>& DictConfig();
    // Reads key/value lines: keys beginning "//" are skipped, a later key replaces an earlier
    // one; then FromDictionary.
    void FromTSV(std::string_view tsv) override;
    // Every pair whose key names an asset sets that asset from its text; other keys are ignored.
    void FromDictionary(const Pairs& map);
    // Applies the sheet kept from the last download, when there is one.
    void InitCache();
    // Downloads the sheet on the framework's object, retrying five times.
    void Download();
    // Logs every asset's variable name.
    void DebugAllName();

    // An object of variable name to the asset's JSON form.
    std::string ToJson() override;
    // Such an object: each member whose name is one of the assets goes to its FromJson.
    void FromJson(std::string_view json) override;

private:
    std::map<std::string, std::shared_ptr<Asset>> BuildIndex();
    static engine::Routine IUpdateConfig(std::weak_ptr<ConfigAsset> weak, ConfigAsset* self);
    // Starts one try on the framework's object.
    void StartTry();

    std::map<std::string, std::shared_ptr<Asset>> _dictConfig;
    bool _dictBuilt = false;
};

} // namespace Mirelo::VariableAsset
