// The game scene's values file: read as shipped, and refused with the file and field named when a
// value is wrong.

#include "app/SceneValues.h"
#include "level/ConfigError.h"

#include <gtest/gtest.h>

#include <string>

TEST(SceneValuesTest, TheShippedFileGivesTwoMinutesAndNoForcedStage) {
    const SceneValues values = SceneValues::Load();
    EXPECT_EQ(values.targetTime, 120);
    EXPECT_EQ(values.force2Level, -1);
}

TEST(SceneValuesTest, FieldsLeftOutKeepTheirDefaults) {
    const SceneValues values = SceneValues::FromJson(R"({"force2Level": 3})", "values.json");
    EXPECT_EQ(values.targetTime, 120);
    EXPECT_EQ(values.force2Level, 3);
    EXPECT_EQ(SceneValues::FromJson(R"({"targetTime": 90.5})", "values.json").targetTime, 90.5f);
}

struct BadValues {
    const char* name;
    const char* json;
    const char* named; // what the error must say besides the file
};

void PrintTo(const BadValues& c, std::ostream* os) {
    *os << c.json;
}

class BadSceneValuesTest : public ::testing::TestWithParam<BadValues> {};

TEST_P(BadSceneValuesTest, AreAConfigErrorNamingTheFileAndField) {
    const BadValues c = GetParam();
    try {
        SceneValues::FromJson(c.json, "config/scene_values.json");
        FAIL() << "accepted " << c.json;
    } catch (const ConfigError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("config/scene_values.json"), std::string::npos) << what;
        EXPECT_NE(what.find(c.named), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSceneValuesTest,
    ::testing::Values(BadValues{"TimeAsText", R"({"targetTime": "120"})", "\"targetTime\""},
                      BadValues{"TimeZero", R"({"targetTime": 0})", "\"targetTime\""},
                      BadValues{"LevelFraction", R"({"force2Level": 1.5})", "\"force2Level\""},
                      BadValues{"LevelNegative", R"({"force2Level": -2})", "\"force2Level\""},
                      BadValues{"UnknownKey", R"({"targetTme": 120})", "\"targetTme\""},
                      BadValues{"NotJson", R"({"targetTime": 120)", "not valid JSON"},
                      BadValues{"NotAnObject", R"([120])", "not a JSON object"}),
    [](const ::testing::TestParamInfo<BadValues>& p) { return std::string(p.param.name); });
