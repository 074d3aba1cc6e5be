/*
 * Narrows JSON numbers to integers, quotes and splits JSON text, and strips control characters.
 * The functions keep nothing between calls.
 */
#include "sdk/core/JsonUtil.h"

#include "engine/core/JsonOutline.h"

#include <cmath>
#include <limits>

namespace Orvane {

std::optional<int64_t> JsonUtil::ToInt64(const Json& value) {
    if (value.is_number_unsigned()) {
        // Unsigned values are tested first because nlohmann counts them as integers too; 2^63
        // would otherwise wrap to a negative number.
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    if (!value.is_number_float()) return std::nullopt;
    const double d = value.get<double>();
    // 2^63 is exact as a double; every double below it in magnitude converts.
    constexpr double limit = 9223372036854775808.0;
    // -2^63 itself fits, so only the upper bound is exclusive: 3.0 gives 3, 3.5 gives none.
    if (!std::isfinite(d) || d != std::trunc(d) || d >= limit || d < -limit) return std::nullopt;
    return static_cast<int64_t>(d);
}

void JsonUtil::AppendQuotedJson(std::string& out, std::string_view json) {
    out.reserve(out.size() + json.size() + json.size() / 8 + 2);
    out.push_back('"');
    // `start` marks the first character not yet copied, so the text between escapes goes over in
    // whole runs: {"a":1} becomes "{\"a\":1}".
    size_t start = 0;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c != '"' && c != '\\') continue;
        out.append(json.data() + start, i - start);
        out.push_back('\\');
        out.push_back(c);
        start = i + 1;
    }
    out.append(json.data() + start, json.size() - start);
    out.push_back('"');
}

std::vector<std::string_view> JsonUtil::ArrayElements(std::string_view text) {
    return engine::OutlineJsonArray(text).items;
}

std::string JsonUtil::RemoveControlChars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Compared as unsigned, since UTF-8 bytes from 0x80 up are negative in a signed char and
        // would be dropped.
        if (u >= 0x20 && u != 0x7f) out.push_back(c);
    }
    return out;
}

} // namespace Orvane
