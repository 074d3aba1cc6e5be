// Reading a JSON object member by member: a value that does not parse costs only its member, a
// text whose outline is no object is refused whole.

#include "engine/core/JsonMembers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// One text and what reading it should give: either a refusal, or the members kept and the names of
// those dropped.
struct MembersCase {
    const char* name;
    std::string text;
    // The members kept, as one object's text; empty when the text is refused.
    std::string kept;
    // In the order in which the dropped members stand in the text, since the test compares the
    // lists in order.
    std::vector<std::string> dropped;
};

// GoogleTest finds this overload by the argument's type and prints the name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const MembersCase& c, std::ostream* out) {
    *out << c.name;
}

class JsonMembersTest : public ::testing::TestWithParam<MembersCase> {};

TEST_P(JsonMembersTest, KeepsTheMembersThatParse) {
    const MembersCase& c = GetParam();
    const auto read = engine::ParseJsonMembers<nlohmann::json>(c.text, "file.json");
    // An empty text stands for a refusal, so a result with no members left has to be written as
    // "{}", as in EveryMemberBad.
    if (c.kept.empty()) {
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.problem().where, "file.json");
        return;
    }
    ASSERT_TRUE(read.ok()) << read.problem().Text();
    // Compares parsed values, so spacing and the order of members do not matter.
    EXPECT_EQ(read->object, nlohmann::json::parse(c.kept));
    std::vector<std::string> dropped;
    // Each dropped member leaves a problem whose place is the member's name and whose description
    // must not be empty.
    for (const engine::Problem& p : read->dropped) {
        dropped.push_back(p.where);
        EXPECT_FALSE(p.what.empty());
    }
    EXPECT_EQ(dropped, c.dropped);
}

// A double ends near 1.8e308, so 1e400 is well-formed but has no value and costs only its member,
// even from deep inside it. In RepeatedNameLastGood the first "a" is dropped and the second kept,
// so the name appears on both sides. The refused texts have a broken outline, a malformed word or
// too much nesting; there the good members are lost too. The names become test names, so they have
// to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonMembersTest,
    ::testing::Values(
        MembersCase{"Sound", R"({"a": 1, "b": [2]})", R"({"a": 1, "b": [2]})", {}},
        MembersCase{"Empty", " { } ", "{}", {}},
        MembersCase{"NumberBeyondDouble",
                    R"({"a": 1, "b": 1e400, "c": "x"})",
                    R"({"a": 1, "c": "x"})",
                    {"b"}},
        MembersCase{"NestedNumberBeyondDouble",
                    R"({"b": {"x": [1, -1e400]}, "a": 1})",
                    R"({"a": 1})",
                    {"b"}},
        MembersCase{"TextNotUtf8", "{\"a\": 1, \"b\": \"\xff\"}", R"({"a": 1})", {"b"}},
        MembersCase{"EveryMemberBad", R"({"a": 1e400,"b":2e400})", "{}", {"a", "b"}},
        MembersCase{"BracesInTexts",
                    R"({"b": "}{,", "c": 1e999, "a": {"t": "],"}})",
                    R"({"b": "}{,", "a": {"t": "],"}})",
                    {"c"}},
        // Brackets are counted, not matched: a value that pairs them wrongly costs only itself.
        MembersCase{
            "MismatchedBracket", R"({"a": [1, }, "c": 3, "b": 1e400})", R"({"c": 3})", {"a", "b"}},
        MembersCase{"RepeatedNameLastGood", R"({"a": 1e400, "a": 2})", R"({"a": 2})", {"a"}},
        MembersCase{"NotAnObject", "[1, 2]", "", {}},
        MembersCase{"MissingComma", R"({"a": {"int": 1} "b": 1e400})", "", {}},
        MembersCase{"TrailingText", R"({"a": 1e400} x)", "", {}},
        MembersCase{"Truncated", R"({"a": 1e400, "b": [1)", "", {}},
        MembersCase{"BadWord", R"({"a": tru e, "b": 1e400})", "", {}},
        MembersCase{"TooDeep",
                    R"({"a": 1e400, "b": )" + std::string(70, '[') + std::string(70, ']') + "}",
                    "",
                    {}},
        MembersCase{"NothingAtAll", "", "", {}}),
    [](const ::testing::TestParamInfo<MembersCase>& p) { return p.param.name; });

} // namespace
