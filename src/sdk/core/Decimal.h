#pragma once
// A money amount held exactly as whole ten-thousandths, so that totals add up without the drift
// of binary fractions (0.1 + 0.2 is 0.3). Written to JSON as a number.
//
//   Decimal total = Decimal::FromDouble(0.1) + Decimal::FromDouble(0.2); // 0.3
//   total.ToFixed2();                                                     // "0.30"

#include "sdk/core/JsonUtil.h"

#include <cstdint>
#include <string>

namespace Orvane {

class Decimal {
public:
    static constexpr int64_t UnitsPerOne = 10000;

    constexpr Decimal() = default;
    // The nearest ten-thousandth, halves away from zero; not-a-number gives 0 and values beyond
    // the range are clamped.
    static Decimal FromDouble(double value);
    static constexpr Decimal FromUnits(int64_t units) {
        Decimal d;
        d.units_ = units;
        return d;
    }

    constexpr int64_t Units() const { return units_; }
    double ToDouble() const { return static_cast<double>(units_) / UnitsPerOne; }
    // Two decimals with "." as separator, halves away from zero: 2.675 gives "2.68".
    std::string ToFixed2() const;

    constexpr Decimal operator+(Decimal o) const { return FromUnits(units_ + o.units_); }
    constexpr Decimal& operator+=(Decimal o) {
        units_ += o.units_;
        return *this;
    }
    constexpr auto operator<=>(const Decimal&) const = default;

private:
    int64_t units_ = 0;
};

void to_json(Json& j, const Decimal& d);
// Reads a JSON number (or numeric text) to the nearest ten-thousandth.
void from_json(const Json& j, Decimal& d);

} // namespace Orvane
