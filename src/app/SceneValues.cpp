/*
 * Turns a JSON text into a SceneValues or a Problem naming the file. Load reads the asset and
 * hands its text to FromJson, which starts from the struct's defaults and overwrites the fields it
 * finds, so "{}" is valid and gives the defaults. The first bad field ends the read.
 */
#include "app/SceneValues.h"

#include "engine/core/Assets.h"
#include "engine/core/Json.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <string>

engine::Result<SceneValues> SceneValues::Load(std::string_view relativePath) {
    const std::optional<std::string> text = engine::Assets::ReadText(relativePath);
    if (!text) return engine::Problem{std::string(relativePath), "the file cannot be read"};
    return FromJson(*text, relativePath);
}

engine::Result<SceneValues> SceneValues::FromJson(std::string_view text,
                                                  std::string_view fileName) {
    const std::string file(fileName);
    auto root = engine::ParseJson(text);
    if (!root) return engine::Problem{file, "not valid JSON"};
    if (!root->is_object()) return engine::Problem{file, "not a JSON object"};

    SceneValues values;
    for (const auto& [key, value] : root->items()) {
        if (key == "targetTime") {
            // Compared as a double before narrowing: a value above FLT_MAX has no finite float.
            if (!value.is_number() || !(value.get<double>() > 0) ||
                !(value.get<double>() <= FLT_MAX))
                return engine::Problem{file,
                                       "field \"targetTime\" must be a number of seconds above 0"};
            values.targetTime = value.get<float>();
        } else if (key == "force2Level") {
            // 2.0 is refused too, as it is not stored as an integer. The range is checked before
            // get<int>, which could not hold a huge number.
            if (!value.is_number_integer() || value.get<double>() < -1 ||
                value.get<double>() > 1'000'000)
                return engine::Problem{
                    file, "field \"force2Level\" must be a stage index, or -1 for none"};
            values.force2Level = value.get<int>();
        } else {
            // An unknown key is an error, so a misspelt field cannot silently leave its default in
            // place.
            return engine::Problem{file, fmt::format("unknown field \"{}\"", key)};
        }
    }
    return values;
}
