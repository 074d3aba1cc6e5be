/*
 * Converts money amounts between doubles, JSON, text and whole ten-thousandths. JSON numbers and
 * numeric text both enter through FromDouble, which does the rounding and clamping, and ToFixed2
 * works on the integer units alone, so printing adds no binary error.
 */
#include "sdk/core/Decimal.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Orvane {

Decimal Decimal::FromDouble(double value) {
    // Handled first because casting not-a-number to an integer is undefined.
    if (std::isnan(value)) return {};
    // Scaling by 10^4 first keeps amounts such as 2.675 (held as 2.67499999...) at 26750.
    const double scaled = std::round(value * static_cast<double>(UnitsPerOne));
    // Just under the int64 maximum of about 9.22e18, so the cast cannot overflow; infinities are
    // clamped here too.
    constexpr double limit = 9.0e18;
    if (scaled >= limit) return FromUnits(static_cast<int64_t>(limit));
    if (scaled <= -limit) return FromUnits(-static_cast<int64_t>(limit));
    return FromUnits(static_cast<int64_t>(scaled));
}

std::string Decimal::ToFixed2() const {
    constexpr int64_t step = UnitsPerOne / 100;
    const bool negative = units_ < 0;
    // Negating the smallest int64 would overflow, so one is added before the negation and again
    // after it.
    const uint64_t magnitude =
        negative ? static_cast<uint64_t>(-(units_ + 1)) + 1 : static_cast<uint64_t>(units_);
    // Half a step rounds halves up in magnitude: 26750 units give 26800 / 100 = 268 cents.
    const uint64_t cents = (magnitude + step / 2) / step;
    const uint64_t whole = cents / 100;
    const uint64_t fraction = cents % 100;
    // An amount that rounds to zero loses its sign: -40 units print as "0.00".
    std::string out = negative && cents != 0 ? "-" : "";
    out += std::to_string(whole);
    out += '.';
    if (fraction < 10) out += '0';
    out += std::to_string(fraction);
    return out;
}

void to_json(Json& j, const Decimal& d) {
    j = d.ToDouble();
}

void from_json(const Json& j, Decimal& d) {
    if (j.is_number()) {
        d = Decimal::FromDouble(j.get<double>());
        return;
    }
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        double value = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc() && ptr == text.data() + text.size() && !text.empty()) {
            d = Decimal::FromDouble(value);
            return;
        }
    }
    throw std::invalid_argument("not a decimal amount: " + j.dump());
}

} // namespace Orvane
