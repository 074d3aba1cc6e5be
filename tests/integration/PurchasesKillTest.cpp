// The game program killed (SIGKILL) in the middle of a purchase: after the store has charged and
// before the game has heard, after the purchase journal was written and before the grant, and
// after the grant before the store was told. The next start grants exactly once; a start after
// that grants nothing more.

#include "support/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string kGame = BOLTWOOD_BINARY_DIR "/src/app/boltwood";

// What the player record and the test store hold after a run.
struct Kept {
    int tickets = 0;
    bool noAds = false;
    bool starterPack = false;
    int bought = 0;
    int unfinished = 0;
    int transactions = 0;
};

// Where the run is killed.
struct KillCase {
    const char* name;
    const char* point;
    // The killed run had already granted the pack.
    bool grantedBeforeKill;
};

void PrintTo(const KillCase& c, std::ostream* out) {
    *out << c.name;
}

class PurchasesKillTest : public ToolFixture<::testing::TestWithParam<KillCase>> {
protected:
    PurchasesKillTest() : ToolFixture(kGame, "boltwood-kill") {}

    // One headless run of the game scene over the test's data folder; with `buy`, the starter
    // pack popup opens, its buy button is pressed and the test store's sheet confirmed.
    ToolRun Game(bool buy, const std::string& killAt = "") {
        std::vector<std::string> args{"--data-dir",   (dir_ / "data").string(),
                                      "--scene",      "game",
                                      "--screenshot", (dir_ / "shot.png").string(),
                                      "--width",      "108",
                                      "--height",     "192",
                                      "--frames",     "150",
                                      "--setting",    "store.delaySeconds=0.05"};
        if (buy)
            for (const char* open : {"starterpack@20", "buy-starterpack@40", "store-confirm@70"})
                args.insert(args.end(), {"--open", open});
        if (!killAt.empty()) args.insert(args.end(), {"--setting", "store.testKillAt=" + killAt});
        return Tool(args);
    }

    Kept Read() const {
        Kept k;
        const auto prefs =
            nlohmann::json::parse(ReadAll(dir_ / "data" / "prefs.json"), nullptr, false);
        // No record yet: nothing was ever saved.
        const auto record =
            prefs.contains("USER_DATA_PREF")
                ? nlohmann::json::parse(prefs["USER_DATA_PREF"]["text"].get<std::string>())
                : nlohmann::json::object();
        k.tickets = record.value("ticket", 0);
        k.noAds = record.value("IsNoAds", false);
        k.starterPack = record.value("boughtStarterPack", false);
        for (const auto& p : record.value("trackingBuyIAPs", nlohmann::json::array()))
            if (p["productId"] == "tovalinapp.starterpack") k.bought = p["buyTimes"].get<int>();
        const auto store = nlohmann::json::parse(ReadAll(dir_ / "data" / "test_store.json"));
        const auto list = nlohmann::json::parse(store["transactions"]["text"].get<std::string>());
        for (const auto& t : list) {
            ++k.transactions;
            if (!t["finished"].get<bool>()) ++k.unfinished;
        }
        return k;
    }
};

TEST_P(PurchasesKillTest, TheNextStartGrantsThePackExactlyOnce) {
    const KillCase& c = GetParam();
    const ToolRun killed = Game(true, c.point);
    ASSERT_EQ(killed.status, 128 + 9) << killed.err;
    {
        const Kept k = Read();
        EXPECT_EQ(k.transactions, 1) << "charged once";
        EXPECT_EQ(k.unfinished, 1) << "the store was never told it was granted";
        EXPECT_EQ(k.bought, c.grantedBeforeKill ? 1 : 0);
        EXPECT_EQ(k.tickets, c.grantedBeforeKill ? 300 : 0);
    }
    for (int start = 1; start <= 2; ++start) {
        const ToolRun next = Game(false);
        ASSERT_EQ(next.status, 0) << next.err;
        const Kept k = Read();
        EXPECT_EQ(k.tickets, 300) << "start " << start;
        EXPECT_EQ(k.bought, 1) << "start " << start;
        EXPECT_TRUE(k.noAds);
        EXPECT_TRUE(k.starterPack);
        EXPECT_EQ(k.unfinished, 0) << "finished once granted";
        EXPECT_EQ(k.transactions, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Kills, PurchasesKillTest,
                         ::testing::Values(KillCase{"AfterTheCharge", "charge", false},
                                           KillCase{"AfterTheJournalBeforeTheGrant", "pending",
                                                    false},
                                           KillCase{"AfterTheGrant", "grant", true}),
                         [](const ::testing::TestParamInfo<KillCase>& p) { return p.param.name; });

TEST_F(PurchasesKillTest, AnUninterruptedPurchaseIsGrantedOnceAndFinished) {
    ASSERT_EQ(Game(true).status, 0);
    Kept k = Read();
    EXPECT_EQ(k.tickets, 300);
    EXPECT_EQ(k.bought, 1);
    EXPECT_EQ(k.unfinished, 0);
    ASSERT_EQ(Game(false).status, 0);
    k = Read();
    EXPECT_EQ(k.tickets, 300);
    EXPECT_EQ(k.bought, 1);
}

} // namespace
