#include "sdk/core/JsonUtil.h"

#include <cmath>
#include <limits>

namespace Orvane {

std::optional<int64_t> JsonUtil::ToInt64(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    if (!value.is_number_float()) return std::nullopt;
    const double d = value.get<double>();
    // 2^63 is exact as a double; every double below it in magnitude converts.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(d) || d != std::trunc(d) || d >= limit || d < -limit) return std::nullopt;
    return static_cast<int64_t>(d);
}

void JsonUtil::AppendQuotedJson(std::string& out, std::string_view json) {
    out.reserve(out.size() + json.size() + json.size() / 8 + 2);
    out.push_back('"');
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
    std::vector<std::string_view> out;
    const auto space = [&](size_t i) {
        while (i < text.size() &&
               (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
            ++i;
        return i;
    };
    size_t i = space(0);
    if (i >= text.size() || text[i] != '[') return out;
    i = space(i + 1);
    if (i < text.size() && text[i] == ']') return out;
    while (i < text.size()) {
        const size_t start = i;
        size_t depth = 0;
        bool inString = false;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (inString) {
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if (c == ']' || c == '}') {
                if (depth == 0) break;
                --depth;
            } else if (c == ',' && depth == 0) {
                break;
            }
        }
        if (i >= text.size()) return out; // cut off: the last element is not whole
        size_t end = i;
        while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t' ||
                               text[end - 1] == '\n' || text[end - 1] == '\r'))
            --end;
        out.push_back(text.substr(start, end - start));
        if (text[i] == ']') return out;
        i = space(i + 1);
    }
    return out;
}

std::string JsonUtil::RemoveControlChars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f) out.push_back(c);
    }
    return out;
}

} // namespace Orvane
