// A/B option models: validation, the weighted choice (rolls, zero and all-zero weights), the
// choice kept once per installation, and the focus that overrides it.

#include "variables/ABAsset.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace Mirelo::VariableAsset;

namespace {

// A preference store in a fresh file, so that a second store on the same file is the next run.
class ABTest : public ::testing::Test {
protected:
    // The first call has nothing of its own to save. It only puts the store on this test's file in
    // place before the body runs.
    void SetUp() override { NextRun(); }
    // Runs before the fixture's destructor, so the store is uninstalled before its file is
    // deleted.
    void TearDown() override { engine::PlayerPrefs::Use(nullptr); }
    // The save has to come first: it writes the values held by the current store to the file that
    // the new store is then made on. With the order reversed, the values set in the previous run
    // would not reach the next one.
    void NextRun() {
        engine::PlayerPrefs::Save();
        engine::PlayerPrefs::Use(std::make_shared<engine::Preferences>(path));
    }
    // The running test's name is part of the file name, so two tests of this fixture never meet in
    // one file.
    std::string path = ::testing::TempDir() + "ab_prefs_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
    // The result of the removal is ignored, so a test that never wrote the file ends quietly as
    // well.
    ~ABTest() override { std::remove(path.c_str()); }
};

// Fills the fields directly and does not validate, so a test can build a model that Validate would
// reject. The id is fixed, which is why the tests below all use the key
// "mirelo_ab.reward_video.ab". The random source is left as the model makes it.
ABModelBasic Model(std::vector<ABOption> options, std::string focus = {}) {
    ABModelBasic model;
    model.id = "reward_video";
    model.options = std::move(options);
    model.focus = std::move(focus);
    return model;
}

// The result and the warning are separate expectations, since a model can be repaired with a
// warning and still be valid, as a negative weight is.
struct ValidateCase {
    std::string name;
    std::vector<ABOption> options;
    std::string focus;
    bool valid;
    // Empty when validation should log no warning at all.
    std::string warning;
    // The weights in option order after validation, which may change them in place.
    std::vector<int> weightsAfter;
};
// GoogleTest finds this by argument type and prints the case name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const ValidateCase& c, std::ostream* os) {
    *os << c.name;
}

class ABValidateTest : public ::testing::TestWithParam<ValidateCase> {};

// Runs Validate on a copy of the case's options, so repairs touch the model and not the shared
// parameter.
TEST_P(ABValidateTest, NamesTheFirstFault) {
    const ValidateCase& c = GetParam();
    ABModelBasic model = Model(c.options, c.focus);
    engine::ScopedLogCapture log;
    EXPECT_EQ(model.Validate(), c.valid);
    if (!c.warning.empty()) {
        EXPECT_EQ(log->Count(c.warning), 1u) << c.warning;
    }
    // Counts warnings of every text, so a second fault reported beside the expected one fails the
    // case too.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), c.warning.empty() ? 0u : 1u);
    std::vector<int> weights;
    for (const ABOption& option : model.options)
        weights.push_back(option.weight);
    EXPECT_EQ(weights, c.weightsAfter);
}

// Each faulty model carries a single fault. Only the negative weight is repaired: -4 becomes 0,
// the warning quotes the old value, and the model stays valid. The index in the empty-name message
// counts from 0, so the second option is index 1.
INSTANTIATE_TEST_SUITE_P(
    Models, ABValidateTest,
    ::testing::Values(
        ValidateCase{"Good", {{"A", 1}, {"B", 3}}, "", true, "", {1, 3}},
        ValidateCase{"GoodWithFocus", {{"A", 1}, {"B", 3}}, "B", true, "", {1, 3}},
        ValidateCase{"NoOptions", {}, "", false, "ABModel options should not be empty!", {}},
        ValidateCase{"EmptyName",
                     {{"A", 1}, {"", 1}},
                     "",
                     false,
                     "ABModel - option name should not be null or empty, index: 1",
                     {1, 1}},
        ValidateCase{"Duplicated",
                     {{"A", 1}, {"A", 2}},
                     "",
                     false,
                     "ABModel - option name is duplicated <A>",
                     {1, 2}},
        ValidateCase{"NegativeWeightBecomesZero",
                     {{"A", -4}, {"B", 1}},
                     "",
                     true,
                     "ABModel - option <A> has invalid weight: -4",
                     {0, 1}},
        ValidateCase{"UnknownFocus",
                     {{"A", 1}},
                     "C",
                     false,
                     "ABModel - invalid focus option <C> there are no option with that name!",
                     {1}}),
    [](const ::testing::TestParamInfo<ValidateCase>& i) { return i.param.name; });

