/*
 * Checks the pet catalogue from lookup to scene object. The first tests fill catalogues by hand
 * and query them by level, id, card and sticker; the later ones parse JSON through FromJson, with
 * look files served from a map, and then build pets from the result under a headless engine.
 * Broken input comes in tables of cases, each paired with the text of the problem it must give.
 * The fixture captures the log, because several rules are about how often something is logged. The
 * character hook and the preferences are shared by the whole process, so tests that replace them
 * rely on their being put back.
 */
#include "meta/pets/PetConfigAsset.h"

#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "meta/GameService.h"
#include "meta/UserDataService.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A catalogue of the given unlocks (id, level), one pet per unlock, and the card rewards given.
std::shared_ptr<PetConfigAsset> Catalogue(std::vector<LevelUnlock> unlocks) {
    auto asset = std::make_shared<PetConfigAsset>();
    // The other pet fields keep their defaults, since the lookups under test go by id alone.
    for (const LevelUnlock& unlock : unlocks) {
        GroupPet pet;
        pet.id = unlock.id;
        asset->petConfigs.push_back(pet);
    }
    // The move has to come after the loop, which still reads the unlocks.
    asset->levelUnlocks = std::move(unlocks);
    return asset;
}

// Reads the named files from a map instead of the assets folder.
PetConfigAsset::ReadAsset Files(std::map<std::string, std::string> files) {
    // The reader owns the map, so it stays valid after this function has returned.
    return [files = std::move(files)](std::string_view path) -> std::optional<std::string> {
        const auto it = files.find(std::string(path));
        // No value means a missing file, which the loader reports differently from a file it can't
        // parse.
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
}

// A good look file that also leaves things out on purpose. Body has an empty parent and hangs on
// the root, and Head names Body, which comes before it. The alpha track gives no interpolation and
// the released half gives no scale, so both must come out as defaults. A key is [time, x, y, z]:
// the head turns about z from -3 at 0 s to 3 at 0.8 s.
const std::string kLook = R"({
  "trapped": {
    "scale": [0.5, 0.5, 0.5], "offset": [0, -0.8, 0],
    "parts": [
      {"name": "Body", "sprite": "bolt", "parent": "", "position": [0, -0.2], "order": 0},
      {"name": "Head", "sprite": "bolt", "parent": "Body", "position": [0, 0.5], "rotation": 10,
       "scale": [2, 2], "order": 2}
    ],
    "animations": [
      {"name": "sad", "length": 1.6, "loop": true, "tracks": [
        {"path": "Body/Head", "property": "rotation", "interpolation": "smooth",
         "keys": [[0, 0, 0, -3], [0.8, 0, 0, 3]]},
        {"path": "Body", "property": "alpha", "keys": [[0, 1, 0, 0]]}
      ]}
    ],
    "sounds": ["pet-cat"]
  },
  "released": {"parts": [{"name": "Body", "sprite": "bolt"}],
               "animations": [{"name": "run", "loop": true, "tracks": []}]}
})";

// Opens the object and its pet list but closes neither: the argument must end the list and the
// object, usually with kUnlocks and "}".
std::string PetsJson(const std::string& petsAndMore) {
    return R"({"petConfigs": [)" + petsAndMore;
}

// Base of the tests here. It mutes stderr, since many cases log errors on purpose, and reads those
// messages from the capture instead.
class PetConfigAssetTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderr(false); }
    // The hook is static and a test may set it to a lambda that refers to its own locals, so it
    // must not survive into the next test.
    void TearDown() override { PetConfigAsset::attachCharacter = nullptr; }
    ScopedLogCapture log;
};

// ---- the unlock step -------------------------------------------------------------------------

struct StepCase {
    // Becomes part of the test's name, so it has to be unique in its table and made of letters,
    // digits or underscores.
    const char* name;
    std::vector<LevelUnlock> unlocks;
    // level -> pet id
    std::vector<std::pair<int, std::string>> expected;
};

// GoogleTest finds this by argument type and prints the name on a failure; without it the
// parameter would be shown as raw bytes.
void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.name;
}

class PetIdAtTest : public PetConfigAssetTest, public ::testing::WithParamInterface<StepCase> {};

// One case walks several levels, and the level is added to the message because the ids alone don't
// tell which step failed.
TEST_P(PetIdAtTest, GivesThePetOfTheStepTheLevelFallsIn) {
    const auto asset = Catalogue(GetParam().unlocks);
    for (const auto& [level, id] : GetParam().expected)
        EXPECT_EQ(asset->GetPetIdAt(level), id) << "level " << level;
}

