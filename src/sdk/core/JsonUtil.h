#pragma once
// The SDK's JSON reading and writing. Objects keep their members in insertion order, and text
// that is not valid UTF-8 is written with replacement characters rather than failing. Reading goes
// through the engine's bounded reader: no text nests deep enough to exhaust the stack.

#include "engine/core/Json.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <type_traits>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

using Json = nlohmann::ordered_json;

class JsonUtil {
public:
    static std::string Dump(const Json& value) {
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    template <class T>
    static std::string ToJson(const T& value) {
        return Dump(Json(value));
    }
    // None when the text is not JSON or does not read as T.
    template <class T>
    static std::optional<T> FromJson(std::string_view text) {
        auto parsed = Parse(text);
        if (!parsed) return std::nullopt;
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            // A float beyond T has no T to convert to (the conversion would be undefined).
            if (parsed->is_number_float()) {
                const double d = parsed->get<double>();
                if (!(d > static_cast<double>(std::numeric_limits<T>::min()) - 1 &&
                      d < static_cast<double>(std::numeric_limits<T>::max()) + 1))
                    return std::nullopt;
            }
        }
        try {
            return parsed->get<T>();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    static std::optional<Json> Parse(std::string_view text) {
        auto parsed = engine::ParseOrderedJson(text);
        if (!parsed) return std::nullopt;
        return std::move(*parsed);
    }
    // The value as a 64-bit integer when it is an integer, or a number without a fraction, that
    // fits; none otherwise (a float beyond the range has no integer to convert to).
    static std::optional<int64_t> ToInt64(const Json& value);
    // `json` as a JSON string literal, for JSON text that Dump() wrote (valid UTF-8, control
    // characters already escaped), so only quotes and backslashes need escaping. Much faster
    // than a general escape for the nested texts of envelopes and batches.
    static void AppendQuotedJson(std::string& out, std::string_view json);
    // The texts of the elements of a JSON array, unparsed, in order: a long stored list can then
    // be read from its end. Stops at the first place that is not an array's syntax; none when the
    // text is not an array.
    static std::vector<std::string_view> ArrayElements(std::string_view text);
    // The text without control characters (below U+0020, and DEL).
    static std::string RemoveControlChars(std::string_view text);
};

} // namespace Orvane