// The position in byRoll is the roll itself, so {0, 0, 2} says that rolls 0 and 1 give option 0
// and roll 2 gives option 2.
struct RollCase {
    std::string name;
    std::vector<ABOption> options;
    // The index each roll 0, 1, 2, ... lands on.
    std::vector<int> byRoll;
};
void PrintTo(const RollCase& c, std::ostream* os) {
    *os << c.name;
}

class ABRollTest : public ::testing::TestWithParam<RollCase> {};

TEST_P(ABRollTest, ARollLandsOnTheLastOptionStartingAtOrBeforeIt) {
    const RollCase& c = GetParam();
    ABModelBasic model = Model(c.options);
    // Called for its side effect: it fills each option's stWeight, the start that a roll is
    // compared with.
    model.TotalWeight();
    for (size_t x = 0; x < c.byRoll.size(); ++x)
        EXPECT_EQ(model.IndexForRoll(static_cast<int>(x)), c.byRoll[x]) << "roll " << x;
}

// For weights 2, 0, 1 the starts are 0, 2, 2. Roll 2 reaches both B and C, and the later one wins,
// so the zero-weight B is passed over. With all weights zero, both starts are 0 and the last
// option takes roll 0. An empty model gives -1.
INSTANTIATE_TEST_SUITE_P(
    Models, ABRollTest,
    ::testing::Values(RollCase{"OneAndThree", {{"A", 1}, {"B", 3}}, {0, 1, 1, 1}},
                      RollCase{"ZeroWeightInTheMiddle", {{"A", 2}, {"B", 0}, {"C", 1}}, {0, 0, 2}},
                      RollCase{"AllZeroTakesTheLast", {{"A", 0}, {"B", 0}}, {1}},
                      RollCase{"NoOptions", {}, {-1}}),
    [](const ::testing::TestParamInfo<RollCase>& i) { return i.param.name; });

// A start is the sum of the weights before the option: 0 for A, 1 for B. The total is both
// returned and kept in _totalWeight.
TEST(ABWeights, TotalWeightFillsTheStarts) {
    ABModelBasic model = Model({{"A", 1}, {"B", 3}});
    EXPECT_EQ(model.TotalWeight(), 4);
    EXPECT_EQ(model.options[0].stWeight, 0);
    EXPECT_EQ(model.options[1].stWeight, 1);
    EXPECT_EQ(model._totalWeight, 4);
}

// The sum is 4,000,000,000, above the 32-bit int limit of 2,147,483,647. Wrapped to 32 bits it
// would come out as -294,967,296, which the first check would catch.
TEST(ABWeights, HugeWeightsDoNotOverflow) {
    ABModelBasic model = Model({{"A", 2'000'000'000}, {"B", 2'000'000'000}});
    EXPECT_GT(model.TotalWeight(), 0);
    EXPECT_GE(model.RandomByWeight(), 0);
}

// The starts are 0, 1 and 4 with a total of 4, so a roll below the total cannot reach the last
// option. Of 4000 draws about a quarter, 1000, go to A and 3000 to B. The standard deviation is
// about 27, which leaves the margin of 150 wide.
TEST(ABWeights, SeededChoicesFollowTheWeights) {
    ABModelBasic model = Model({{"A", 1}, {"B", 3}, {"Never", 0}});
    engine::Random random(2024);
    // The model gets only the address, so the generator must live until the last draw.
    model.random = &random;
    std::map<int, int> counts;
    for (int i = 0; i < 4000; ++i)
        ++counts[model.RandomByWeight()];
    EXPECT_EQ(counts.count(2), 0u) << "a weight of 0 is never chosen";
    EXPECT_NEAR(counts[0], 1000, 150);
    EXPECT_NEAR(counts[1], 3000, 150);
}