// An unlock level belongs to the new pet: with steps at 0, 5 and 10, level 4 gives Mittens, 5
// gives B and 10 gives C. The first entry also covers what lies below it, so Mittens with unlock
// level 3 is still the answer at level 1. With no entries the id is empty.
INSTANTIATE_TEST_SUITE_P(
    Unlocks, PetIdAtTest,
    ::testing::Values(StepCase{"ThreeSteps",
                               {{"Mittens", 0, ""}, {"B", 5, ""}, {"C", 10, ""}},
                               {{-3, "Mittens"},
                                {0, "Mittens"},
                                {1, "Mittens"},
                                {4, "Mittens"},
                                {5, "B"},
                                {9, "B"},
                                {10, "C"},
                                {11, "C"},
                                {100, "C"}}},
                      StepCase{"FirstPetOwnsLevelsBelowTheSecond",
                               {{"Mittens", 3, ""}, {"B", 5, ""}},
                               {{1, "Mittens"}, {4, "Mittens"}, {5, "B"}, {6, "B"}}},
                      StepCase{"OneEntry", {{"Solo", 7, ""}}, {{1, "Solo"}, {9, "Solo"}}},
                      StepCase{"NoEntries", {}, {{1, ""}}}),
    [](const ::testing::TestParamInfo<StepCase>& param) { return std::string(param.param.name); });

// The fallback is reached in two ways: the step names a pet that has no group, or there is no step
// at all. Only the lookup by level falls back; the lookup by id gives null.
TEST_F(PetConfigAssetTest, GroupAtLevelFallsBackToTheDefaultPet) {
    auto asset = Catalogue({{"Mittens", 0, ""}, {"B", 5, ""}});
    EXPECT_EQ(asset->GetGroupPetAtLevel(6)->id, "B");
    // Removes B's group but keeps its unlock, so level 6 still leads to the id "B", which now
    // matches nothing.
    asset->petConfigs.pop_back();
    EXPECT_EQ(asset->GetGroupPetAtLevel(6)->id, "Mittens") << "B has no group";
    asset->levelUnlocks.clear();
    EXPECT_EQ(asset->GetGroupPetAtLevel(6)->id, "Mittens") << "no unlocks at all";
    EXPECT_EQ(asset->GetPetConfig(""), nullptr);
    EXPECT_EQ(asset->GetPetConfig("mittens"), nullptr) << "ids match exactly";
}

TEST_F(PetConfigAssetTest, UnlockLevelsAndSorting) {
    // Entered out of order, 10, 0, 5, so that the sort has work to do.
    auto asset = Catalogue({{"C", 10, "Cee"}, {"Mittens", 0, "Mittens"}, {"B", 5, "Bee"}});
    asset->SortLevelUnlocks();
    ASSERT_EQ(asset->levelUnlocks.size(), 3u);
    EXPECT_EQ(asset->levelUnlocks[0].id, "Mittens");
    EXPECT_EQ(asset->levelUnlocks[2].id, "C");
    // True only on the exact unlock level: 5 unlocks B, while 6 merely falls in B's step.
    EXPECT_TRUE(asset->IsLevelUnlockPet(5));
    EXPECT_FALSE(asset->IsLevelUnlockPet(6));
    EXPECT_EQ(asset->GetLevelUnlock("B")->name, "Bee");
    EXPECT_EQ(asset->GetLevelUnlock("D"), nullptr);
}

// ---- cards and stickers ----------------------------------------------------------------------

std::shared_ptr<PetConfigAsset> Cards() {
    // Four reward rows shared by the card tests. Group 1 holds levels 1, 3 and 4 and group 2 holds
    // level 2. Spellings differ on purpose: the sticker " Cat " has spaces and the sheet says "DOG
    // " with a trailing one. No sticker is called ghost, and its reward cell is empty.
    auto asset = std::make_shared<PetConfigAsset>();
    asset->cardConfigs = {{"meadow", nullptr, nullptr, "card_meadow", "hidden"}};
    asset->stickerConfigs = {{" Cat ", nullptr, "sticker_cat"}, {"dog", nullptr, "sticker_dog"}};
    // An EXPECT, because an ASSERT returns void on failure and wouldn't compile in a function that
    // returns a value.
    EXPECT_TRUE(
        asset->ParseCardConfig("group\tlevel\tstickerBackground\tstickerPet\tstickerReward\n"
                               "1\t1\tmeadow\tcat\tundo\n"
                               "2\t2\tforest\tdog\tunscrew\n"
                               "1\t3\tmeadow\tDOG \tundo:2;unscrew\n"
                               "1\t4\tmeadow\tghost\t\n"));
    return asset;
}

