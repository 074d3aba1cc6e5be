#pragma once
// Reading a JSON data asset from assets/config/: every error is a ConfigError that names the file
// and the dotted field ("booster_config.json: configs[2].prices: missing"). An asset's own reader
// derives from this one and adds its records.

#include "level/ConfigError.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

class ConfigReader {
public:
    using Json = nlohmann::json;

    explicit ConfigReader(std::string_view file) : file_(file) {}

    // The asset's text; throws "<path>: cannot be read".
    static std::string ReadAsset(std::string_view relativePath);

    [[noreturn]] void Fail(std::string_view field, std::string_view reason) const;
    // The whole document, which must be a JSON object.
    Json ParseObject(std::string_view text) const;
    // The member `key`, which must be there.
    const Json& Required(const Json& object, const char* key, const std::string& field) const;
    // A required text member.
    std::string String(const Json& object, const char* key, const std::string& field) const;

protected:
    std::string_view file_;
};
