#include "engine/ui/NumberFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine::NumberFormat {

namespace {

// Inserts "," every three digits of a run of digits.
std::string Group(std::string_view digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// Adds one to the last digit of a string of decimal digits, carrying to the left.
void Increment(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

std::string N0(int64_t value) {
    // The magnitude as unsigned, so the most negative value has one too.
    uint64_t magnitude =
        value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string grouped = Group(fmt::format("{}", magnitude));
    return value < 0 ? "-" + grouped : grouped;
}

std::string N0(double value) {
    return N(value, 0);
}

std::string N(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "∞" : "-∞";
    decimals = std::clamp(decimals, 0, 15);
    // Enough extra digits that a true half shows as 5 followed by zeros; fmt rounds the exact
    // binary value correctly, so anything past the half rounds away as it should.
    constexpr int kGuard = 40;
    std::string text = fmt::format("{:.{}f}", std::fabs(value), decimals + kGuard);
    const size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = text.substr(point + 1);
    std::string kept = whole + fraction.substr(0, static_cast<size_t>(decimals));
    if (fraction[static_cast<size_t>(decimals)] >= '5') Increment(kept);
    const size_t wholeDigits = kept.size() - static_cast<size_t>(decimals);
    std::string out = Group(std::string_view(kept).substr(0, wholeDigits));
    if (decimals > 0) out += "." + kept.substr(wholeDigits);
    const bool zero = std::all_of(kept.begin(), kept.end(), [](char c) { return c == '0'; });
    return value < 0 && !zero ? "-" + out : out;
}

std::string MinutesSeconds(double seconds, bool wrapHours) {
    if (!(seconds > 0)) return "00:00";
    const double whole = std::floor(std::min(seconds, 9.0e15));
    auto total = static_cast<int64_t>(whole);
    int64_t minutes = total / 60;
    if (wrapHours) minutes %= 60;
    return fmt::format("{:02}:{:02}", minutes, total % 60);
}

} // namespace engine::NumberFormat