// One level brings the whole card: level 3 is in group 1, so the rows of levels 1, 3 and 4 come
// back in sheet order, with the stickers that their pets match.
TEST_F(PetConfigAssetTest, CardRewardOfALevelBringsItsGroupAndStickers) {
    const auto asset = Cards();
    // The sheet trims its cells; an entry set by hand may still carry spaces.
    asset->cardRewardConfigs[2].stickerPet = "DOG ";
    const CardRewardLookup found = asset->GetCardRewardConfig(3);
    ASSERT_TRUE(found.reward);
    EXPECT_EQ(found.reward->stickerPet, "DOG ");
    ASSERT_EQ(found.group.size(), 3u);
    EXPECT_EQ(found.group[0].level, 1);
    EXPECT_EQ(found.group[1].level, 3);
    EXPECT_EQ(found.group[2].level, 4);
    // Three rows give two stickers: cat finds " Cat ", "DOG " finds dog, and ghost is left out
    // instead of leaving an empty slot.
    ASSERT_EQ(found.stickers.size(), 2u) << "ghost has no sticker";
    EXPECT_EQ(found.stickers[0].id, " Cat ");
    EXPECT_EQ(found.stickers[1].id, "dog");
    // A match that differs in spelling is logged as the row's text, an arrow and the sticker's id.
    // The second space after the arrow belongs to the id " Cat ", and the next line has the row's
    // trailing space before the arrow.
    EXPECT_EQ(log->Count("Sticker cat ->  Cat "), 1u);
    EXPECT_EQ(log->Count("Sticker DOG  -> dog"), 1u);

    // A level without a row gives an empty result, not a fallback as for pets.
    const CardRewardLookup none = asset->GetCardRewardConfig(9);
    EXPECT_FALSE(none.reward);
    EXPECT_TRUE(none.group.empty());
    EXPECT_TRUE(none.stickers.empty());
    // Card ids are compared exactly, unlike sticker ids, which ignore case and outer spaces.
    EXPECT_NE(asset->GetCardConfig("meadow"), nullptr);
    EXPECT_EQ(asset->GetCardConfig("Meadow"), nullptr);
}

// The level of the pet's first row decides. Dog is on levels 2 and 3, so it counts as collected
// from 2 on, and the level itself is included.
TEST_F(PetConfigAssetTest, StickerIsCollectedFromItsLevelOn) {
    const auto asset = Cards();
    EXPECT_FALSE(asset->IsStickerCollected("dog", 1));
    EXPECT_TRUE(asset->IsStickerCollected("Dog", 2)) << "the first entry of dog, ignoring case";
    EXPECT_TRUE(asset->IsStickerCollected("CAT", 1));
    EXPECT_FALSE(asset->IsStickerCollected("cat", 0));
    EXPECT_FALSE(asset->IsStickerCollected("yarn", 99)) << "no entry";
}

struct RewardCase {
    // Used as the test's name, under the same limits as in StepCase.
    const char* name;
    std::string text;
    std::vector<Reward> rewards;
};

void PrintTo(const RewardCase& c, std::ostream* out) {
    *out << c.name;
}

class RewardTextTest : public PetConfigAssetTest,
                       public ::testing::WithParamInterface<RewardCase> {};

// Whole lists are compared, so order, type and amount all have to match.
TEST_P(RewardTextTest, ImportsAsBoosterRewards) {
    EXPECT_EQ(PetConfigAsset::ParseRewards(GetParam().text), GetParam().rewards);
}

