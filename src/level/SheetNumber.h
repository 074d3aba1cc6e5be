#pragma once
// Numbers in designer sheets. XReader reads floats in the device's number format (its decimal and
// group separators), TinyReader in the invariant one with every number style allowed (group
// separators, a sign before or after, parentheses for a negative). Integers are plain decimal
// with an optional sign for both.

#include <cstdint>
#include <optional>
#include <string_view>

struct SheetNumberFormat {
    char decimal = '.';
    char group = ',';

    // The invariant format: "." decimals, "," groups.
    static SheetNumberFormat Invariant() { return {}; }
    // The separators of the process's numeric locale (the invariant ones under "C").
    static SheetNumberFormat Device();
};

namespace SheetNumber {

// A finite float; `anyStyle` also takes a trailing sign and parentheses.
std::optional<float> ParseFloat(std::string_view text, SheetNumberFormat format, bool anyStyle);
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
// Spaces, tabs, carriage returns and line feeds off both ends.
std::string_view Trim(std::string_view text);

} // namespace SheetNumber
