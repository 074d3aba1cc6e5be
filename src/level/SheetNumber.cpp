/*
 * Turns the text of a sheet cell into a number, or gives none unless the whole trimmed cell is
 * one. Integers go straight to from_chars, which ignores the locale. Floats are first rewritten
 * into the plain notation from_chars reads, using the decimal and group characters of the format
 * passed in. That format can be taken from the C locale in force.
 */
#include "level/SheetNumber.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <string>
#include <system_error>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

template <class I>
std::optional<I> ParseInteger(std::string_view text) {
    std::string_view s = SheetNumber::Trim(text);
    // from_chars takes no leading plus, so one is dropped, but only before a digit: "+-5" keeps
    // its plus and fails.
    if (s.size() > 1 && s.front() == '+' && IsDigit(s[1])) s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    I value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // An overflowing value fails through ec, and trailing text such as "12a" through the end
    // check.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

} // namespace

SheetNumberFormat SheetNumberFormat::Device() {
    SheetNumberFormat format;
    if (const std::lconv* conv = std::localeconv()) {
        // Only a single-byte separator fits the format's char; a longer or empty one is passed
        // over.
        if (conv->decimal_point && conv->decimal_point[0] && !conv->decimal_point[1])
            format.decimal = conv->decimal_point[0];
        if (conv->thousands_sep && conv->thousands_sep[0] && !conv->thousands_sep[1])
            format.group = conv->thousands_sep[0];
        else
            format.group = format.decimal == ',' ? '.' : ',';
    }
    return format;
}

namespace SheetNumber {

std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

// With anyStyle, "(5)" and "5-" also read as -5. With decimal ',' and group '.', "1.234,5" becomes
// "1234.5" before conversion.
std::optional<float> ParseFloat(std::string_view text, SheetNumberFormat format, bool anyStyle) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (anyStyle && s.size() > 2 && s.front() == '(' && s.back() == ')') {
        negative = true;
        s = Trim(s.substr(1, s.size() - 2));
    }
    bool signed_ = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        signed_ = true;
        negative = negative != (s.front() == '-');
        s.remove_prefix(1);
    } else if (anyStyle && !s.empty() && (s.back() == '-' || s.back() == '+')) {
        signed_ = true;
        negative = negative != (s.back() == '-');
        s.remove_suffix(1);
    }
    if (signed_ && s.empty()) return std::nullopt;

    // Rewritten in "." notation without groups for from_chars.
    std::string plain;
    plain.reserve(s.size() + 1);
    if (negative) plain.push_back('-');
    size_t i = 0;
    bool digits = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (IsDigit(c)) {
            plain.push_back(c);
            digits = true;
        } else if (c == format.group && c != format.decimal && digits) {
            continue;
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == format.decimal) {
        plain.push_back('.');
        for (++i; i < s.size() && IsDigit(s[i]); ++i) {
            plain.push_back(s[i]);
            digits = true;
        }
    }
    // Rejects an empty cell or a lone decimal character.
    if (!digits) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        plain.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) plain.push_back(s[i++]);
        const size_t start = i;
        for (; i < s.size() && IsDigit(s[i]); ++i)
            plain.push_back(s[i]);
        if (i == start) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
    const float narrowed = static_cast<float>(value);
    // A value such as 1e39 fits a double but becomes infinite as a float, so it is refused.
    if (!std::isfinite(narrowed)) return std::nullopt;
    return narrowed;
}

std::optional<int> ParseInt(std::string_view text) {
    return ParseInteger<int>(text);
}

std::optional<int64_t> ParseInt64(std::string_view text) {
    return ParseInteger<int64_t>(text);
}

} // namespace SheetNumber
