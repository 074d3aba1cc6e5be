/*
 * Checks the JSON form of level moves in both directions: ParseLevelMoves turns a text into
 * LevelMove values, and LevelMovesToJson writes them back. Good texts are compared as whole lists,
 * so order and unused fields count too. The parameterised suite takes rows of broken text and
 * checks the returned problem, both the place it names and a part of its message.
 */
#include "level/LevelMoves.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Kind = LevelMove::Kind;

TEST(LevelMovesTest, ReadsTheFourForms) {
    const auto moves =
        ParseLevelMoves(R"([{"bolt": "b1"}, {"hole": "h3"}, {"wait": 1.5}, {"turbine": "t1"},
                            {"wait": 0}])");
    // The field a kind does not use must hold its empty default: no seconds for a tap, no id for a
    // wait. Equality covers the whole move, so a leftover value would fail here.
    const std::vector<LevelMove> expected = {{Kind::PickBolt, "b1", 0},
                                             {Kind::TapHole, "h3", 0},
                                             {Kind::Wait, "", 1.5f},
                                             {Kind::ToggleTurbine, "t1", 0},
                                             {Kind::Wait, "", 0}};
    EXPECT_EQ(moves.value(), expected);
    EXPECT_TRUE(ParseLevelMoves("[]").value().empty());
}

TEST(LevelMovesTest, WritingAndReadingGivesTheSameMoves) {
    // The ids hold a quote, a backslash and a two-byte UTF-8 letter, which break if the writer
    // escapes them wrongly.
    const std::vector<LevelMove> moves = {{Kind::PickBolt, "bolt \"7\"\\", 0},
                                          {Kind::Wait, "", 0.1f},
                                          {Kind::TapHole, "h\xC3\xA4", 0},
                                          {Kind::ToggleTurbine, "t1", 0},
                                          {Kind::Wait, "", 2}};
    const std::string json = LevelMovesToJson(moves);
    EXPECT_EQ(ParseLevelMoves(json).value(), moves) << json;
    // A float 0.1 widened to double prints as 0.10000000149011612, so this fails unless the writer
    // uses the short form.
    EXPECT_NE(json.find("{\"wait\": 0.1}"), std::string::npos) << json;
    EXPECT_EQ(ParseLevelMoves(LevelMovesToJson({})).value(), std::vector<LevelMove>{});
}

constexpr const char* kTooDeep =
    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
    "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]";

// A moves text that is not one of the four forms, and where its problem is said to lie.
struct BrokenMoves {
    const char* name;
    const char* json;
    const char* where;
    const char* mentions;
};

// GoogleTest finds this by argument type and prints the row's name instead of its raw bytes.
void PrintTo(const BrokenMoves& c, std::ostream* out) {
    *out << c.name;
}

class BrokenMovesTest : public ::testing::TestWithParam<BrokenMoves> {};

TEST_P(BrokenMovesTest, NamesTheStep) {
    const BrokenMoves& c = GetParam();
    const auto moves = ParseLevelMoves(c.json);
    // Must be fatal, since the lines below read a problem that exists only on failure.
    ASSERT_FALSE(moves.ok()) << c.json;
    EXPECT_EQ(moves.problem().where, c.where);
    EXPECT_NE(moves.problem().what.find(c.mentions), std::string::npos) << moves.problem().what;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BrokenMovesTest,
    ::testing::Values(
        BrokenMoves{"CutShort", "[{\"bolt\": \"b1\"}", "moves", "not valid JSON"},
        BrokenMoves{"NotAList", R"({"bolt": "b1"})", "moves", "not a JSON list"},
        BrokenMoves{"TwoKeys", R"([{"bolt": "b1"}, {"bolt": "b2", "hole": "h1"}])", "step 2",
                    "expected one of"},
        BrokenMoves{"EmptyStep", R"([{"bolt": "b1"}, {}])", "step 2", "expected one of"},
        BrokenMoves{"BareText", R"([{"bolt": "b1"}, "b2"])", "step 2", "got \"b2\""},
        BrokenMoves{"UnknownMove", R"([{"tap": "b1"}])", "step 1", "unknown move \"tap\""},
        BrokenMoves{"NumberId", R"([{"bolt": 3}])", "step 1", "\"bolt\" needs a cell id"},
        BrokenMoves{"EmptyId", R"([{"hole": ""}])", "step 1", "\"hole\" needs a cell id"},
        BrokenMoves{"NegativeWait", R"([{"wait": -1}])", "step 1", "\"wait\""},
        BrokenMoves{"TextWait", R"([{"wait": "1"}])", "step 1", "\"wait\""},
        BrokenMoves{"HugeWait", R"([{"wait": 1e300}])", "step 1", "\"wait\""},
        // Nested past the reader's bound of 64.
        BrokenMoves{"TooDeep", kTooDeep, "moves", "not valid JSON"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
