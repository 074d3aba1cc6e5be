// The booster catalogue (its shipped content and the errors of a malformed one) and the game
// service's price and payment rule.

#include "gameplay/boosters/BoosterConfig.h"

#include "gameplay/boosters/Booster.h"

#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "meta/DevTool.h"
#include "meta/GameService.h"
#include "meta/UserDataService.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

class BoosterConfigTest : public ::testing::Test {
protected:
    BoosterConfigTest() {
        // The members below are built before this body runs, so the headless engine already exists
        // when the preferences are installed.
        Log::SetStderr(false);
        PlayerPrefs::Use(std::make_shared<Preferences>(""));
    }
    // Runs before the members are destroyed, so the preferences are gone by the time the engine
    // shuts down.
    ~BoosterConfigTest() override { PlayerPrefs::Use(nullptr); }

    // Fills in just the id and the prices, which is what the price and payment tests rely on. The
    // id is fixed, so two configs made here share one use count.
    static BoosterConfig Config(std::vector<int> prices) {
        BoosterConfig config;
        config.id = std::string(BoosterConfig::UNDO);
        config.prices = std::move(prices);
        return config;
    }

    ScopedLogCapture log;
    Headless headless;
};

TEST_F(BoosterConfigTest, TheShippedCatalogueHasEveryBoosterWithTextsIconAndRisingPrices) {
    const auto asset = BoosterConfigAsset::Load().value();
    // Equal sizes together with a hit for each id below mean that, the ids being distinct, the
    // catalogue has no extra and no repeated entry.
    ASSERT_EQ(asset->configs.size(), BoosterConfig::BoosterIds.size());
    for (std::string_view id : BoosterConfig::BoosterIds) {
        const BoosterConfig* config = asset->GetBoosterConfig(id);
        ASSERT_NE(config, nullptr) << id;
        EXPECT_EQ(config->id, id);
        EXPECT_FALSE(config->description.empty()) << id;
        EXPECT_FALSE(config->tutotialDescription.empty()) << id;
        EXPECT_NE(config->description, config->tutotialDescription) << id;
        ASSERT_NE(config->icon, nullptr) << id;
        EXPECT_EQ(config->icon->name(), config->iconName) << id;
        // Two prices at least, so that the loop below has a pair to compare.
        ASSERT_GE(config->prices.size(), 2u) << id;
        // Prices must rise strictly; two equal neighbours fail.
        for (size_t i = 1; i < config->prices.size(); ++i)
            EXPECT_GT(config->prices[i], config->prices[i - 1]) << id << " price " << i;
    }
    EXPECT_EQ(asset->GetBoosterConfig("UNDO")->iconName, "booster_undo");
    EXPECT_EQ(asset->GetBoosterConfig("BONUS_60S")->iconName, "booster_bonus_time");
    // An unknown id gives null and not a default entry, so callers have to check the result.
    EXPECT_EQ(asset->GetBoosterConfig("NOT_A_BOOSTER"), nullptr);
}

TEST_F(BoosterConfigTest, TheFirstEntryOfAnIdIsTheOneLookedUp) {
    const auto asset = *BoosterConfigAsset::FromJson(R"({"configs": [
        {"id": "RETRY", "icon": "booster_retry", "description": "a", "tutotialDescription": "b",
         "prices": [5]},
        {"id": "RETRY", "icon": "booster_retry", "description": "c", "tutotialDescription": "d",
         "prices": [7]}]})",
                                                     "mine.json");
    // A repeated id is not an error: both entries stay in the list, and the lookup returns a
    // pointer to the first.
    ASSERT_EQ(asset->configs.size(), 2u);
    EXPECT_EQ(asset->GetBoosterConfig("RETRY"), &asset->configs[0]);
    EXPECT_EQ(asset->GetBoosterConfig("UNDO"), nullptr);
}

// One good entry that a case spoils in one place, after a good one.
std::string GoodEntryWith(const std::string& from, const std::string& to) {
    // The good entry is written out twice and the change is made in the second, so problems are
    // reported under configs[1]. The repeated id is itself accepted, which leaves the change as
    // the sole cause of a problem.
    const std::string good = R"({"id": "UNDO", "icon": "booster_undo", "description": "d",
                                 "tutotialDescription": "t", "prices": [10, 20]})";
    std::string entry = good;
    // Replaces the first match. The searched text must occur exactly as written, spaces included,
    // because replace throws when find comes back empty-handed.
    entry.replace(entry.find(from), from.size(), to);
    return R"({"configs": [)" + good + ", " + entry + "]}";
}

