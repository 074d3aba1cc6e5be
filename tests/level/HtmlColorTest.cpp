/*
 * Checks that HtmlColor::TryParse reads a hash sign with three, four, six or eight hexadecimal
 * digits, and returns no value for the malformed texts listed.
 */
#include "level/HtmlColor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Color;

namespace {

// Takes channels from 0 to 255; without the last argument the colour is opaque.
Color Bytes(int r, int g, int b, int a = 255) {
    return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f,
            static_cast<float>(b) / 255.f, static_cast<float>(a) / 255.f};
}

TEST(HtmlColorTest, ReadsTheFourHexadecimalForms) {
    // Short forms double each digit, so F80 means FF 88 00.
    const std::vector<std::pair<std::string, Color>> cases = {
        {"#F80", Bytes(0xFF, 0x88, 0x00)},    {"#f80c", Bytes(0xFF, 0x88, 0x00, 0xCC)},
        {"#3FA9F5", Bytes(0x3F, 0xA9, 0xF5)}, {"#3fa9f580", Bytes(0x3F, 0xA9, 0xF5, 0x80)},
        {"#000000", Bytes(0, 0, 0)},          {"#FFFFFFFF", Color::white()},
    };
    for (const auto& [text, expected] : cases) {
        const auto parsed = HtmlColor::TryParse(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, expected) << text;
    }
}

TEST(HtmlColorTest, RefusesEverythingElse) {
    // The text with a minus sign has a valid length, so the digits themselves must be checked.
    for (const std::string text : {"", "#", "3FA9F5", "#3FA9F", "#3FA9F5A", "#3FA9F5AA0", "#GGGGGG",
                                   "#12 456", " #123", "#123 ", "red", "#-12", "rgb(1,2,3)"})
        EXPECT_FALSE(HtmlColor::TryParse(text).has_value()) << '"' << text << '"';
}

} // namespace
