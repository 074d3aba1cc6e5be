#pragma once
// Reading JSON that comes from outside (stored files, settings, network answers, request bodies):
// bounded in size and nesting depth before the parser sees it, and every failure of the parser
// (bad syntax, bad UTF-8, a number beyond double) turned into a Problem instead of an exception.

#include "engine/core/Result.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

struct JsonLimits {
    // Deepest nesting of arrays and objects accepted; nothing we store or receive comes near it.
    int maxDepth = 64;
    // Largest text accepted, in bytes.
    size_t maxBytes = size_t{64} << 20;
};

// The nesting depth of `text` (0 for a scalar), scanning brackets outside strings; stops counting
// once past `stopAt` so that hostile input costs no more than the bound.
int JsonDepth(std::string_view text, int stopAt);

// Parses `text` whole. The problem's `where` is `source` (a file name or "answer of <url>").
Result<nlohmann::json> ParseJson(std::string_view text, std::string_view source = {},
                                 JsonLimits limits = {});
Result<nlohmann::ordered_json> ParseOrderedJson(std::string_view text, std::string_view source = {},
                                                JsonLimits limits = {});

// The text of a value for storing or sending; bytes that are not UTF-8 become U+FFFD instead of
// throwing.
std::string DumpJson(const nlohmann::json& value, int indent = -1);
std::string DumpJson(const nlohmann::ordered_json& value, int indent = -1);

} // namespace engine
