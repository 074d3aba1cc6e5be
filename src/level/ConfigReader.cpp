/*
 * Reads an asset's text, parses it and fetches its members, turning an unreadable file, bad
 * syntax, an absent key or a wrong type into a ConfigError that starts with the file's name.
 */
#include "level/ConfigReader.h"

#include "engine/core/Assets.h"

#include <fmt/format.h>

std::string ConfigReader::ReadAsset(std::string_view relativePath) {
    auto text = engine::Assets::ReadText(relativePath);
    if (!text) throw ConfigError(fmt::format("{}: cannot be read", relativePath));
    return std::move(*text);
}

void ConfigReader::Fail(std::string_view field, std::string_view reason) const {
    throw ConfigError(fmt::format("{}: {}: {}", file_, field, reason));
}

ConfigReader::Json ConfigReader::ParseObject(std::string_view text) const {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // A syntax error belongs to no field, so "(document)" stands in the field's place.
        Fail("(document)", fmt::format("not valid JSON ({})", e.what()));
    }
    if (!root.is_object()) Fail("(document)", "expected an object");
    return root;
}

// `key` is what is looked up and `field` is only for the message: "id" against "pieces[2].id". The
// reference is valid as long as `object` is.
const ConfigReader::Json& ConfigReader::Required(const Json& object, const char* key,
                                                 const std::string& field) const {
    if (!object.contains(key)) Fail(field, "missing");
    return object.at(key);
}

std::string ConfigReader::String(const Json& object, const char* key,
                                 const std::string& field) const {
    const Json& value = Required(object, key, field);
    if (!value.is_string()) Fail(field, "expected a text");
    return value.get<std::string>();
}
