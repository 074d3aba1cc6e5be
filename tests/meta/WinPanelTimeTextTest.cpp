// The time the congratulation reads: whole seconds rounded halves to even, minutes from 60 s on.

#include "meta/win/WinPanel.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace {

struct TimeCase {
    const char* name;
    float seconds;
    const char* text;
};

void PrintTo(const TimeCase& c, std::ostream* out) {
    *out << c.name;
}

class WinPanelTimeTextTest : public ::testing::TestWithParam<TimeCase> {};

// The whole text is compared, so the wording counts too: MINUTE stays singular even for 2.
TEST_P(WinPanelTimeTextTest, ReadsTheRoundedTime) {
    EXPECT_EQ(WinPanel::TimeText(GetParam().seconds), GetParam().text);
}

// The unrounded time decides whether minutes appear: 59.5 is below 60 and reads as 60 SECONDS.
// Rounding comes after the minutes are taken off, so 119.5 leaves 59.5 beside 1 MINUTE and shows
// 60 again. 2.5 goes to the even 2, while 2.51 is past the half and gives 3. Negative and
// not-a-number times read as zero, and infinity must end in a finite count of minutes.
INSTANTIATE_TEST_SUITE_P(
    Times, WinPanelTimeTextTest,
    ::testing::Values(TimeCase{"Zero", 0, "YOU TOOK 0 SECONDS"},
                      TimeCase{"HalfToZero", 0.5f, "YOU TOOK 0 SECONDS"},
                      TimeCase{"HalfToTwo", 1.5f, "YOU TOOK 2 SECONDS"},
                      TimeCase{"TwoAndAHalfToTwo", 2.5f, "YOU TOOK 2 SECONDS"},
                      TimeCase{"JustAboveAHalf", 2.51f, "YOU TOOK 3 SECONDS"},
                      TimeCase{"FiftyEightAndAHalf", 58.5f, "YOU TOOK 58 SECONDS"},
                      TimeCase{"FiftyNineAndAHalf", 59.5f, "YOU TOOK 60 SECONDS"},
                      TimeCase{"OneMinute", 60, "YOU TOOK 1 MINUTE 0 SECONDS"},
                      TimeCase{"TwoMinutesFive", 125.4f, "YOU TOOK 2 MINUTE 5 SECONDS"},
                      TimeCase{"SecondsRoundUpToSixty", 119.5f, "YOU TOOK 1 MINUTE 60 SECONDS"},
                      TimeCase{"BelowZero", -3, "YOU TOOK 0 SECONDS"},
                      TimeCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(),
                               "YOU TOOK 0 SECONDS"},
                      TimeCase{"Endless", std::numeric_limits<float>::infinity(),
                               "YOU TOOK 10080 MINUTE 0 SECONDS"}),
    [](const ::testing::TestParamInfo<TimeCase>& p) { return p.param.name; });

} // namespace
