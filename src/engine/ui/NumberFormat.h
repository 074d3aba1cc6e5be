#pragma once
// Numbers and times as the game's labels show them: "N0"-style thousands separators and mm:ss
// timers. Fixed to the English separators ("," for thousands, "." for decimals).

#include <cstdint>
#include <string>

namespace engine::NumberFormat {

// 1234567 -> "1,234,567"; -1234 -> "-1,234".
std::string N0(int64_t value);
// Rounded to a whole number, halves away from zero: 2.5 -> "3", -2.5 -> "-3", 1234.4 -> "1,234".
// A value that rounds to zero shows "0" (never "-0"); NaN shows "NaN", infinities "∞" / "-∞".
std::string N0(double value);
// Thousands separators and `decimals` digits after the point, halves away from zero:
// N(1234.565, 2) -> "1,234.57" (as far as the double holds the value exactly).
std::string N(double value, int decimals);

// Whole minutes and whole seconds, the seconds truncated, each at least two digits:
// 65.7 -> "01:05". With `wrapHours` the minutes drop whole hours (3661 -> "01:01"), else they
// keep counting (3661 -> "61:01"). Negative times and NaN show "00:00".
std::string MinutesSeconds(double seconds, bool wrapHours = false);

} // namespace engine::NumberFormat
