#pragma once
// The colours level documents and data assets write: "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA".

#include "engine/core/Math.h"

#include <optional>
#include <string_view>

class HtmlColor {
public:
    // None for anything else: no leading "#", another length, a non-hexadecimal digit, a name.
    static std::optional<engine::Color> TryParse(std::string_view text);
};
