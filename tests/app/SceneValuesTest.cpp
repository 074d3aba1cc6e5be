// The game scene's values file: read as shipped, and refused with the file and field named when a
// value is wrong.

#include "app/SceneValues.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Pins the numbers in the shipped file, so changing them on purpose means changing this test too.
TEST(SceneValuesTest, TheShippedFileGivesTwoMinutesAndNoForcedStage) {
    const auto values = SceneValues::Load();
    ASSERT_TRUE(values.ok()) << values.problem().Text();
    EXPECT_EQ(values->targetTime, 120);
    EXPECT_EQ(values->force2Level, -1);
}

TEST(SceneValuesTest, FieldsLeftOutKeepTheirDefaults) {
    // The second argument is a label used in problems; the JSON itself comes from the string.
    const SceneValues values =
        SceneValues::FromJson(R"({"force2Level": 3})", "values.json").value();
    EXPECT_EQ(values.targetTime, 120);
    EXPECT_EQ(values.force2Level, 3);
    // 90.5 has an exact float form, so plain equality holds.
    EXPECT_EQ(SceneValues::FromJson(R"({"targetTime": 90.5})", "values.json")->targetTime, 90.5f);
}

TEST(SceneValuesTest, AMissingFileIsAProblemNamingIt) {
    // The path comes back as it was given, at the head of the problem's text.
    const auto values = SceneValues::Load("config/no_such_values.json");
    ASSERT_FALSE(values.ok());
    EXPECT_EQ(values.problem().Text(), "config/no_such_values.json: the file cannot be read");
}

struct BadValues {
    const char* name;
    std::string json;
    const char* problem; // what the problem says after the file
};

void PrintTo(const BadValues& c, std::ostream* out) {
    *out << c.name;
}

class BadSceneValuesTest : public ::testing::TestWithParam<BadValues> {};

TEST_P(BadSceneValuesTest, AreAProblemNamingTheFileAndField) {
    // The label passed here must return in `where`, apart from the explanation in `what`.
    const BadValues& c = GetParam();
    const auto values = SceneValues::FromJson(c.json, "config/scene_values.json");
    ASSERT_FALSE(values.ok()) << "accepted";
    EXPECT_EQ(values.problem().where, "config/scene_values.json");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the explanation has to open with the expected words and may go on freely.
    EXPECT_EQ(values.problem().what.rfind(c.problem, 0), 0u) << values.problem().what;
}

// Numbers fail at different stages. 1e300 fits a double but exceeds the largest float, about
// 3.4e38, so the field is blamed; 1e400 exceeds a double too, so the text counts as invalid JSON.
// 18446744073709551615 is 2^64 - 1, which would turn into -1, the accepted default for
// force2Level, if it were simply narrowed to a signed integer. The 70 nested arrays are balanced,
// so it is their depth that makes them invalid JSON.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSceneValuesTest,
    ::testing::Values(
        BadValues{"TimeAsText", R"({"targetTime": "120"})", "field \"targetTime\""},
        BadValues{"TimeZero", R"({"targetTime": 0})", "field \"targetTime\""},
        BadValues{"TimeBeyondFloat", R"({"targetTime": 1e300})", "field \"targetTime\""},
        BadValues{"StageWithFraction", R"({"force2Level": 1.5})", "field \"force2Level\""},
        BadValues{"StageBelowNone", R"({"force2Level": -2})", "field \"force2Level\""},
        BadValues{"StageAboveRange", R"({"force2Level": 18446744073709551615})",
                  "field \"force2Level\""},
        BadValues{"UnknownField", R"({"targetTme": 120})", "unknown field \"targetTme\""},
        BadValues{"NotJson", R"({"targetTime": 120)", "not valid JSON"},
        BadValues{"NumberBeyondDouble", R"({"targetTime": 1e400})", "not valid JSON"},
        BadValues{"TooDeep",
                  R"({"targetTime": )" + std::string(70, '[') + std::string(70, ']') + "}",
                  "not valid JSON"},
        BadValues{"NotAnObject", R"([120])", "not a JSON object"}),
    [](const ::testing::TestParamInfo<BadValues>& p) { return p.param.name; });