// Parts are split at ";" and an amount follows ":". "undo:2;unscrew" gives two undo and one
// unscrew, because an amount that is absent or unreadable counts as 1. Empty parts add nothing, so
// ";;RETRY;" is a single reward, and its id keeps its capitals.
INSTANTIATE_TEST_SUITE_P(
    Texts, RewardTextTest,
    ::testing::Values(RewardCase{"UndoTwoAndUnscrew",
                                 "undo:2;unscrew",
                                 {{"booster", "undo", 2}, {"booster", "unscrew", 1}}},
                      RewardCase{"AmountThatIsNoNumberIsOne", "undo:x", {{"booster", "undo", 1}}},
                      RewardCase{"EmptyPartsAreSkipped", ";;RETRY;", {{"booster", "RETRY", 1}}},
                      RewardCase{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<RewardCase>& param) {
        return std::string(param.param.name);
    });

TEST_F(PetConfigAssetTest, ASheetThatReadsNothingKeepsTheRewards) {
    auto asset = Cards();
    // Set only so that the failure message has a source to name.
    asset->cardConfigUrl = "https://sheets.example/export";
    // A header with no rows fails just as empty text does. Both leave the four earlier rewards in
    // place and log one message each, hence the count of two below.
    EXPECT_FALSE(asset->ParseCardConfig("group\tlevel\n"));
    EXPECT_FALSE(asset->ParseCardConfig(""));
    EXPECT_EQ(asset->cardRewardConfigs.size(), 4u);
    EXPECT_EQ(log->Count("Failed to parse card reward configs:\nhttps://sheets.example/export"),
              2u);
}

TEST_F(PetConfigAssetTest, CardRewardCheckNamesTheFirstBadRow) {
    // A copy, so the rows can be changed freely and outlive the catalogue they came from, which is
    // gone after this line.
    std::vector<CardRewardConfig> rows = Cards()->cardRewardConfigs;
    // Drops the ghost row, which has no reward, leaving levels 1, 2 and 3 as the good starting
    // point.
    rows.pop_back();
    EXPECT_TRUE(PetConfigAsset::CheckCardRewards(rows).ok());
    // Moves the forest row into group 1, whose other rows use meadow; a group must keep one
    // background. Row numbers in the problem count the sheet's header as row 1, so index 1 is row
    // 3.
    rows[1].group = 1;
    EXPECT_EQ(PetConfigAsset::CheckCardRewards(rows).problem().Text(),
              "row 3: group 1 is drawn with both meadow and forest");
    // A default row has no usable level, and that is the problem reported for it.
    rows[1] = {};
    EXPECT_EQ(PetConfigAsset::CheckCardRewards(rows).problem().Text(),
              "row 3: expected a level of at least 1");
}

// ---- the shipped catalogue -------------------------------------------------------------------

TEST_F(PetConfigAssetTest, ShippedCatalogueHasTheEightPetsAndTwelveRewards) {
    const auto asset = PetConfigAsset::Load().value();
    // In the order the catalogue must have, by rising unlock level. The name shown equals the id
    // for each of these pets.
    const std::vector<std::pair<std::string, int>> unlocks = {
        {"Mittens", 0}, {"Biscuit", 2}, {"Pip", 3},   {"Clover", 5},
        {"Ember", 6},   {"Bamboo", 8},  {"Sunny", 9}, {"Hazel", 11}};
    // Both sizes are asserted before the loop, which would otherwise index past a shorter list.
    ASSERT_EQ(asset->levelUnlocks.size(), unlocks.size());
    ASSERT_EQ(asset->petConfigs.size(), unlocks.size());
    for (size_t i = 0; i < unlocks.size(); ++i) {
        EXPECT_EQ(asset->levelUnlocks[i].id, unlocks[i].first);
        EXPECT_EQ(asset->levelUnlocks[i].levelUnlock, unlocks[i].second);
        EXPECT_EQ(asset->levelUnlocks[i].name, unlocks[i].first);
        EXPECT_NE(asset->GetPetConfig(unlocks[i].first), nullptr);
    }
    EXPECT_EQ(asset->GetPetConfig("Pip")->type, PetType::Bird);
    EXPECT_EQ(asset->GetPetConfig("Sunny")->type, PetType::Bird);
    EXPECT_EQ(asset->GetPetConfig("Hazel")->type, PetType::Normal);
    EXPECT_EQ(asset->cardConfigs.size(), 3u);
    EXPECT_EQ(asset->stickerConfigs.size(), 12u);
    ASSERT_EQ(asset->cardRewardConfigs.size(), 12u);
    for (int level = 1; level <= 12; ++level) {
        const CardRewardLookup found = asset->GetCardRewardConfig(level);
        // An ASSERT, since the lines below read through the reward.
        ASSERT_TRUE(found.reward) << level;
        // Four levels share a card, and the integer division finds which: level 4 gives 3 / 4 + 1
        // = 1, level 5 gives 2 and level 12 gives 3, matching the three cards.
        EXPECT_EQ(found.reward->group, (level - 1) / 4 + 1) << level;
        EXPECT_EQ(found.group.size(), 4u) << level;
        EXPECT_EQ(found.stickers.size(), 4u) << level;
        EXPECT_NE(asset->GetCardConfig(found.reward->stickerBackground), nullptr) << level;
        EXPECT_FALSE(found.reward->rewards.empty()) << level;
    }
    EXPECT_EQ(asset->GetCardRewardConfig(4).reward->rewards,
              (std::vector<Reward>{{"booster", "undo", 2}, {"booster", "unscrew", 1}}));
}

// ---- loading ---------------------------------------------------------------------------------

struct BadCatalogue {
    const char* name;
    std::string json;
    // The start of the expected text, not all of it, so a parser's own details may follow.
    const char* problem;
};

void PrintTo(const BadCatalogue& c, std::ostream* out) {
    *out << c.name;
}

class BadCatalogueTest : public PetConfigAssetTest,
                         public ::testing::WithParamInterface<BadCatalogue> {};

TEST_P(BadCatalogueTest, IsAProblemNamingTheFileAndField) {
    // No look file can be read here, so the result depends on the document alone.
    const auto asset = PetConfigAsset::FromJson(GetParam().json, "pets.json", Files({}));
    // Stops here if the load succeeded, as there would be no problem to read.
    ASSERT_FALSE(asset.ok()) << "no problem";
    const std::string text = asset.problem().Text();
    // rfind with position 0 tries only the start of the text, so this is a "starts with" check.
    EXPECT_EQ(text.rfind(GetParam().problem, 0), 0u) << text;
    EXPECT_EQ(log->entries().size(), 0u) << "the caller logs it";
}

// Ends the pet list and adds an empty unlock list, but leaves the object open so that a case can
// add more fields; the caller supplies the last "}".
const std::string kUnlocks = R"(], "levelUnlocks": [])";

// Every pet is valid and has its own id, p0, p1 and so on, so nothing but the number of entries
// can be rejected.
std::string ManyPets(int count) {
    std::string pets;
    for (int i = 0; i < count; ++i)
        pets +=
            (i ? ", " : "") + ("{\"id\": \"p" + std::to_string(i) + "\", \"type\": \"Normal\"}");
    return PetsJson(pets + kUnlocks + "}");
}

// A problem reads as file, field, then reason, with list indexes from 0: the second pet with id A
// is reported at petConfigs[1].id. Each document breaks one rule, so the expected field is the
// only candidate. The byte C3 opens a two-byte UTF-8 sequence that 28 can't continue. 1e30 is a
// number but too large for an int, so it gets the same answer as the text "5". A list of 300 pets
// passes the limit of 256.
INSTANTIATE_TEST_SUITE_P(
    Documents, BadCatalogueTest,
    ::testing::Values(
        BadCatalogue{"NotJson", "{\"petConfigs\": [", "pets.json: (document): not valid JSON"},
        BadCatalogue{"TooDeep", std::string(200, '[') + std::string(200, ']'),
                     "pets.json: (document): not valid JSON (nested deeper"},
        BadCatalogue{"BadUtf8", "{\"petConfigs\": [], \"x\": \"\xC3\x28\"}",
                     "pets.json: (document): not valid JSON"},
        BadCatalogue{"NotAnObject", "[]", "pets.json: (document): expected an object"},
        BadCatalogue{"PetsMissing", R"({"levelUnlocks": []})", "pets.json: petConfigs: missing"},
        BadCatalogue{"UnlocksMissing", R"({"petConfigs": []})", "pets.json: levelUnlocks: missing"},
        BadCatalogue{"PetsNotAList", R"({"petConfigs": {}, "levelUnlocks": []})",
                     "pets.json: petConfigs: expected a list"},
        BadCatalogue{"PetNotAnObject", PetsJson("3" + kUnlocks + "}"),
                     "pets.json: petConfigs[0]: expected an object"},
        BadCatalogue{"IdMissing", PetsJson(R"({"type": "Normal"})" + kUnlocks + "}"),
                     "pets.json: petConfigs[0].id: missing"},
        BadCatalogue{"IdEmpty", PetsJson(R"({"id": "", "type": "Normal"})" + kUnlocks + "}"),
                     "pets.json: petConfigs[0].id: empty"},
        BadCatalogue{"IdTwice",
                     PetsJson(R"({"id": "A", "type": "Bird"}, {"id": "A", "type": "Bird"})" +
                              kUnlocks + "}"),
                     "pets.json: petConfigs[1].id: \"A\" is used twice"},
        BadCatalogue{"TypeUnknown", PetsJson(R"({"id": "A", "type": "Fish"})" + kUnlocks + "}"),
                     "pets.json: petConfigs[0].type: \"Fish\" is not Normal or Bird"},
        BadCatalogue{
            "LookOutsideTheFolder",
            PetsJson(R"({"id": "A", "type": "Bird", "look": "../settings.json"})" + kUnlocks + "}"),
            "pets.json: petConfigs[0].look: expected a path under"},
        BadCatalogue{"UnlockLevelNotANumber",
                     R"({"petConfigs": [], "levelUnlocks": [{"id": "A", "levelUnlock": "5"}]})",
                     "pets.json: levelUnlocks[0].levelUnlock: expected a whole number"},
        BadCatalogue{"UnlockLevelHuge",
                     R"({"petConfigs": [], "levelUnlocks": [{"id": "A", "levelUnlock": 1e30}]})",
                     "pets.json: levelUnlocks[0].levelUnlock: expected a whole number"},
        BadCatalogue{"CardNotAnObject",
                     R"({"petConfigs": [], "levelUnlocks": [], "cardConfigs": [[]]})",
                     "pets.json: cardConfigs[0]: expected an object"},
        BadCatalogue{"StickerIdNotAText",
                     R"({"petConfigs": [], "levelUnlocks": [], "stickerConfigs": [{"id": 1}]})",
                     "pets.json: stickerConfigs[0].id: expected a text"},
        BadCatalogue{"TooManyPets", ManyPets(300), "pets.json: petConfigs: more than 256 entries"}),
    [](const ::testing::TestParamInfo<BadCatalogue>& param) {
        return std::string(param.param.name);
    });

// A look file that cannot be read, and the start of the problem it gives.
struct BadLook {
    const char* name;
    std::string json;
    // May stand anywhere in the logged line, which is why some cases leave out the file name.
    const char* problem;
};

void PrintTo(const BadLook& c, std::ostream* out) {
    *out << c.name;
}

class BadLookTest : public PetConfigAssetTest, public ::testing::WithParamInterface<BadLook> {};

// A bad look costs only the pet that uses it. Pet A gets the broken file and B the good one, and
// the catalogue as a whole must still load.
TEST_P(BadLookTest, LeavesThatPetsLooksEmptyAndNamesItOnce) {
    const std::string catalogue =
        R"({"petConfigs": [{"id": "A", "type": "Normal", "look": "pets/a.json"},
                           {"id": "B", "type": "Normal", "look": "pets/b.json"}],
            "levelUnlocks": [{"id": "A", "levelUnlock": 0}, {"id": "B", "levelUnlock": 2}]})";
    const auto asset = PetConfigAsset::FromJson(
        catalogue, "pets.json", Files({{"pets/a.json", GetParam().json}, {"pets/b.json", kLook}}));
    ASSERT_TRUE(asset.ok()) << asset.problem().Text();
    const GroupPet* a = (*asset)->GetPetConfig("A");
    // Both halves stay empty even when only one is at fault, as in ReleasedMissing, so a pet never
    // has half a look.
    EXPECT_FALSE(a->trappedPet.hasLook);
    EXPECT_FALSE(a->releasedPet.hasLook);
    EXPECT_TRUE((*asset)->GetPetConfig("B")->trappedPet.hasLook) << "the other pet is kept";
    // Exactly one error for the pet, although its file holds two looks.
    ASSERT_EQ(log->Count(LogLevel::Error), 1u);
    const std::string line = log->entries().back().text;
    EXPECT_NE(line.find(GetParam().problem), std::string::npos) << line;
}

