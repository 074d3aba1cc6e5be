// The shop catalogue: the shipped products, the two look-ups and the errors of a malformed file.

#include "meta/shop/ShopTicketConfigAsset.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace {

// Sorts each product into kinds by its fields and not by its id, then checks how many of each kind
// there are. The event ids must also differ, because the set's insert reports false for one it
// already holds.
TEST(ShopTicketConfigAssetTest, TheShippedCatalogueSellsEveryKindOfProductUnderOurPrefix) {
    const auto asset = ShopTicketConfigAsset::Load().value();
    int ticketPacks = 0, removeAds = 0, bundles = 0, vipPasses = 0;
    std::set<std::string> events;
    for (const ShopTicketItemData& item : asset->datas) {
        EXPECT_EQ(item.packageId.rfind("tovalinapp.", 0), 0u) << item.packageId;
        EXPECT_FALSE(item.price.empty()) << item.packageId;
        EXPECT_TRUE(events.insert(item.analyticEventId).second) << item.analyticEventId;
        // The kinds are tested independently, so one product can count twice: a pass with VIP
        // days, removeAds set and no tickets would also raise removeAds and break the check for
        // exactly one.
        if (item.vipDays > 0) ++vipPasses;
        if (item.removeAds && item.ticketAmount == 0) ++removeAds;
        // The starter pack is left out by its product id, since one holding both tickets and ad
        // removal would otherwise count as a second bundle.
        if (item.removeAds && item.ticketAmount > 0 &&
            item.packageId != ShopTicketConfigAsset::IAP_STARTER_PACK)
            ++bundles;
        if (!item.removeAds && item.vipDays == 0 && item.ticketAmount > 0) ++ticketPacks;
    }
    EXPECT_GE(ticketPacks, 6);
    EXPECT_EQ(removeAds, 1);
    EXPECT_EQ(bundles, 1);
    EXPECT_GE(vipPasses, 2);
    EXPECT_NE(asset->GetShopTicketItemData("tovalinapp.starterpack"), nullptr);
}

// The first product gives neither vipDays nor removeAds and the file still loads, so those fields
// may be omitted. Positions count from 0; both 2, one past the end, and -1 give null instead of an
// out-of-range read.
TEST(ShopTicketConfigAssetTest, LooksUpByPositionAndByExactProductId) {
    const auto asset = *ShopTicketConfigAsset::FromJson(
        R"({"datas": [{"id": "a", "packageId": "p.a", "price": "$1", "ticketAmount": 5},
                      {"id": "b", "packageId": "p.b", "price": "$2", "vipDays": 7,
                       "removeAds": true, "viewIndex": 3, "analyticEventId": "buy_b"}]})",
        "mine.json");
    ASSERT_NE(asset->GetShopTicketItemData(1), nullptr);
    const ShopTicketItemData& b = *asset->GetShopTicketItemData(1);
    EXPECT_EQ(b.id, "b");
    EXPECT_EQ(b.vipDays, 7);
    EXPECT_TRUE(b.removeAds);
    EXPECT_EQ(b.viewIndex, 3);
    EXPECT_EQ(b.analyticEventId, "buy_b");
    EXPECT_EQ(asset->GetShopTicketItemData(0)->ticketAmount, 5);
    EXPECT_EQ(asset->GetShopTicketItemData(2), nullptr);
    EXPECT_EQ(asset->GetShopTicketItemData(-1), nullptr);
    // Comparing addresses shows that both look-ups reach the same stored entry and not a copy. The
    // two searches after it show that case matters and that a mere prefix does not match.
    EXPECT_EQ(asset->GetShopTicketItemData(std::string_view("p.b")), &b);
    EXPECT_EQ(asset->GetShopTicketItemData(std::string_view("P.B")), nullptr);
    EXPECT_EQ(asset->GetShopTicketItemData(std::string_view("p.")), nullptr);
}

// The path is the one handed to Load, repeated unchanged at the front of the message.
TEST(ShopTicketConfigAssetTest, AMissingFileIsAProblemNamingIt) {
    const auto asset = ShopTicketConfigAsset::Load("config/no_such_shop.json");
    ASSERT_FALSE(asset.ok());
    EXPECT_EQ(asset.problem().Text(), "config/no_such_shop.json: cannot be read");
}

// A file that cannot be read, and the problem it gives after the file's name.
struct BadShop {
    const char* name;
    std::string text;
    // Compared as a prefix, so "longer than" is enough and the length limit itself is not fixed
    // here.
    std::string problem;
};

