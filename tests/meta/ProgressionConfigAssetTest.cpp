// The progression ranges: the shipped ones, the reward lookup and the errors of a malformed file.

#include "meta/win/ProgressionConfigAsset.h"

#include "engine/core/Log.h"
#include "gameplay/boosters/BoosterConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

// The last level the shipped ranges must reach; it has to change together with the ranges file
// when levels are added.
constexpr int kLevels = 12;

TEST(ProgressionConfigAssetTest, TheShippedRangesCoverEveryLevelOnceInOrder) {
    engine::ScopedLogCapture log;
    const auto asset = ProgressionConfigAsset::Load().value();
    ASSERT_FALSE(asset->progressions.empty());
    // The level at which the next range must begin. With ranges 1 to 5 and 6 to 12 it goes 1, 6,
    // 13, and the final 13 equals kLevels + 1. A gap or an overlap breaks the start check, and a
    // list that stops early breaks the last one.
    int next = 1;
    for (const ProgressionConfig& range : asset->progressions) {
        EXPECT_FALSE(range.id.empty());
        EXPECT_EQ(range.start, next) << range.id;
        EXPECT_GE(range.clear, range.start) << range.id;
        EXPECT_GT(range.ticked, 0) << range.id;
        next = range.clear + 1;
    }
    EXPECT_EQ(next, kLevels + 1);
}

TEST(ProgressionConfigAssetTest, TheFirstRangesPayForABoosterByLevelThree) {
    engine::ScopedLogCapture log;
    const auto asset = ProgressionConfigAsset::Load().value();
    const auto boosters = BoosterConfigAsset::Load().value();
    // A starting value above any expected price. If there were no boosters it would stay, and the
    // payout would have to reach a million to pass.
    int cheapest = 1'000'000;
    for (const BoosterConfig& booster : boosters->configs)
        cheapest = std::min(cheapest, booster.prices.front());
    // Sums only ranges that are finished by level 3, because the reward lies at a range's last
    // level. A range from 3 to 4 would add nothing, although it has begun by then.
    int paid = 0;
    for (const ProgressionConfig& range : asset->progressions)
        if (range.clear <= 3) paid += range.ticked;
    EXPECT_GE(paid, cheapest);
}

// Of the levels asked about, only 5 and 12, the two clear values, have a reward. The starts 1 and
// 6 do not, nor does 13, which lies past the last range.
TEST(ProgressionConfigAssetTest, ARewardLiesAtTheLastLevelOfARange) {
    const auto asset = *ProgressionConfigAsset::FromJson(
        R"({"progressions": [{"id": "a", "start": 1, "clear": 5, "ticked": 30},
                             {"id": "b", "start": 6, "clear": 12, "ticked": 50}]})",
        "mine.json");
    EXPECT_TRUE(asset->HasReward(5));
    EXPECT_TRUE(asset->HasReward(12));
    EXPECT_FALSE(asset->HasReward(1));
    EXPECT_FALSE(asset->HasReward(6));
    EXPECT_FALSE(asset->HasReward(13));
}

// Compares the whole text, so both the path as it was passed in and the wording after it are
// fixed.
TEST(ProgressionConfigAssetTest, AMissingFileIsAProblemNamingIt) {
    const auto asset = ProgressionConfigAsset::Load("config/no_such_ranges.json");
    ASSERT_FALSE(asset.ok());
    EXPECT_EQ(asset.problem().Text(), "config/no_such_ranges.json: cannot be read");
}

// A file that cannot be read, and the problem it gives after the file's name.
struct BadRanges {
    const char* name;
    std::string text;
    // Only the beginning of the message after the file name, so a case may leave out a tail such
    // as the exact nesting limit.
    std::string problem;
};

void PrintTo(const BadRanges& c, std::ostream* out) {
    *out << c.name;
}

