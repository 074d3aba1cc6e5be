#pragma once
// Reading a stored JSON object whose members are independent entries, so that one bad value (a
// number beyond double, bytes that are not UTF-8 in a text) costs only its own member and not the
// whole file.

#include "engine/core/Json.h"

#include <string_view>
#include <vector>

namespace engine {

template <class J>
struct JsonMembers {
    // Every member whose value could be read.
    J object;
    // One per member whose value could not be: `where` is its key.
    std::vector<Problem> dropped;
};

// Parses `text`, which must be one JSON object. When the whole text does not parse, each member's
// value is parsed on its own; the text is still taken when putting null in place of the values
// that fail makes it a sound object. Any other failure is the problem, named after `source`.
template <class J>
Result<JsonMembers<J>> ParseJsonMembers(std::string_view text, std::string_view source = {},
                                        JsonLimits limits = {});

extern template Result<JsonMembers<nlohmann::json>>
    ParseJsonMembers<nlohmann::json>(std::string_view, std::string_view, JsonLimits);
extern template Result<JsonMembers<nlohmann::ordered_json>>
    ParseJsonMembers<nlohmann::ordered_json>(std::string_view, std::string_view, JsonLimits);

} // namespace engine
