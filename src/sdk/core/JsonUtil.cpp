/*
 * Quotes JSON text for nesting inside another JSON string and strips control characters, each in a
 * single pass over the bytes.
 */
#include "sdk/core/JsonUtil.h"

namespace Orvane {

void JsonUtil::AppendQuotedJson(std::string& out, std::string_view json) {
    out.reserve(out.size() + json.size() + json.size() / 8 + 2);
    out.push_back('"');
    size_t start = 0;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c != '"' && c != '\\') continue;
        // Copies the run since the last escape in one append, so a"b is written as "a\"b".
        out.append(json.data() + start, i - start);
        out.push_back('\\');
        out.push_back(c);
        start = i + 1;
    }
    out.append(json.data() + start, json.size() - start);
    out.push_back('"');
}

std::string JsonUtil::RemoveControlChars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and be dropped without
        // this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f) out.push_back(c);
    }
    return out;
}

} // namespace Orvane
