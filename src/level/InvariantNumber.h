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

// A finite 32-bit float in "." notation with an optional exponent.
inline std::optional<float> ParseFloat(std::string_view text) {
    const std::string_view s = WithoutPlus(Trim(text));
    if (s.empty()) return std::nullopt;
    // Most coordinates are whole numbers; up to seven digits they are exact in a float.
    if (const size_t sign = s.front() == '-' ? 1 : 0; s.size() > sign && s.size() <= sign + 7) {
        int32_t whole = 0;
        size_t i = sign;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            whole = whole * 10 + (s[i] - '0');
        if (i == s.size()) return sign ? -static_cast<float>(whole) : static_cast<float>(whole);
    }
    float value = 0;
    const auto [end, ec] =
        std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace InvariantNumber
