#pragma once
// Reading a JSON data asset from assets/config/: every problem names the file and the dotted
// field ("booster_config.json: configs[2].prices: missing"). An asset's own reader derives from
// this one and adds its records; its loader runs it through Run, so that what the caller gets is
// the asset or the one problem that stopped it.

#include "engine/core/Result.h"
#include "level/ConfigError.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <string>
#include <string_view>

class ConfigReader {
public:
    using Json = nlohmann::json;

    explicit ConfigReader(std::string_view file) : file_(file) {}

    // The asset's text, or the problem "<path>: cannot be read".
    static engine::Result<std::string> ReadAsset(std::string_view relativePath);

    // What `read` gives, or the problem it stopped at; any other exception is named after the
    // file, so that nothing escapes a loader.
    template <class T, class Read>
    engine::Result<T> Run(Read&& read) const {
        try {
            return read();
        } catch (const ConfigError& e) {
            return e.problem();
        } catch (const std::exception& e) {
            return engine::Problem{std::string(file_), e.what()};
        }
    }

    // Stops the reader: "<file>: <field>: <reason>".
    [[noreturn]] void Fail(std::string_view field, std::string_view reason) const;
    // The whole document, which must be a JSON object within engine::ParseJson's bounds.
    Json ParseObject(std::string_view text) const;
    // The member `key`, which must be there.
    const Json& Required(const Json& object, const char* key, const std::string& field) const;
    // A required text member.
    std::string String(const Json& object, const char* key, const std::string& field) const;

protected:
    std::string_view file_;
};