// Parts are read in order, so a parent has to stand before its child. A slash is refused in a
// part's name because tracks use it to join names, as in "Body/Head". Key times may not fall: 1
// followed by 0.5 is reported at keys[1][0], the time of the second key. An animation needs a
// length above 0, and a key needs all four numbers.
INSTANTIATE_TEST_SUITE_P(
    Looks, BadLookTest,
    ::testing::Values(
        BadLook{"NotJson", "{", "The look of A cannot be read: pets/a.json: (document)"},
        BadLook{"TrappedMissing", R"({"released": {}})", "pets/a.json: trapped: missing"},
        BadLook{"ReleasedMissing", R"({"trapped": {}})", "pets/a.json: released: missing"},
        BadLook{"ParentAfterChild",
                R"({"trapped": {"parts": [{"name": "Head", "sprite": "s", "parent": "Body"}]},
                    "released": {}})",
                "trapped.parts[0].parent: no earlier part named \"Body\""},
        BadLook{"PartNameWithSlash",
                R"({"trapped": {"parts": [{"name": "A/B", "sprite": "s"}]}, "released": {}})",
                "trapped.parts[0].name: expected a name without \"/\""},
        BadLook{"PositionOfThree",
                R"({"trapped": {"parts": [{"name": "A", "sprite": "s", "position": [1, 2, 3]}]},
                    "released": {}})",
                "trapped.parts[0].position: expected [x, y]"},
        BadLook{"PropertyUnknown",
                R"({"trapped": {"animations": [{"name": "idle", "tracks": [
                    {"property": "colour", "keys": []}]}]}, "released": {}})",
                "trapped.animations[0].tracks[0].property: \"colour\" is not"},
        BadLook{"KeyTimesGoBack",
                R"({"trapped": {}, "released": {"animations": [{"name": "run", "tracks": [
                    {"property": "scale", "keys": [[1, 0, 0, 0], [0.5, 0, 0, 0]]}]}]}})",
                "released.animations[0].tracks[0].keys[1][0]: times must not go back"},
        BadLook{"KeyOfThree",
                R"({"trapped": {"animations": [{"name": "idle", "tracks": [
                    {"property": "scale", "keys": [[1, 0, 0]]}]}]}, "released": {}})",
                "trapped.animations[0].tracks[0].keys[0]: expected [time, x, y, z]"},
        BadLook{"LengthZero",
                R"({"trapped": {"animations": [{"name": "idle", "length": 0, "tracks": []}]},
                    "released": {}})",
                "trapped.animations[0].length: expected seconds above 0"},
        BadLook{"ScaleNotANumber", R"({"trapped": {"scale": [1, "x", 1]}, "released": {}})",
                "trapped.scale[1]: expected a number"}),
    [](const ::testing::TestParamInfo<BadLook>& param) { return std::string(param.param.name); });

