// Number and timer texts as labels show them.

#include "engine/ui/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace engine;

// Checks number and timer texts against tables of exact strings, with no engine or shared state.
// The tables lean on the edges: halves, signs on values that round to zero, the smallest integer,
// and input that isn't finite.
TEST(NumberFormatTest, N0GroupsThousandsAndRoundsHalvesAwayFromZero) {
    struct IntCase {
        int64_t value;
        const char* text;
    };
    // The smallest int64 has no positive counterpart in its type, so a formatter that simply
    // negates the value would overflow on that row.
    const IntCase ints[] = {{0, "0"},
                            {7, "7"},
                            {999, "999"},
                            {1000, "1,000"},
                            {12345, "12,345"},
                            {1234567, "1,234,567"},
                            {-1234, "-1,234"},
                            {-999, "-999"},
                            {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"}};
    for (const IntCase& c : ints)
        EXPECT_EQ(NumberFormat::N0(c.value), c.text) << c.value;

    struct RealCase {
        double value;
        const char* text;
    };
    // Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. Rounding comes before grouping:
    // 999999.5 gains a digit and a comma. A value that rounds to zero loses its minus sign.
    const RealCase reals[] = {{0.5, "1"},
                              {1.5, "2"},
                              {2.5, "3"},
                              {-2.5, "-3"},
                              {1234.4, "1,234"},
                              {1234.5, "1,235"},
                              {999999.5, "1,000,000"},
                              {-0.4, "0"},
                              {-0.0, "0"},
                              {1e15, "1,000,000,000,000,000"},
                              {std::nan(""), "NaN"}};
    for (const RealCase& c : reals)
        EXPECT_EQ(NumberFormat::N0(c.value), c.text) << c.value;
    EXPECT_EQ(NumberFormat::N0(std::numeric_limits<double>::infinity()), "∞");
}

TEST(NumberFormatTest, NWithDecimalsKeepsTheirCount) {
    EXPECT_EQ(NumberFormat::N(1234.5678, 2), "1,234.57");
    EXPECT_EQ(NumberFormat::N(0.125, 2), "0.13"); // an exact half rounds up, not to even
    EXPECT_EQ(NumberFormat::N(-0.001, 2), "0.00");
    // The carry runs through the decimals into a new whole digit, and both decimals are still
    // shown.
    EXPECT_EQ(NumberFormat::N(9.999, 2), "10.00");
    EXPECT_EQ(NumberFormat::N(-1000, 1), "-1,000.0");
}

TEST(NumberFormatTest, TimersShowWholeMinutesAndTruncatedSeconds) {
    struct Case {
        double seconds;
        bool wrapHours;
        const char* text;
    };
    // 3661 s is 61 minutes and 1 second. Without wrapping the minutes run past 59; with it, 61
    // becomes 1 and the hour is dropped. Negative and NaN times show as zero.
    const Case cases[] = {{65.7, false, "01:05"}, {59.99, false, "00:59"},
                          {0, false, "00:00"},    {-3, false, "00:00"},
                          {600, false, "10:00"},  {3661, false, "61:01"},
                          {3661, true, "01:01"},  {std::nan(""), false, "00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(NumberFormat::MinutesSeconds(c.seconds, c.wrapHours), c.text) << c.seconds;
}
