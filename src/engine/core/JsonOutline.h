#pragma once
// The top-level outline of a JSON object or array, found without parsing the values: where each
// member or element begins and ends. Readers of stored files use it to read entry by entry, so
// that one bad value (a number beyond double, bytes that are not UTF-8) or a cut-off end costs
// only the entries it touches.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// One member of an object: the quoted name and the value, without the spaces around either.
struct JsonMemberSpan {
    std::string_view key;
    std::string_view value;
};

template <class Span>
struct JsonOutline {
    // In text order, up to the first place where the text stops being the outline.
    std::vector<Span> items;
    // The text is exactly one object (or array) of these items, closed and with nothing after it.
    bool whole = false;
};

// The end of the one value starting at `at` (past the bracket that closes it, its closing quote or
// the last character of a bare word); none when the text ends first.
std::optional<size_t> JsonValueEnd(std::string_view text, size_t at);

// The members of the object `text`; no items and not whole when it does not open as an object.
JsonOutline<JsonMemberSpan> OutlineJsonObject(std::string_view text);
// The elements of the array `text`; no items and not whole when it does not open as an array.
JsonOutline<std::string_view> OutlineJsonArray(std::string_view text);

} // namespace engine
