/*
 * Turns a small JSON file into the scene's start values. Reading starts from the struct's defaults
 * and overwrites just the keys present, so `{}` gives the defaults. An unknown key or a refused
 * value throws, so the caller never gets a half-filled result.
 */
#include "app/SceneValues.h"

#include "engine/core/Assets.h"
#include "level/ConfigError.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

SceneValues SceneValues::Load(std::string_view relativePath) {
    const std::optional<std::string> text = engine::Assets::ReadText(relativePath);
    if (!text) throw ConfigError(fmt::format("{}: the file cannot be read", relativePath));
    return FromJson(*text, relativePath);
}

SceneValues SceneValues::FromJson(std::string_view text, std::string_view fileName) {
    // With exceptions switched off, bad syntax comes back as a discarded value, which the next
    // line turns into a ConfigError.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) throw ConfigError(fmt::format("{}: not valid JSON", fileName));
    if (!root.is_object()) throw ConfigError(fmt::format("{}: not a JSON object", fileName));

    SceneValues values;
    for (const auto& [key, value] : root.items()) {
        if (key == "targetTime") {
            if (!value.is_number() || !std::isfinite(value.get<double>()) ||
                value.get<double>() <= 0)
                throw ConfigError(fmt::format(
                    "{}: field \"targetTime\" must be a number of seconds above 0", fileName));
            values.targetTime = value.get<float>();
        } else if (key == "force2Level") {
            // Compared as a long long before narrowing to int, so 3000000000 is refused instead of
            // being cut down. 5.0 is refused too, as it is not a JSON integer.
            if (!value.is_number_integer() || value.get<long long>() < -1 ||
                value.get<long long>() > 1'000'000)
                throw ConfigError(fmt::format(
                    "{}: field \"force2Level\" must be a stage index, or -1 for none", fileName));
            values.force2Level = value.get<int>();
        } else {
            throw ConfigError(fmt::format("{}: unknown field \"{}\"", fileName, key));
        }
    }
    return values;
}
