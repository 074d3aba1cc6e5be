// Lists and collections: element edits with and without the element cache, the selected element
// following its index, and the two random walks.

#include "variables/ListAsset.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace Mirelo::VariableAsset;

namespace {

// A list of texts with both companions, not yet bound.
struct Selectable {
    // Writes _value directly, so the list sends no change notification and the companions stay
    // untouched until Bind. The list keeps a pointer to this object's generator, so a copied
    // Selectable would still draw from the original's.
    Selectable(std::vector<std::string> items, uint64_t seed = 7) : random(seed) {
        list->_value = std::move(items);
        list->selectedIndex = index;
        list->selectedAsset = selected;
        list->random = &random;
    }
    engine::Random random;
    std::shared_ptr<ListStringAsset> list = std::make_shared<ListStringAsset>("names");
    std::shared_ptr<IntAsset> index = std::make_shared<IntAsset>("names.index");
    std::shared_ptr<StringAsset> selected = std::make_shared<StringAsset>("names.selected");
};

struct CacheCase {
    std::string name;
    bool enableCache;
};
void PrintTo(const CacheCase& c, std::ostream* os) {
    *os << c.name;
}

class ListEditTest : public ::testing::TestWithParam<CacheCase> {};

// The same edits must give the same answers with and without the cache. The list goes from 1, 2, 2
// to 1, 2, then 1, 5, then 5, and finally 8, 9.
TEST_P(ListEditTest, ContainsFollowsEveryEdit) {
    ListIntAsset list("ids");
    list.enableCache = GetParam().enableCache;
    list.Add(1);
    list.Add(2);
    list.Add(2);
    EXPECT_TRUE(list.Contains(2));
    // Removes one element, not every equal one. A cache that simply forgot the value here would
    // wrongly deny the 2 that is left.
    EXPECT_TRUE(list.Remove(2));
    EXPECT_TRUE(list.Contains(2)) << "one 2 is still there";
    list.Set(1, 5);
    EXPECT_FALSE(list.Contains(2));
    EXPECT_TRUE(list.Contains(5));
    // Indices outside the list, on either side, are ignored and leave the count at 2.
    list.RemoveAt(7);
    list.RemoveAt(-1);
    EXPECT_EQ(list.Count(), 2);
    list.RemoveAt(0);
    EXPECT_FALSE(list.Contains(1));
    EXPECT_FALSE(list.Remove(1));
    // A write of the whole list rebuilds the cache on its change notification.
    list.Value(std::vector<int>{8, 9});
    EXPECT_TRUE(list.Contains(9));
    EXPECT_FALSE(list.Contains(5));
    EXPECT_EQ(list[1], 9);
}

INSTANTIATE_TEST_SUITE_P(Lists, ListEditTest,
                         ::testing::Values(CacheCase{"WithCache", true},
                                           CacheCase{"WithoutCache", false}),
                         [](const ::testing::TestParamInfo<CacheCase>& i) { return i.param.name; });

TEST(ListSelection, BindSelectsTheFirstAndFollowsTheIndex) {
    Selectable s({"ann", "bob", "cid"});
    // Set to 2 beforehand to show that Bind puts the index back to 0 and does not keep the old
    // selection.
    s.index->Value(2);
    s.list->Bind();
    EXPECT_EQ(s.index->Value(), 0);
    EXPECT_EQ(s.selected->Value(), "ann");
    s.index->Value(1);
    EXPECT_EQ(s.selected->Value(), "bob");
    // Past the end: the index is kept at the last element.
    s.index->Value(9);
    EXPECT_EQ(s.index->Value(), 2);
    EXPECT_EQ(s.selected->Value(), "cid");
    EXPECT_EQ(s.index->min, 0);
    EXPECT_EQ(s.index->max, 2);
}

// The first list has both companions but no elements, the second an element but no selectedAsset.
// Bind must refuse both and leave _binded false.
TEST(ListSelection, BindNeedsBothCompanionsAndElements) {
    Selectable empty({});
    empty.list->Bind();
    EXPECT_FALSE(empty.list->_binded);
    Selectable alone({"a"});
    alone.list->selectedAsset = nullptr;
    alone.list->Bind();
    EXPECT_FALSE(alone.list->_binded);
}

// Removing the last of three elements leaves index 2 without an element. Validate lowers the upper
// bound to 1 and moves the index there, and the selected text follows.
TEST(ListSelection, ValidateMovesAnIndexPastTheEndToTheLast) {
    Selectable s({"a", "b", "c"});
    s.list->Bind();
    s.index->Value(2);
    s.list->RemoveAt(2);
    s.list->Validate();
    EXPECT_EQ(s.index->Value(), 1);
    EXPECT_EQ(s.selected->Value(), "b");
    EXPECT_EQ(s.index->max, 1);
}

// The count must be at least 2, as with a single element no index other than the current one
// exists.
struct RandomCase {
    std::string name;
    size_t count;
    int current;
    uint64_t seed;
};
void PrintTo(const RandomCase& c, std::ostream* os) {
    *os << c.name;
}

class RandomizeTest : public ::testing::TestWithParam<RandomCase> {};

// Draws 200 times from the same starting index. Even with ten elements that is about 22 draws for
// each of the nine others, so each of them should turn up.
TEST_P(RandomizeTest, Randomize1NeverPicksTheCurrentIndex) {
    const RandomCase& c = GetParam();
    std::vector<std::string> items;
    for (size_t i = 0; i < c.count; ++i)
        items.push_back("item" + std::to_string(i));
    Selectable s(items, c.seed);
    s.list->Bind();
    std::set<int> seen;
    for (int round = 0; round < 200; ++round) {
        // Put back in every round, because Randomize1 moves the index to its pick.
        s.index->Value(c.current);
        const int picked = s.list->Randomize1();
        EXPECT_NE(picked, c.current);
        EXPECT_EQ(s.selected->Value(), items[static_cast<size_t>(picked)]);
        seen.insert(picked);
    }
    EXPECT_EQ(seen.size(), c.count - 1) << "every other index comes up";
}

// Takes as many steps as there are elements. Each step must differ from the one before, the first
// from the current index, and together they must visit every index. With two elements and index 0
// the walk can only be 1, 0.
TEST_P(RandomizeTest, RandomizeWalksARandomOrderWithoutRepeatingTheCurrent) {
    const RandomCase& c = GetParam();
    std::vector<std::string> items(c.count, "x");
    Selectable s(items, c.seed);
    s.list->Bind();
    s.index->Value(c.current);
    engine::ScopedLogCapture log;
    std::set<int> seen;
    int previous = c.current;
    for (size_t step = 0; step < c.count; ++step) {
        const int next = s.list->Randomize();
        EXPECT_NE(next, previous);
        EXPECT_EQ(s.index->Value(), next);
        seen.insert(next);
        previous = next;
    }
    EXPECT_EQ(seen.size(), c.count) << "one walk of the order visits every index";
    ASSERT_EQ(s.list->randomMap.size(), c.count);
    // A set as large as the order itself proves that no index occurs twice in it.
    std::set<int> order(s.list->randomMap.begin(), s.list->randomMap.end());
    EXPECT_EQ(order.size(), c.count);
    EXPECT_EQ(log->Count("Generated: ", true), 1u) << "the order is made once";
}

// Covers a current index at either end and in the middle, and the smallest list that still leaves
// a choice.
INSTANTIATE_TEST_SUITE_P(
    Lists, RandomizeTest,
    ::testing::Values(RandomCase{"ThreeAtTheLast", 3, 2, 1}, RandomCase{"ThreeAtTheFirst", 3, 0, 2},
                      RandomCase{"TwoAtTheFirst", 2, 0, 3}, RandomCase{"TenInTheMiddle", 10, 4, 4}),
    [](const ::testing::TestParamInfo<RandomCase>& i) { return i.param.name; });

// Equal seeds and equal counts must give equal orders. Neither list is bound, so Randomize does
// not depend on Bind.
TEST(ListRandom, TheSameSeedGivesTheSameOrder) {
    Selectable first({"a", "b", "c", "d", "e"}, 99), second({"a", "b", "c", "d", "e"}, 99);
    first.list->Randomize();
    second.list->Randomize();
    EXPECT_EQ(first.list->randomMap, second.list->randomMap);
}

// -1 stands for no pick, so a caller must check for it before using the result as an index.
TEST(ListRandom, AnEmptyListPicksNothing) {
    Selectable s({});
    EXPECT_EQ(s.list->Randomize1(), -1);
    EXPECT_EQ(s.list->Randomize(), -1);
}

// The order for three elements has no place for the fourth, so the next call has to build one of
// size 4.
TEST(ListRandom, TheOrderIsMadeAgainWhenTheCountChanges) {
    Selectable s({"a", "b", "c"});
    s.list->Randomize();
    s.list->Add("d");
    s.list->Randomize();
    EXPECT_EQ(s.list->randomMap.size(), 4u);
}

// Both lists join to "abc", so a hash over the joined text alone could not tell them apart. The
// split between elements has to count as well.
TEST(ListStrings, TheHashFollowsTheTextsAndTheirSplit) {
    ListStringAsset a("a"), b("b");
    a.Value(std::vector<std::string>{"ab", "c"});
    b.Value(std::vector<std::string>{"a", "bc"});
    EXPECT_NE(a.TextsHash(), b.TextsHash());
    b.Value(std::vector<std::string>{"ab", "c"});
    EXPECT_EQ(a.TextsHash(), b.TextsHash());
    EXPECT_EQ(a.TotalItems(), 2);
}

// The invalid index is logged and the selected value stays at the first element, 1, which Bind had
// chosen.
TEST(Collection, AnIndexOutOfRangeIsNamed) {
    FloatCollectionAsset sizes("sizes");
    auto index = std::make_shared<IntAsset>("i");
    auto selected = std::make_shared<FloatAsset>("s");
    sizes.selectedIndex = index;
    sizes.selectedAsset = selected;
    sizes._value = {1.f, 2.f};
    sizes.Bind();
    engine::ScopedLogCapture log;
    index->Value(-1);
    EXPECT_EQ(log->Count("Invalid Index -1"), 1u);
    EXPECT_EQ(selected->Value(), 1.f);
}

// Reading replaces one element by two. The selected value becomes 4.5 without a write to the
// index, and index 1, which did not exist before, now selects 6.
TEST(Collection, ReadingJsonKeepsTheCompanionsAndBindsAgain) {
    FloatCollectionAsset sizes("sizes");
    auto index = std::make_shared<IntAsset>("i");
    auto selected = std::make_shared<FloatAsset>("s");
    sizes.selectedIndex = index;
    sizes.selectedAsset = selected;
    sizes._value = {1.f};
    sizes.Bind();
    sizes.FromJson("[4.5, 6]");
    EXPECT_EQ(sizes.selectedIndex, index);
    EXPECT_EQ(selected->Value(), 4.5f);
    index->Value(1);
    EXPECT_EQ(selected->Value(), 6.f);
}

} // namespace

namespace {

// The elements were written straight to _value with the cache off, so no edit ever entered them.
// The cache has to be built from the list itself; if Add started it with only "cid", "bob" would
// be missing.
TEST(ListCache, ACacheSwitchedOnAfterTheListWasWrittenStillFindsItsElements) {
    ListStringAsset list("names");
    list._value = {"ann", "bob"};
    list.enableCache = true;
    EXPECT_TRUE(list.Contains("ann"));
    list.Add("cid");
    EXPECT_TRUE(list.Contains("bob"));
    EXPECT_TRUE(list.Contains("cid"));
    list.Remove("ann");
    EXPECT_FALSE(list.Contains("ann"));
}

} // namespace