// A catalogue that cannot be read, and the problem it gives after the file's name.
struct BadCatalogue {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::string text;
    // Just the beginning of the problem is needed; the text may go on after it.
    std::string problem;
};

// Failure messages then show the case by its name instead of a dump of the struct.
void PrintTo(const BadCatalogue& c, std::ostream* out) {
    *out << c.name;
}

// Adds a parameter to the fixture above, so these cases run with the same log capture, engine and
// preferences as the plain tests.
class BadBoosterCatalogueTest : public BoosterConfigTest,
                                public ::testing::WithParamInterface<BadCatalogue> {};

TEST_P(BadBoosterCatalogueTest, IsAProblemNamingTheFileAndTheField) {
    // The catalogue comes from the text; the path is there to be named in the problem.
    const auto asset = BoosterConfigAsset::FromJson(GetParam().text, "config/boosters.json");
    ASSERT_FALSE(asset.ok()) << "accepted";
    const std::string text = asset.problem().Text();
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the file's name and the expected problem.
    EXPECT_EQ(text.rfind("config/boosters.json: " + GetParam().problem, 0), 0u) << text;
}

// The cases go from the whole document down to single prices. 1e400 is beyond the largest double,
// about 1.8e308, and spoils the document although it stands in a field of its own outside the
// list. The case with the entry 3 writes its own list, so its index is 0, while the cases built by
// GoodEntryWith report index 1. The last price is the largest unsigned 64-bit number, far beyond
// an int. Messages such as "is not one of" are cut short because the test compares beginnings.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, BadBoosterCatalogueTest,
    ::testing::Values(
        BadCatalogue{"NotJson", "{not json", "(document): not valid JSON"},
        BadCatalogue{"NumberBeyondDouble", R"({"configs": [], "n": 1e400})",
                     "(document): not valid JSON"},
        BadCatalogue{"TooDeep",
                     R"({"configs": )" + std::string(80, '[') + std::string(80, ']') + "}",
                     "(document): not valid JSON (nested deeper"},
        BadCatalogue{"NotAnObject", "[]", "(document): expected an object"},
        BadCatalogue{"ConfigsMissing", R"({"boosters": []})", "configs: missing"},
        BadCatalogue{"ConfigsNotAList", R"({"configs": {}})", "configs: expected a list"},
        BadCatalogue{"EntryNotAnObject", R"({"configs": [3]})", "configs[0]: expected an object"},
        BadCatalogue{"IdMissing", GoodEntryWith(R"("id": "UNDO",)", ""), "configs[1].id: missing"},
        BadCatalogue{"IdUnknown", GoodEntryWith(R"("UNDO")", R"("REDO")"),
                     "configs[1].id: \"REDO\" is not one of"},
        BadCatalogue{"DescriptionNotAText",
                     GoodEntryWith(R"("description": "d")", R"("description": 4)"),
                     "configs[1].description: expected a text"},
        BadCatalogue{"TutorialTextMissing", GoodEntryWith(R"("tutotialDescription": "t",)", ""),
                     "configs[1].tutotialDescription: missing"},
        BadCatalogue{"IconMissing", GoodEntryWith(R"("icon": "booster_undo",)", ""),
                     "configs[1].icon: missing"},
        BadCatalogue{"IconUnknown", GoodEntryWith(R"("booster_undo")", R"("booster_redo")"),
                     "configs[1].icon: no sprite named \"booster_redo\""},
        BadCatalogue{"PricesMissing", GoodEntryWith(R"(, "prices": [10, 20])", ""),
                     "configs[1].prices: missing"},
        BadCatalogue{"PricesEmpty", GoodEntryWith("[10, 20]", "[]"),
                     "configs[1].prices: expected a list of at least one price"},
        BadCatalogue{"PricesNotAList", GoodEntryWith("[10, 20]", "10"),
                     "configs[1].prices: expected a list"},
        BadCatalogue{"PriceWithFraction", GoodEntryWith("[10, 20]", "[10, 2.5]"),
                     "configs[1].prices[1]: expected a whole number"},
        BadCatalogue{"PriceBelowZero", GoodEntryWith("[10, 20]", "[-10]"),
                     "configs[1].prices[0]: expected a whole number"},
        BadCatalogue{"PriceAboveRange", GoodEntryWith("[10, 20]", "[18446744073709551615]"),
                     "configs[1].prices[0]: expected a whole number"}),
    [](const ::testing::TestParamInfo<BadCatalogue>& p) { return p.param.name; });

