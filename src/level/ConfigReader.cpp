/*
 * Supplies the checks that asset readers build on: fetching the text, parsing it and taking
 * members out of it. Apart from ReadAsset, which returns its problem, these methods throw through
 * Fail and so belong inside Run.
 */
#include "level/ConfigReader.h"

#include "engine/core/Assets.h"
#include "engine/core/Json.h"

#include <fmt/format.h>

// Static, with no reader to throw from, so a loader can hand this problem straight back before it
// creates one.
engine::Result<std::string> ConfigReader::ReadAsset(std::string_view relativePath) {
    auto text = engine::Assets::ReadText(relativePath);
    if (!text) return engine::Problem{std::string(relativePath), "cannot be read"};
    return std::move(*text);
}

void ConfigReader::Fail(std::string_view field, std::string_view reason) const {
    throw ConfigError(engine::Problem{fmt::format("{}: {}", file_, field), std::string(reason)});
}

ConfigReader::Json ConfigReader::ParseObject(std::string_view text) const {
    auto root = engine::ParseJson(text);
    if (!root) Fail("(document)", fmt::format("not valid JSON ({})", root.problem().what));
    if (!root->is_object()) Fail("(document)", "expected an object");
    return std::move(*root);
}

// The reference points into `object`, which must outlive it.
const ConfigReader::Json& ConfigReader::Required(const Json& object, const char* key,
                                                 const std::string& field) const {
    const auto it = object.find(key);
    if (it == object.end()) Fail(field, "missing");
    return *it;
}

std::string ConfigReader::String(const Json& object, const char* key,
                                 const std::string& field) const {
    const Json& value = Required(object, key, field);
    if (!value.is_string()) Fail(field, "expected a text");
    return value.get<std::string>();
}