TEST_F(ABTest, TheChoiceIsStoredOnceAndReadOnTheNextRun) {
    engine::Random random(5);
    Ab_EnableOption first("ab.reward");
    // Assigning through the base reference replaces the base part of the typed model and leaves
    // the rest. It also overwrites the random pointer, so random must be set after this line.
    static_cast<ABModelBasic&>(first.typedModel()) = Model({{"off", 1}, {"on", 1}});
    first.typedModel().random = &random;
    first.option = std::make_shared<IntAsset>("ab.reward.option");
    first.enableOption = std::make_shared<BoolAsset>("ab.reward.enabled");
    first.EnsureOption();
    const std::string chosen = first.current();
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(engine::PlayerPrefs::GetString("mirelo_ab.reward_video.ab"), chosen);
    // The switch is true exactly when the option named "on" was chosen.
    EXPECT_EQ(first.enableOption->Value(), chosen == "on");

    // The next run: a random source that would choose differently is never asked.
    NextRun();
    // With equal weights, eight different seeds make it unlikely that a fresh draw would agree
    // with the stored name every time.
    for (uint64_t seed = 0; seed < 8; ++seed) {
        engine::Random other(seed);
        Ab_EnableOption next("ab.reward");
        static_cast<ABModelBasic&>(next.typedModel()) = Model({{"off", 1}, {"on", 1}});
        next.typedModel().random = &other;
        // No enableOption is set here, so EnsureOption also has to work with the index companion
        // alone.
        next.option = std::make_shared<IntAsset>("ab.reward.option");
        next.EnsureOption();
        EXPECT_EQ(next.current(), chosen) << "seed " << seed;
        EXPECT_EQ(next.option->Value(), chosen == "on" ? 1 : 0);
    }
}

// The focus wins only while it is set. Clearing it brings back the stored "A", which shows that
// reading the focused option does not overwrite the preference.
TEST_F(ABTest, AFocusOverridesTheStoredChoice) {
    engine::PlayerPrefs::SetString("mirelo_ab.reward_video.ab", "A");
    ABModelBasic model = Model({{"A", 1}, {"B", 3}}, "B");
    EXPECT_EQ(model.current(), "B");
    model.focus.clear();
    EXPECT_EQ(model.current(), "A");
}

// The name B stands at indices 0 and 2, and the later one is expected. Validate would reject this
// model for its duplicate, but assigning it directly skips that check.
TEST_F(ABTest, TheOptionIndexIsTheLastOptionOfTheChosenName) {
    engine::PlayerPrefs::SetString("mirelo_ab.reward_video.ab", "B");
    AB_NormalAsset asset("ab.normal");
    static_cast<ABModelBasic&>(asset.typedModel()) = Model({{"B", 1}, {"A", 1}, {"B", 1}});
    asset.option = std::make_shared<IntAsset>("i");
    // Starts at 1, the index of the other name, so an InitOption that writes nothing is noticed.
    asset.option->Value(1);
    asset.InitOption();
    EXPECT_EQ(asset.option->Value(), 2);
}

// The stored name matches no option, so the index falls back to 0. Both calls meet the same
// mismatch, yet the log may name it only once.
TEST_F(ABTest, AStoredChoiceThatNamesNoOptionIsNamedOnce) {
    engine::PlayerPrefs::SetString("mirelo_ab.reward_video.ab", "Renamed");
    AB_NormalAsset asset("ab.normal");
    static_cast<ABModelBasic&>(asset.typedModel()) = Model({{"A", 1}, {"B", 1}});
    asset.option = std::make_shared<IntAsset>("i");
    asset.option->Value(1);
    engine::ScopedLogCapture log;
    asset.EnsureOption();
    asset.InitOption();
    EXPECT_EQ(asset.option->Value(), 0);
    EXPECT_EQ(log->Count("ABModel - current option <Renamed> of <reward_video> names no option, "
                         "option 0 is used"),
              1u);
}

// The missing weight of B is accepted, while the -2 of A is set to 0 during the read. The second
// text fails on a name that is a number, and the failed read must leave the earlier two options in
// place.
TEST_F(ABTest, ReadingAModelFromJsonValidatesIt) {
    AB_NormalAsset asset("ab.normal");
    engine::ScopedLogCapture log;
    asset.FromJson(R"({"id":"x","focus":"","options":[{"name":"A","weight":-2},{"name":"B"}]})");
    EXPECT_EQ(asset.typedModel().id, "x");
    ASSERT_EQ(asset.typedModel().options.size(), 2u);
    EXPECT_EQ(asset.typedModel().options[0].weight, 0);
    EXPECT_EQ(log->Count("ABModel - option <A> has invalid weight: -2"), 1u);
    asset.FromJson(R"({"options":[{"name":5}]})");
    EXPECT_EQ(log->Count("parse json error: options[0] name not a text", true), 1u);
    EXPECT_EQ(asset.typedModel().options.size(), 2u) << "the model read before is kept";
}

} // namespace
