/*
 * Checks JSON text for size and then nesting before nlohmann parses it, and turns values back into
 * text. Both public parsers go through one template, so the plain and the order-keeping type share
 * limits and error handling. The depth scan uses no recursion and leaves syntax errors to the
 * parser.
 */
#include "engine/core/Json.h"

#include <fmt/format.h>

namespace engine {

int JsonDepth(std::string_view text, int stopAt) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string and expose
            // its brackets to the count.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    // With stopAt 64, the 65th open level returns 65 at once, enough for the
                    // caller's greater-than test.
                    if (deepest > stopAt) return deepest;
                }
                break;
            case ']':
            case '}':
                // Stray closers must not push the depth below zero and hide later nesting: "]][["
                // still gives 2.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

namespace {

template <class J>
Result<J> Parse(std::string_view text, std::string_view source, JsonLimits limits) {
    const std::string where(source);
    if (text.size() > limits.maxBytes)
        return Problem{where, fmt::format("{} bytes, more than the {} accepted", text.size(),
                                          limits.maxBytes)};
    if (JsonDepth(text, limits.maxDepth) > limits.maxDepth)
        return Problem{where, fmt::format("nested deeper than {} levels", limits.maxDepth)};
    try {
        return J::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        return Problem{where, e.what()};
    }
}

template <class J>
std::string Dump(const J& value, int indent) {
    // A negative indent gives one compact line; false keeps non-ASCII characters unescaped.
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

Result<nlohmann::json> ParseJson(std::string_view text, std::string_view source,
                                 JsonLimits limits) {
    return Parse<nlohmann::json>(text, source, limits);
}

Result<nlohmann::ordered_json> ParseOrderedJson(std::string_view text, std::string_view source,
                                                JsonLimits limits) {
    return Parse<nlohmann::ordered_json>(text, source, limits);
}

std::string DumpJson(const nlohmann::json& value, int indent) {
    return Dump(value, indent);
}

std::string DumpJson(const nlohmann::ordered_json& value, int indent) {
    return Dump(value, indent);
}

} // namespace engine
