/*
 * Builds one flat map from dotted key to JSON value out of layered files and command-line
 * overrides, and reads it back with type conversion. Each merge writes into the same map, so the
 * order of merging decides which value wins. Getters go through Find and fall back to the caller's
 * default when a value is absent or cannot be converted. The installed set is shared by pointer
 * under a mutex, while a single Settings object has no lock of its own.
 */
#include "engine/core/Settings.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>

namespace engine {

namespace {

using Json = nlohmann::json;

std::mutex& CurrentMutex() {
    static std::mutex mutex;
    return mutex;
}

// Hold CurrentMutex() while using the returned reference. The slot starts with an empty set and
// Use() replaces null with another, so readers need no null check.
std::shared_ptr<const Settings>& CurrentSlot() {
    static std::shared_ptr<const Settings> current = std::make_shared<const Settings>();
    return current;
}

// A short last chunk sets the stream's fail state but still has a count, so it is appended and the
// next read ends the loop. Only bad() therefore means a real read error.
std::optional<std::string> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    char chunk[16384];
    // Past what the parser takes, the rest changes nothing: it refuses the file as too large.
    while (text.size() <= JsonLimits{}.maxBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, static_cast<size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    return text;
}

void MergeLayer(Settings& settings, const std::string& path) {
    if (const Status merged = settings.MergeFile(path); !merged)
        Debug::LogError("[Settings] {} is skipped: {}", path, merged.problem().what);
}

// A text setting that reads as JSON, bounded like every text from outside.
std::optional<Json> ParseValue(std::string_view text) {
    auto parsed = ParseJson(text);
    if (!parsed) return std::nullopt;
    return std::move(*parsed);
}

} // namespace

Settings Settings::Load(const std::string& shippedFile, const std::string& dataFolderFile,
                        const std::vector<std::string>& overrides) {
    Settings settings;
    MergeLayer(settings, shippedFile);
    MergeLayer(settings, dataFolderFile);
    for (const auto& o : overrides)
        if (!settings.MergeOverride(o))
            Debug::LogError("[Settings] Override '{}' is not key=value", o);
    return settings;
}

std::vector<std::string> Settings::OverridesFromArgs(int argc, const char* const* argv) {
    std::vector<std::string> out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A final "--setting" with nothing after it is ignored. Otherwise ++i consumes the value:
        // "--setting a=1 --setting=b=2" gives "a=1" and "b=2".
        if (arg == "--setting" && i + 1 < argc)
            out.emplace_back(argv[++i]);
        else if (arg.starts_with("--setting="))
            out.emplace_back(arg.substr(10));
    }
    return out;
}

Status Settings::MergeFile(const std::string& path) {
    if (path.empty()) return {};
    std::error_code error;
    // Only a definite "not there" counts as missing. If the check itself fails, the read below is
    // tried and reports the problem.
    if (!std::filesystem::exists(path, error) && !error) return {};
    const auto text = ReadWhole(path);
    if (!text) return Problem{path, "cannot be read"};
    return MergeJson(*text, path);
}

Status Settings::MergeJson(std::string_view text, std::string_view source) {
    auto doc = ParseJson(text, source);
    if (!doc) return doc.problem();
    if (!doc->is_object()) return Problem{std::string(source), "not a JSON object"};
    Flatten("", *doc);
    return {};
}

// {"a": {"b": 1, "c": [2]}} stores "a.b" = 1 and "a.c" = [2]: arrays stay whole and an empty
// object adds nothing. Keys are independent, so a later layer that sets "a" to a number leaves an
// earlier "a.b" in place.
void Settings::Flatten(const std::string& prefix, const Json& value) {
    for (const auto& [key, item] : value.items()) {
        std::string full = prefix.empty() ? key : prefix + "." + key;
        if (item.is_object())
            Flatten(full, item);
        else
            values_[std::move(full)] = item;
    }
}

bool Settings::MergeOverride(std::string_view keyEqualsValue) {
    // The first "=" splits, so the value may contain more: "k=a=b" sets "k" to "a=b".
    const size_t eq = keyEqualsValue.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    const std::string key(keyEqualsValue.substr(0, eq));
    const std::string_view raw = keyEqualsValue.substr(eq + 1);
    std::optional<Json> value = ParseValue(raw);
    // Objects, arrays and null are kept as their raw text, so "k=[1,2]" stores the text "[1,2]",
    // not a list.
    if (!value || value->is_object() || value->is_array() || value->is_null())
        value = std::string(raw);
    values_[key] = std::move(*value);
    return true;
}

void Settings::Set(std::string key, Json value) {
    values_[std::move(key)] = std::move(value);
}

// The pointer leads into the map: a later write to the same key changes what it shows, and it must
// not outlive this object.
const Json* Settings::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool Settings::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
    const Json* v = Find(key);
    if (!v || v->is_null()) return std::string(defaultValue);
    if (v->is_string()) return v->get<std::string>();
    // Other types come back as JSON text: the number 5 as "5", true as "true".
    return v->dump();
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
    const double d = GetDouble(key, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(d);
}

double Settings::GetDouble(std::string_view key, double defaultValue) const {
    const Json* v = Find(key);
    if (!v) return defaultValue;
    if (v->is_number()) return v->get<double>();
    if (v->is_string()) {
        const auto parsed = ParseValue(v->get_ref<const std::string&>());
        if (parsed && parsed->is_number()) return parsed->get<double>();
    }
    return defaultValue;
}

// Any nonzero number is true. Words are matched in lower case only, so "True" gives the default.
bool Settings::GetBool(std::string_view key, bool defaultValue) const {
    const Json* v = Find(key);
    if (!v) return defaultValue;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0;
    if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        if (s == "true" || s == "1" || s == "yes" || s == "on") return true;
        if (s == "false" || s == "0" || s == "no" || s == "off") return false;
    }
    return defaultValue;
}

std::vector<std::string> Settings::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [k, v] : values_)
        keys.push_back(k);
    return keys;
}

void Settings::Use(std::shared_ptr<const Settings> settings) {
    std::lock_guard lock(CurrentMutex());
    CurrentSlot() = settings ? std::move(settings) : std::make_shared<const Settings>();
}

// The caller gets its own share of the pointer, so a set in use stays alive when Use() installs
// another.
std::shared_ptr<const Settings> Settings::Current() {
    std::lock_guard lock(CurrentMutex());
    return CurrentSlot();
}

} // namespace engine
