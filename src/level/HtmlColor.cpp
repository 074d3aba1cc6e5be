/*
 * Turns "#" and hex digits into a colour of four floats from 0 to 1, refusing the whole text at
 * the first character that does not fit.
 */
#include "level/HtmlColor.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<engine::Color> HtmlColor::TryParse(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    const std::string_view digits = text.substr(1);
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    // Short forms repeat each digit: "#F80" is "#FF8800".
    const size_t perChannel = n <= 4 ? 1 : 2;
    // Alpha starts opaque: with three or six digits the loop fills only three channels.
    int channels[4] = {0, 0, 0, 255};
    for (size_t c = 0; c < n / perChannel; ++c) {
        int value = 0;
        for (size_t k = 0; k < perChannel; ++k) {
            const int d = HexDigit(digits[c * perChannel + k]);
            if (d < 0) return std::nullopt;
            value = value * 16 + d;
        }
        // Multiplying by 17 repeats the digit: 8 gives 136, which is 0x88, and F gives 255.
        channels[c] = perChannel == 1 ? value * 17 : value;
    }
    return engine::Color(
        static_cast<float>(channels[0]) / 255.0f, static_cast<float>(channels[1]) / 255.0f,
        static_cast<float>(channels[2]) / 255.0f, static_cast<float>(channels[3]) / 255.0f);
}