// One good range after a good one, spoilt by a case in one place.
std::string SecondRangeWith(const std::string& from, const std::string& to) {
    // Only the first occurrence of the searched text is replaced, and it must be present:
    // otherwise find returns npos and replace throws. Replacing "r" with 7 gives a second entry
    // that starts {"id": 7, while the first stays good. The expected problem therefore has to name
    // progressions[1], which shows that the index is reported.
    const std::string good = R"({"id": "r", "start": 1, "clear": 5, "ticked": 30})";
    std::string entry = good;
    entry.replace(entry.find(from), from.size(), to);
    return R"({"progressions": [)" + good + ", " + entry + "]}";
}

class BadProgressionConfigTest : public ::testing::TestWithParam<BadRanges> {};

TEST_P(BadProgressionConfigTest, IsAProblemNamingTheFileAndTheField) {
    const auto asset = ProgressionConfigAsset::FromJson(GetParam().text, "config/ranges.json");
    ASSERT_FALSE(asset.ok()) << "accepted";
    const std::string text = asset.problem().Text();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the message may go on after the expected text.
    EXPECT_EQ(text.rfind("config/ranges.json: " + GetParam().problem, 0), 0u) << text;
}

// Cases run from the document inwards: text that does not parse, a wrong outer shape, then one
// spoilt field. The number 1e400 is beyond a double and is refused even under a key unrelated to
// the ranges, and 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer. A clear
// of 0 is refused as a number, whereas 5 after a start of 6 is a valid number and gets the message
// that compares the two. To remove a field, its trailing comma must go with it, or the text would
// stop being JSON.
INSTANTIATE_TEST_SUITE_P(
    Files, BadProgressionConfigTest,
    ::testing::Values(
        BadRanges{"NotJson", "{not json", "(document): not valid JSON"},
        BadRanges{"Empty", "", "(document): not valid JSON"},
        BadRanges{"NumberBeyondDouble", R"({"progressions": [], "n": 1e400})",
                  "(document): not valid JSON"},
        BadRanges{"TooDeep",
                  R"({"progressions": )" + std::string(80, '[') + std::string(80, ']') + "}",
                  "(document): not valid JSON (nested deeper"},
        BadRanges{"NotAnObject", "[]", "(document): expected an object"},
        BadRanges{"ListMissing", R"({"ranges": []})", "progressions: missing"},
        BadRanges{"ListNotAList", R"({"progressions": {}})", "progressions: expected a list"},
        BadRanges{"EntryNotAnObject", R"({"progressions": [null]})",
                  "progressions[0]: expected an object"},
        BadRanges{"IdMissing", SecondRangeWith(R"("id": "r", )", ""),
                  "progressions[1].id: missing"},
        BadRanges{"IdNotAText", SecondRangeWith(R"("r")", "7"),
                  "progressions[1].id: expected a text"},
        BadRanges{"StartMissing", SecondRangeWith(R"("start": 1, )", ""),
                  "progressions[1].start: missing"},
        BadRanges{"StartZero", SecondRangeWith(R"("start": 1)", R"("start": 0)"),
                  "progressions[1].start: expected a whole number"},
        BadRanges{"StartAText", SecondRangeWith(R"("start": 1)", R"("start": "1")"),
                  "progressions[1].start: expected a whole number"},
        BadRanges{"ClearWithFraction", SecondRangeWith(R"("clear": 5)", R"("clear": 5.5)"),
                  "progressions[1].clear: expected a whole number"},
        BadRanges{"ClearBeforeStart", SecondRangeWith(R"("clear": 5)", R"("clear": 0)"),
                  "progressions[1].clear: expected a whole number"},
        BadRanges{"ClearBelowStart",
                  SecondRangeWith(R"("start": 1, "clear": 5)", R"("start": 6, "clear": 5)"),
                  "progressions[1].clear: 5 is before the range's start 6"},
        BadRanges{"TicketsBelowZero", SecondRangeWith(R"("ticked": 30)", R"("ticked": -1)"),
                  "progressions[1].ticked: expected a whole number"},
        BadRanges{"TicketsBeyondRange",
                  SecondRangeWith(R"("ticked": 30)", R"("ticked": 18446744073709551615)"),
                  "progressions[1].ticked: expected a whole number"}),
    [](const ::testing::TestParamInfo<BadRanges>& p) { return p.param.name; });

} // namespace
