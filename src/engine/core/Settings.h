#pragma once
// The game's settings: assets/config/settings.json, then <data folder>/settings.json, then
// command-line overrides ("--setting key=value"), each layer replacing the keys it names.
// Nested objects read as dotted keys: {"sdk": {"eventLogHost": "x"}} is "sdk.eventLogHost".

#include "engine/core/Result.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Settings {
public:
    Settings() = default;

    // Reads the shipped file, then the data folder's file (either may be missing), then the
    // overrides, each "key=value". A file that cannot be read, is no JSON object or is nested
    // deeper than engine::ParseJson takes is named in one error and skipped; the other layers
    // still apply.
    static Settings Load(const std::string& shippedFile, const std::string& dataFolderFile,
                         const std::vector<std::string>& overrides = {});
    // The "--setting key=value" arguments of a command line, in order.
    static std::vector<std::string> OverridesFromArgs(int argc, const char* const* argv);

    // Merges one JSON object; the problem (and nothing merged) when the text is not one, named
    // after `source`.
    Status MergeJson(std::string_view text, std::string_view source = {});
    // Merges the file at `path`; a missing file (or an empty path) merges nothing and is no
    // problem.
    Status MergeFile(const std::string& path);
    // "key=value"; false when there is no "=" or the key is empty. A value that reads as JSON
    // (a number, true, false, a quoted text) is taken as that, anything else as text.
    bool MergeOverride(std::string_view keyEqualsValue);
    void Set(std::string key, nlohmann::json value);

    bool Has(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    double GetDouble(std::string_view key, double defaultValue = 0) const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;
    std::vector<std::string> Keys() const;

    // The settings the game reads through Current(); an empty set until one is installed.
    static void Use(std::shared_ptr<const Settings> settings);
    static std::shared_ptr<const Settings> Current();

private:
    const nlohmann::json* Find(std::string_view key) const;
    void Flatten(const std::string& prefix, const nlohmann::json& value);

    std::map<std::string, nlohmann::json, std::less<>> values_;
};

} // namespace engine
