/*
 * Checks the limits of the JSON reader and writer: what is refused, at which depth or size, and
 * how bad bytes are written out. Refusals come back as a problem that carries the name of the
 * source, not as an exception, so each test asks ok() before it uses the value or the problem.
 */
#include "engine/core/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct BadJson {
    const char* name;
    std::string text;
    // A piece of the message that shows the text was refused for the right reason.
    const char* says;
};

// Depth 2 with square brackets gives "[[]]". With braces the result is not valid JSON, as members
// need names, so the DeepObjects case gets its depth message only if depth is checked before the
// syntax.
std::string Nested(int depth, char open, char close) {
    return std::string(depth, open) + std::string(depth, close);
}

void PrintTo(const BadJson& c, std::ostream* os) {
    *os << c.name;
}

class JsonRejects : public testing::TestWithParam<BadJson> {};

TEST_P(JsonRejects, WithAProblemNamingTheSource) {
    const auto result = engine::ParseJson(GetParam().text, "prefs.json");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.problem().where, "prefs.json");
    EXPECT_NE(result.problem().Text().find(GetParam().says), std::string::npos)
        << result.problem().Text();
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, JsonRejects,
    testing::Values(BadJson{"NumberBeyondDouble", R"({"int":1e400})", "overflow"},
                    BadJson{"Truncated", R"({"a":[1,2)", "parse error"},
                    BadJson{"Empty", "", "parse error"},
                    BadJson{"BadUtf8", "\"\xC3\x28\"", "UTF-8"},
                    BadJson{"DeepObjects", Nested(20000, '{', '}'), "deeper than 64"},
                    BadJson{"DeepArrays", Nested(65, '[', ']'), "deeper than 64"}),
    [](const testing::TestParamInfo<BadJson>& p) { return std::string(p.param.name); });

TEST(Json, AcceptsNestingUpToTheBoundAndIgnoresBracketsInStrings) {
    // 64 levels are the last depth accepted; the DeepArrays case above has 65 and is refused.
    EXPECT_TRUE(engine::ParseJson(Nested(64, '[', ']')).ok());
    const auto quoted = engine::ParseJson(R"({"k":")" + std::string(500, '[') + R"(\"["})");
    ASSERT_TRUE(quoted.ok()) << quoted.problem().Text();
    // The escaped quote does not end the string, so the brackets on both sides of it are text and
    // only the outer brace counts.
    EXPECT_EQ(engine::JsonDepth(R"({"k":"[[[\"[["})", 10), 1);
}

TEST(Json, RefusesTextOverTheSizeBound) {
    // The text has 9 bytes and is shallow, so only the size bound of 4 can refuse it.
    const auto result = engine::ParseJson("[1, 2, 3]", "body", {.maxDepth = 64, .maxBytes = 4});
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.problem().what.find("more than the 4"), std::string::npos);
}

TEST(Json, DumpReplacesBytesThatAreNotUtf8) {
    // The literal is split because b is a hex digit and would be read as part of the \xFF escape.
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character.
    EXPECT_EQ(engine::DumpJson(nlohmann::json("a\xFF"
                                              "b")),
              "\"a\xEF\xBF\xBD"
              "b\"");
}

} // namespace
