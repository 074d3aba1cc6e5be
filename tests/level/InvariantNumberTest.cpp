/*
 * Holds InvariantNumber to the results of std::from_chars, comparing floats by their bits, so a
 * rounding difference in the last place or a lost minus on zero fails. Each text is parsed twice,
 * with its length known and as a null-terminated string, because the two overloads must agree on
 * values and on refusals.
 */
#include "level/InvariantNumber.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>

namespace {

// The float from_chars reads, as bits, so that -0 and 0 differ.
uint32_t Reference(const std::string& text) {
    // Stays 0 if from_chars reads nothing. It takes neither a leading plus nor spaces, so callers
    // must strip those first.
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::bit_cast<uint32_t>(value);
}

// Every decimal of up to five digits, with the point at every place and either sign, reads as
// from_chars reads it, bit for bit: the short forms a document holds take a quicker way.
TEST(InvariantNumberTest, ShortDecimalsReadAsFromCharsReadsThem) {
    int checked = 0;
    for (int length = 1; length <= 5; ++length) {
        int limit = 1;
        for (int i = 0; i < length; ++i)
            limit *= 10;
        // The step of 7 thins the values out while still varying all the digits.
        for (int value = 0; value < limit; value += 7) {
            std::string digits = std::to_string(value);
            // Pads to the full length, so value 7 at length 3 becomes "007" and leading zeros are
            // tested too.
            digits.insert(0, static_cast<size_t>(length) - digits.size(), '0');
            for (int point = 0; point < length; ++point) {
                std::string text = digits;
                // point counts the digits after the decimal point: "00014" with point 2 becomes
                // "000.14". It stays below length, so one digit or more stands before the point.
                if (point > 0) text.insert(static_cast<size_t>(length - point), ".");
                for (const std::string& signed_text : {text, "-" + text}) {
                    const auto parsed = InvariantNumber::ParseFloat(signed_text);
                    ASSERT_TRUE(parsed.has_value()) << signed_text;
                    ASSERT_EQ(std::bit_cast<uint32_t>(*parsed), Reference(signed_text))
                        << signed_text;
                    const auto terminated = InvariantNumber::ParseFloat(signed_text.c_str());
                    ASSERT_TRUE(terminated.has_value()) << signed_text;
                    ASSERT_EQ(std::bit_cast<uint32_t>(*terminated), Reference(signed_text))
                        << signed_text;
                    ++checked;
                }
            }
        }
    }
    // Guards against loops that quietly run too few cases; as written they make 155,214 checks,
    // 142,860 of them at length five.
    EXPECT_GT(checked, 40000);
}

// Longer numbers, seven significant digits, and forms the quick way leaves to from_chars.
TEST(InvariantNumberTest, OtherFormsReadAsFromCharsReadsThem) {
    for (const std::string text : {"1234567", "123.4567", "0.000001", "9999999", "0.1", "59.04",
                                   "120.96", "-0.0", "12345678", "1.23456789", "1e3", "2.5E-2",
                                   " 7.25 ", "+3.5", "1234567.8", "5.", ".5", "-.5"}) {
        const auto parsed = InvariantNumber::ParseFloat(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        // Brings the text into the form from_chars accepts: " 7.25 " becomes "7.25" and "+3.5"
        // becomes "3.5".
        std::string plain(InvariantNumber::WithoutPlus(InvariantNumber::Trim(text)));
        EXPECT_EQ(std::bit_cast<uint32_t>(*parsed), Reference(plain)) << text;
        const auto terminated = InvariantNumber::ParseFloat(text.c_str());
        ASSERT_TRUE(terminated.has_value()) << text;
        EXPECT_EQ(std::bit_cast<uint32_t>(*terminated), Reference(plain)) << text;
    }
}

TEST(InvariantNumberTest, RefusesWhatIsNotADecimal) {
    // The whole text has to be used up, so "12a" is not 12. "nan" and "inf" are refused although
    // from_chars knows them, and 1e40 exceeds the largest float, about 3.4e38.
    for (const std::string text :
         {"", ".", "-", "1..2", "1.2.3", "1,5", "12a", "0x10", "--1", "1e", "nan", "inf", "1e40"}) {
        EXPECT_FALSE(InvariantNumber::ParseFloat(text).has_value()) << '"' << text << '"';
        EXPECT_FALSE(InvariantNumber::ParseFloat(text.c_str()).has_value()) << '"' << text << '"';
    }
}

TEST(InvariantNumberTest, IntegersReadTheSameFromATerminatedText) {
    // The last two are the limits of a 32-bit integer; 2147483648, one above, is refused below.
    for (const std::string text :
         {"0", "7", "42", "-3", "+5", " 9 ", "2147483647", "-2147483648"}) {
        const auto parsed = InvariantNumber::ParseInt(std::string_view(text));
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(InvariantNumber::ParseInt(text.c_str()), parsed) << text;
    }
    for (const std::string text : {"", "-", "1.5", "7a", "2147483648", "0x1"}) {
        EXPECT_FALSE(InvariantNumber::ParseInt(std::string_view(text)).has_value()) << text;
        EXPECT_FALSE(InvariantNumber::ParseInt(text.c_str()).has_value()) << text;
    }
}

} // namespace