void PrintTo(const BadShop& c, std::ostream* out) {
    *out << c.name;
}

// A good product after a good one, spoilt by a case in one place.
std::string SecondProductWith(const std::string& from, const std::string& to) {
    // The two products have different ids, so the second is acceptable until a case spoils it.
    // Putting "p.t" in place of "p.u" makes it repeat the first product's id, which is how the
    // duplicate case works.
    const std::string good =
        R"({"id": "t", "packageId": "p.t", "price": "$1", "ticketAmount": 10, "removeAds": false})";
    std::string entry = R"({"id": "u", "packageId": "p.u", "price": "$1", "ticketAmount": 10, )"
                        R"("removeAds": false})";
    // Changes the first match only. Text that is not in the entry makes find return npos and
    // replace throw, so a case must be kept in step with the spelling and spacing above.
    entry.replace(entry.find(from), from.size(), to);
    return R"({"datas": [)" + good + ", " + entry + "]}";
}

class BadShopConfigTest : public ::testing::TestWithParam<BadShop> {};

TEST_P(BadShopConfigTest, IsAProblemNamingTheFileAndTheField) {
    const auto asset = ShopTicketConfigAsset::FromJson(GetParam().text, "config/shop.json");
    ASSERT_FALSE(asset.ok()) << "accepted";
    const std::string text = asset.problem().Text();
    // True only when the message begins with the file name followed by the expected problem;
    // whatever comes after is free.
    EXPECT_EQ(text.rfind("config/shop.json: " + GetParam().problem, 0), 0u) << text;
}

// The 300 nines make a price that is a proper text but too long, so it must fail on length and not
// on type. The VIP case replaces the ticket field altogether, which works because the expected
// problem is about vipDays and not about a missing ticketAmount. The amounts -1, 1.5 and 2^64 - 1
// all share one message, so that message covers sign, fraction and range alike. As the names
// become test names, they must stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Files, BadShopConfigTest,
    ::testing::Values(
        BadShop{"NotJson", "{not json", "(document): not valid JSON"},
        BadShop{"Empty", "", "(document): not valid JSON"},
        BadShop{"TooDeep", R"({"datas": )" + std::string(80, '[') + std::string(80, ']') + "}",
                "(document): not valid JSON (nested deeper"},
        BadShop{"NotAnObject", "[]", "(document): expected an object"},
        BadShop{"ListMissing", R"({"products": []})", "datas: missing"},
        BadShop{"ListNotAList", R"({"datas": {}})", "datas: expected a list"},
        BadShop{"EntryNotAnObject", R"({"datas": [7]})", "datas[0]: expected an object"},
        BadShop{"PackageIdMissing", SecondProductWith(R"("packageId": "p.u", )", ""),
                "datas[1].packageId: missing"},
        BadShop{"PackageIdEmpty", SecondProductWith(R"("p.u")", R"("")"),
                "datas[1].packageId: is empty"},
        BadShop{"PackageIdTwice", SecondProductWith(R"("p.u")", R"("p.t")"),
                "datas[1].packageId: \"p.t\" is given twice"},
        BadShop{"PriceNotAText", SecondProductWith(R"("price": "$1")", R"("price": 1)"),
                "datas[1].price: expected a text"},
        BadShop{"PriceTooLong", SecondProductWith(R"("$1")", "\"" + std::string(300, '9') + "\""),
                "datas[1].price: longer than"},
        BadShop{"TicketsBelowZero",
                SecondProductWith(R"("ticketAmount": 10)", R"("ticketAmount": -1)"),
                "datas[1].ticketAmount: expected a whole number"},
        BadShop{"TicketsWithFraction",
                SecondProductWith(R"("ticketAmount": 10)", R"("ticketAmount": 1.5)"),
                "datas[1].ticketAmount: expected a whole number"},
        BadShop{
            "TicketsBeyondRange",
            SecondProductWith(R"("ticketAmount": 10)", R"("ticketAmount": 18446744073709551615)"),
            "datas[1].ticketAmount: expected a whole number"},
        BadShop{"RemoveAdsNotABool",
                SecondProductWith(R"("removeAds": false)", R"("removeAds": "no")"),
                "datas[1].removeAds: expected true or false"},
        BadShop{"VipDaysAText", SecondProductWith(R"("ticketAmount": 10)", R"("vipDays": "7")"),
                "datas[1].vipDays: expected a whole number"}),
    [](const ::testing::TestParamInfo<BadShop>& p) { return p.param.name; });

} // namespace
