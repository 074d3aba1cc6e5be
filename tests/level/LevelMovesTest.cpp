/*
 * Checks the JSON form of recorded level moves: reading, writing and the errors for malformed
 * lists. Each move is an object with a single key that decides its kind, and its value is a cell
 * id or a number of seconds. Writing and reading back must give equal moves.
 */
#include "level/LevelMoves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = LevelMove::Kind;

TEST(LevelMovesTest, ReadsTheFourForms) {
    const auto moves =
        ParseLevelMoves(R"([{"bolt": "b1"}, {"hole": "h3"}, {"wait": 1.5}, {"turbine": "t1"},
                            {"wait": 0}])");
    // Fields are kind, id and wait; the one that a kind does not use stays empty or zero.
    const std::vector<LevelMove> expected = {{Kind::PickBolt, "b1", 0},
                                             {Kind::TapHole, "h3", 0},
                                             {Kind::Wait, "", 1.5f},
                                             {Kind::ToggleTurbine, "t1", 0},
                                             {Kind::Wait, "", 0}};
    EXPECT_EQ(moves, expected);
    EXPECT_TRUE(ParseLevelMoves("[]").empty());
}

TEST(LevelMovesTest, WritingAndReadingGivesTheSameMoves) {
    // The ids hold quotes, a backslash and a UTF-8 letter, so they break if the writer does not
    // escape them. The wait of 0.1f must come out as 0.1 and not with the digits of its float
    // rounding.
    const std::vector<LevelMove> moves = {{Kind::PickBolt, "bolt \"7\"\\", 0},
                                          {Kind::Wait, "", 0.1f},
                                          {Kind::TapHole, "h\xC3\xA4", 0},
                                          {Kind::ToggleTurbine, "t1", 0},
                                          {Kind::Wait, "", 2}};
    const std::string json = LevelMovesToJson(moves);
    EXPECT_EQ(ParseLevelMoves(json), moves) << json;
    EXPECT_NE(json.find("{\"wait\": 0.1}"), std::string::npos) << json;
    EXPECT_EQ(ParseLevelMoves(LevelMovesToJson({})), std::vector<LevelMove>{});
}

TEST(LevelMovesTest, AnythingElseNamesTheStep) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // Steps count from 1 in the messages. The number 1e300 is valid JSON but lies beyond the range
    // of a float, so it is refused like a negative wait.
    const Case cases[] = {
        {"[{\"bolt\": \"b1\"}", "not valid JSON"},
        {R"({"bolt": "b1"})", "not a JSON list"},
        {R"([{"bolt": "b1"}, {"bolt": "b2", "hole": "h1"}])", "step 2"},
        {R"([{"bolt": "b1"}, {}])", "step 2"},
        {R"([{"bolt": "b1"}, "b2"])", "step 2"},
        {R"([{"tap": "b1"}])", "step 1: unknown move \"tap\""},
        {R"([{"bolt": 3}])", "step 1: \"bolt\" needs a cell id"},
        {R"([{"hole": ""}])", "step 1: \"hole\" needs a cell id"},
        {R"([{"wait": -1}])", "step 1: \"wait\""},
        {R"([{"wait": "1"}])", "step 1: \"wait\""},
        {R"([{"wait": 1e300}])", "step 1: \"wait\""},
    };
    for (const Case& c : cases) {
        try {
            ParseLevelMoves(c.json);
            ADD_FAILURE() << c.json;
        } catch (const LevelMovesError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

} // namespace
