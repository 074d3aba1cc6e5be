#pragma once
// Numbers in content files: plain decimal integers and "." floats with an optional exponent, the
// same on every machine whatever its locale. Surrounding spaces are allowed, nothing else.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

namespace InvariantNumber {

inline bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

inline std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// from_chars takes "-" but not "+".
inline std::string_view WithoutPlus(std::string_view s) {
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

// A 32-bit signed integer: optional sign, decimal digits only.
inline std::optional<int> ParseInt(std::string_view text) {
    // Most integers in a document are one digit (flags, depths).
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return text[0] - '0';
    const std::string_view s = WithoutPlus(Trim(text));
    if (s.empty()) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// The same for a terminated text, such as a parsed attribute's: one digit is read without
// measuring the text first.
inline std::optional<int> ParseInt(const char* text) {
    if (text[0] >= '0' && text[0] <= '9' && text[1] == '\0') return text[0] - '0';
    return ParseInt(std::string_view(text));
}

// Most coordinates are whole numbers or short decimals: an optional "-" and up to seven digits,
// a "." between two of them at most. Up to seven digits the digits and the power of ten are exact
// in a float, and one correctly rounded division gives the nearest float to the decimal, as
// from_chars does. None for any other text.
inline std::optional<float> ParseShortDecimal(std::string_view s) {
    const size_t sign = !s.empty() && s.front() == '-' ? 1 : 0;
    if (s.size() <= sign || s.size() > sign + 8) return std::nullopt;
    static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
    int32_t digits = 0;
    size_t point = 0, count = 0;
    for (size_t i = sign; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            digits = digits * 10 + (s[i] - '0');
            ++count;
        } else if (s[i] == '.' && !point && i > sign && i + 1 < s.size()) {
            point = i;
        } else {
            return std::nullopt;
        }
    }
    if (count > 7) return std::nullopt;
    const float magnitude = point ? static_cast<float>(digits) / kPowers[s.size() - 1 - point]
                                  : static_cast<float>(digits);
    return sign ? -magnitude : magnitude;
}

// A finite 32-bit float in "." notation with an optional exponent.
inline std::optional<float> ParseFloat(std::string_view text) {
    const std::string_view s = WithoutPlus(Trim(text));
    if (s.empty()) return std::nullopt;
    if (auto quick = ParseShortDecimal(s)) return quick;
    float value = 0;
    const auto [end, ec] =
        std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The same for a terminated text, such as a parsed attribute's: a short one is read without
// measuring it first.
inline std::optional<float> ParseFloat(const char* text) {
    size_t n = 0;
    while (n < 10 && text[n] != '\0')
        ++n;
    const std::string_view s = n < 10 ? std::string_view(text, n) : std::string_view(text);
    if (auto quick = ParseShortDecimal(s)) return quick;
    return ParseFloat(s);
}

} // namespace InvariantNumber