TEST_F(BoosterConfigTest, AMissingCatalogueIsAProblemNamingIt) {
    const auto asset = BoosterConfigAsset::Load("config/no_such_boosters.json");
    // A file that cannot be read comes back as a problem in the result, just like a malformed one,
    // and is not thrown.
    ASSERT_FALSE(asset.ok());
    EXPECT_EQ(asset.problem().Text(), "config/no_such_boosters.json: cannot be read");
}

TEST_F(BoosterConfigTest, ThePriceFollowsTheUseCountAndTheLastPriceRepeats) {
    GameService& service = *GameService::Instance();
    UserDataService& player = *UserDataService::Instance();
    const BoosterConfig config = Config({10, 20, 40});
    // Having no booster costs nothing, but that does not make it payable, as the payment test
    // shows.
    EXPECT_EQ(service.GetBoosterPrice(nullptr), 0);
    const std::vector<int> expected = {10, 20, 40, 40, 40};
    // The price is asked before the use is counted, so zero uses give the first price. Three uses
    // would point past the list of three, and the last price, 40, is used again.
    for (size_t used = 0; used < expected.size(); ++used) {
        EXPECT_EQ(service.GetBoosterPrice(&config), expected[used]) << used << " uses";
        player.AddBoosterUsedTime(config.id);
    }
    player.SetBoosterUsedTime(config.id, -3);
    EXPECT_EQ(service.GetBoosterPrice(&config), 10) << "a negative count is the first use";
    const BoosterConfig single = Config({30});
    // The single-price config has the same id and so the same count: seven uses still give its one
    // price, 30.
    player.SetBoosterUsedTime(config.id, 7);
    EXPECT_EQ(service.GetBoosterPrice(&single), 30);
    EXPECT_EQ(player.GetBoosterUsedTime("RETRY"), 0) << "counts are per booster";
}

TEST_F(BoosterConfigTest, PayingTakesThePriceInTicketsAndCountsTheUse) {
    GameService& service = *GameService::Instance();
    UserDataService& player = *UserDataService::Instance();
    const BoosterConfig config = Config({10, 20, 40});
    // 35 tickets pay for the first two uses, 35 - 10 = 25 and 25 - 20 = 5, and fall short of the
    // third at 40.
    player.SetTicket(35);
    EXPECT_TRUE(service.UseBooster(&config));
    EXPECT_EQ(player.Ticket(), 25);
    EXPECT_TRUE(service.UseBooster(&config));
    EXPECT_EQ(player.Ticket(), 5);
    EXPECT_EQ(player.GetBoosterUsedTime(config.id), 2);

    // A refusal must leave both the tickets and the count alone, or the next price would rise
    // without a purchase.
    EXPECT_FALSE(service.UseBooster(&config)) << "40 is more than 5";
    EXPECT_EQ(player.Ticket(), 5);
    EXPECT_EQ(player.GetBoosterUsedTime(config.id), 2) << "a refused payment is no use";
    // Null is refused here even though its price is 0.
    EXPECT_FALSE(service.UseBooster(nullptr));

    // The developer's debug mode gives boosters away; the use still counts.
    DevTool::SetDebugMode(true);
    EXPECT_TRUE(service.UseBooster(&config));
    // In debug mode null is accepted too, but there is no id to count it under, so the count below
    // rises from 2 to 3 and not to 4.
    EXPECT_TRUE(service.UseBooster(nullptr));
    EXPECT_EQ(player.Ticket(), 5);
    EXPECT_EQ(player.GetBoosterUsedTime(config.id), 3);
    // The mode is switched through a static call, so it is turned off again to keep it from
    // reaching later tests.
    DevTool::SetDebugMode(false);
}

TEST_F(BoosterConfigTest, TheOfferNamesTheBoosterAndItsPriceWithThousandsSeparators) {
    EXPECT_EQ(Booster::PriceLabel(0), "USE (0)");
    EXPECT_EQ(Booster::PriceLabel(40), "USE (40)");
    // Commas separate groups of three digits from the right, so 1000 is the smallest of these
    // prices to get one.
    EXPECT_EQ(Booster::PriceLabel(1000), "USE (1,000)");
    EXPECT_EQ(Booster::PriceLabel(1234567), "USE (1,234,567)");
    EXPECT_EQ(Booster::DisplayName("UNDO"), "UNDO");
    // The underscore of the id becomes a space, while the bonus time booster below has a wording
    // of its own that cannot be derived from its id that way.
    EXPECT_EQ(Booster::DisplayName("UNLOCK_HOLE"), "UNLOCK HOLE");
    EXPECT_EQ(Booster::DisplayName("BONUS_60S"), "+60 SECONDS");
}

} // namespace