// A missing file is treated more mildly than a bad catalogue: the load succeeds, one message is
// logged, and the pet can still be made, only without parts.
TEST_F(PetConfigAssetTest, AMissingLookFileIsNamedOnceAndBuildsABareRoot) {
    const auto asset = PetConfigAsset::FromJson(
        R"({"petConfigs": [{"id": "A", "type": "Bird", "look": "pets/none.json"}],
            "levelUnlocks": []})",
        "pets.json", Files({}));
    ASSERT_TRUE(asset.ok());
    EXPECT_EQ(log->Count("[PetConfigAsset] The look of A is missing: pets/none.json"), 1u);
    EXPECT_EQ(log->entries().size(), 1u);
    // Creating scene objects needs a running engine; the parsing above doesn't.
    Headless headless;
    const PetConfigAsset& pets = **asset;
    SceneObject* pet = pets.InstantiatePet("A", false, nullptr, {1, 2, 0}, 2);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->name(), "A");
    EXPECT_TRUE(pet->transform().children().empty());
    // The look's default scale times the size asked for: 0.55 * 2 = 1.1.
    EXPECT_EQ(pet->transform().localScale(), Vector3(1.1f, 1.1f, 1.1f));
}

// Follows one look file all the way: first the parsed data, then the objects that InstantiatePet
// makes from it.
TEST_F(PetConfigAssetTest, ALookFileBuildsThePartsClipsAndSounds) {
    const auto asset = PetConfigAsset::FromJson(
        R"({"petConfigs": [{"id": "A", "type": "Bird", "look": "pets/a.json"}],
            "levelUnlocks": [{"id": "A", "levelUnlock": 0}]})",
        "pets.json", Files({{"pets/a.json", kLook}}));
    ASSERT_TRUE(asset.ok()) << asset.problem().Text();
    const GroupPet& pet = *(*asset)->GetPetConfig("A");
    const PetConfig& trapped = pet.trappedPet;
    EXPECT_EQ(trapped.scale, Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(trapped.offset, Vector3(0, -0.8f, 0));
    EXPECT_EQ(trapped.sounds, std::vector<std::string>{"pet-cat"});
    const AnimationInfo* sad = trapped.GetAnimation("sad");
    ASSERT_NE(sad, nullptr);
    EXPECT_EQ(sad->clip->length, 1.6f);
    EXPECT_TRUE(sad->clip->loop);
    ASSERT_EQ(sad->clip->tracks.size(), 2u);
    EXPECT_EQ(sad->clip->tracks[0].path, "Body/Head");
    // The file's short names map to engine properties: "rotation" to the local Euler angles and,
    // below, "alpha" to the sprite's alpha.
    EXPECT_EQ(sad->clip->tracks[0].property, AnimatedProperty::LocalEulerAngles);
    EXPECT_EQ(sad->clip->tracks[0].interpolation, CurveInterpolation::Smooth);
    EXPECT_EQ(sad->clip->tracks[1].property, AnimatedProperty::SpriteAlpha);
    // The track gives no interpolation, and linear is the default.
    EXPECT_EQ(sad->clip->tracks[1].interpolation, CurveInterpolation::Linear);
    EXPECT_NE(pet.releasedPet.GetAnimation("run"), nullptr);
    EXPECT_EQ(pet.releasedPet.scale, Vector3(0.55f, 0.55f, 0.55f)) << "the default";

    Headless headless;
    // Keeps what the hook was told, since the hook returns nothing that could be checked.
    struct Attached {
        std::string id;
        bool trapped;
    };
    std::vector<Attached> attached;
    // The hook is called once for a pet that is made, with the group and whether the trapped look
    // was used. The lambda refers to the local list, so TearDown has to clear it.
    PetConfigAsset::attachCharacter = [&](SceneObject&, const GroupPet& group, const PetConfig&,
                                          bool isTrapped) {
        attached.push_back({group.id, isTrapped});
    };
    SceneObject& parent = headless.engine().CreateObject("Cage");
    // Moved away from the origin so that world and local positions differ; at the origin the
    // position check below would accept either.
    parent.transform().SetPosition({10, 0, 0});
    SceneObject* made = (*asset)->InstantiatePet("A", true, &parent.transform(), {3, 4, 0}, 2);
    ASSERT_NE(made, nullptr);
    // An unknown id gives null and doesn't reach the hook, so the count below stays at 1.
    EXPECT_EQ((*asset)->InstantiatePet("Nobody", true, nullptr, {}, 1), nullptr);
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_TRUE(attached[0].trapped);
    EXPECT_EQ(made->transform().parent(), &parent.transform());
    // The position passed in is a world position: under a parent at x = 10 the pet still stands at
    // x = 3. The look's offset of -0.8 isn't added to it.
    EXPECT_EQ(made->transform().position(), Vector3(3, 4, 0));
    // The trapped scale times the size: 0.5 * 2 = 1.
    EXPECT_EQ(made->transform().localScale(), Vector3(1, 1, 1));
    EXPECT_NE(made->GetComponent<SortingGroup>(), nullptr);
    // Only Body sits directly under the root, because Head names it as its parent. The ASSERT
    // guards the index on the next line.
    ASSERT_EQ(made->transform().children().size(), 1u);
    SceneObject& body = made->transform().children()[0]->gameObject();
    EXPECT_EQ(body.name(), "Body");
    ASSERT_EQ(body.transform().children().size(), 1u);
    SceneObject& head = body.transform().children()[0]->gameObject();
    EXPECT_EQ(head.name(), "Head");
    EXPECT_EQ(head.transform().localPosition(), Vector3(0, 0.5f, 0));
    // Compared with a tolerance, as an angle may not come back from a rotation exactly.
    EXPECT_NEAR(head.transform().localEulerAngles().z, 10, 1e-3);
    // The file gives x and y only; z stays 1.
    EXPECT_EQ(head.transform().localScale(), Vector3(2, 2, 1));
    const auto* renderer = head.GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sortingOrder, 2);
    ASSERT_NE(renderer->sprite, nullptr);
    EXPECT_EQ(renderer->sprite->name(), "bolt");
}

// ---- the player's pets -----------------------------------------------------------------------

TEST_F(PetConfigAssetTest, APetIsThePlayersPastItsUnlockLevel) {
    Headless headless;
    // The test gets preferences of its own, so the level it writes doesn't touch those used
    // elsewhere.
    PlayerPrefs::Use(std::make_shared<Preferences>(""));
    GameService::Instance()->SetPetConfigAsset(Catalogue({{"Mittens", 0, ""}, {"Clover", 5, ""}}));
    UserDataService& player = *UserDataService::Instance();
    // Here the unlock level itself isn't enough: Clover, with unlock level 5, is the player's from
    // 6 on. That differs from GetPetIdAt, which already gives the new pet at its unlock level.
    const std::vector<std::pair<int, bool>> levels = {{1, false}, {5, false}, {6, true}, {9, true}};
    for (const auto& [level, unlocked] : levels) {
        // The stored number advances by two for each level and starts at 0, so level 5 is stored
        // as 8 and level 6 as 10.
        PlayerPrefs::SetInt("CurrentLevel", (level - 1) * 2);
        EXPECT_EQ(player.IsPetUnlocked("Clover"), unlocked) << "level " << level;
        EXPECT_TRUE(player.IsPetUnlocked("Mittens")) << "level " << level;
        EXPECT_FALSE(player.IsPetUnlocked("Nobody")) << "level " << level;
    }
    // Takes the test's preferences out of use again. The checks above are all EXPECTs, so a failed
    // one doesn't skip this line.
    PlayerPrefs::Use(nullptr);
}

} // namespace
