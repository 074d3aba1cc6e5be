// The desktop test store: the catalogue with its local prices, purchases with their outcomes,
// transactions kept in the data folder until finished, owned products reported again at start
// and by restore, and reports that come later, on the main thread.

#include "platform/store/DesktopStore.h"

#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "platform/Reachability.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;
using namespace platform;

// One product of each type, since the types differ in what is reported after a finished purchase.
// The last price has a decimal comma and a trailing euro sign, to cover a second way of writing
// prices. Tests index the fetched products in this order.
std::vector<ProductDefinition> Catalogue() {
    return {{"p.tickets", ProductType::Consumable, "Tickets", "$0.99"},
            {"p.noads", ProductType::NonConsumable, "No Ads", "$2.99"},
            {"p.vip", ProductType::Subscription, "VIP", "1,99 \u20ac"}};
}

// What a listener heard, in order.
struct Heard {
    std::vector<std::string> lines;
    std::vector<StoreProduct> completed;

    // The handlers write into this object through this, so a Heard must outlive the deliveries of
    // the store it listens to. The tests declare it before the store for that reason.
    StoreListener Listener() {
        StoreListener l;
        l.productsFetched = [this](const std::vector<StoreProduct>& products) {
            lines.push_back("fetched " + std::to_string(products.size()));
        };
        l.purchaseComplete = [this](const StoreProduct& p) {
            completed.push_back(p);
            // The suffix tells a charge still waiting to be finished from an owned product that is
            // merely reported again.
            lines.push_back("complete " + p.storeSpecificId + (p.pendingFinish ? " pending" : ""));
        };
        l.purchaseFailed = [this](const StoreProduct& p, PurchaseFailureReason reason) {
            lines.push_back("failed " + p.storeSpecificId + " " + ReasonName(reason));
        };
        l.transactionsRestored = [this](bool ok, const std::string&) {
            lines.push_back(ok ? "restored" : "restore failed");
        };
        return l;
    }
};

class StoreTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X characters in the string's own buffer, so pattern holds the real path
    // afterwards. A failure throws because the ASSERT macros return from the function and cannot
    // be used in a constructor.
    StoreTest() {
        std::string pattern = (fs::temp_directory_path() / "boltwood-store-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no folder");
        dir_ = pattern;
    }
    ~StoreTest() override {
        // The overload taking an error code does not throw on a failed removal, which in a
        // destructor would end the process.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    DesktopStoreOptions Scripted() const {
        DesktopStoreOptions o;
        // The path is the same for each store of one test, so building a second store over it acts
        // as the next start of the game.
        o.stateFile = dir_ + "/test_store.json";
        o.scripted = true;
        return o;
    }
    // A store over the folder's file, connected, its first reports delivered.
    std::unique_ptr<DesktopStore> Connect(Heard& heard, DesktopStoreOptions o) {
        auto store = std::make_unique<DesktopStore>(std::move(o));
        // Initialize only queues its reports. DeliverAll hands them over, so heard is already
        // filled when the store is returned.
        store->Initialize(Catalogue(), heard.Listener());
        store->DeliverAll();
        return store;
    }
    std::unique_ptr<DesktopStore> Connect(Heard& heard) { return Connect(heard, Scripted()); }
    // Buys with a confirm; the transaction id it was charged under.
    static std::string Buy(DesktopStore& store, const std::string& id) {
        std::string transaction;
        // Sets the answer for the purchase that follows, so it has to come first.
        store.Answer();
        store.Purchase(id,
                       [&](const PurchaseOutcome& o) { transaction = o.product.transactionID; });
        // The callback writes into a local variable by reference, so the outcome must be delivered
        // before this function returns. The id stays empty if the outcome carries none.
        store.DeliverAll();
        return transaction;
    }

    engine::ScopedLogCapture log_;
    std::string dir_;
};

TEST_F(StoreTest, FetchesTheCatalogueWithItsLocalPricesAndCurrencies) {
    std::vector<StoreProduct> fetched;
    DesktopStore store(Scripted());
    StoreListener l;
    l.productsFetched = [&](const std::vector<StoreProduct>& p) { fetched = p; };
    store.Initialize(Catalogue(), l);
    EXPECT_TRUE(fetched.empty()) << "reported later, not inside Initialize";
    store.DeliverAll();
    ASSERT_EQ(fetched.size(), 3u);
    EXPECT_EQ(fetched[0].localizedPriceString, "$0.99");
    EXPECT_DOUBLE_EQ(fetched[0].localizedPrice, 0.99);
    EXPECT_EQ(fetched[0].isoCurrencyCode, "USD");
    EXPECT_DOUBLE_EQ(fetched[2].localizedPrice, 1.99);
    EXPECT_EQ(fetched[2].isoCurrencyCode, "EUR");
    // Nothing has been bought yet, so there is no receipt.
    EXPECT_FALSE(fetched[1].hasReceipt());
}

TEST_F(StoreTest, APricesFileOverridesThePricesAndWhatItCannotReadIsNamedOnce) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the store reads it. The number and the list are the two values that are not texts.
    std::ofstream(dir_ + "/prices.json")
        << R"({"p.noads": "4,49 EUR", "p.vip": 3, "p.tickets": "$1.29", "p.x": [1]})";
    DesktopStoreOptions o = Scripted();
    o.pricesFile = dir_ + "/prices.json";
    Heard heard;
    auto store = Connect(heard, o);
    EXPECT_EQ(store->products()[0].localizedPriceString, "$1.29");
    EXPECT_EQ(store->products()[1].localizedPriceString, "4,49 EUR");
    EXPECT_EQ(store->products()[1].isoCurrencyCode, "EUR");
    EXPECT_DOUBLE_EQ(store->products()[1].localizedPrice, 4.49);
    EXPECT_EQ(store->products()[2].localizedPriceString, "1,99 \u20ac") << "kept its own";
    // Both bad keys share one log entry. "p.x" is named although the catalogue has no such
    // product.
    EXPECT_EQ(log_->Count("the prices of p.vip, p.x are no short texts", true), 1u);
}

TEST_F(StoreTest, AnUnreadablePricesFileLeavesTheProductsTheirOwnPrices) {
    // A hundred opened lists that are never closed, so the text is no valid JSON at all. The store
    // still connects, with the catalogue's prices.
    std::ofstream(dir_ + "/prices.json") << std::string(100, '[');
    DesktopStoreOptions o = Scripted();
    o.pricesFile = dir_ + "/prices.json";
    Heard heard;
    auto store = Connect(heard, o);
    EXPECT_EQ(store->products()[0].localizedPriceString, "$0.99");
    EXPECT_EQ(log_->Count("is no JSON object", true), 1u);
}

TEST_F(StoreTest, AChargedTransactionIsReportedAgainAtEveryStartUntilFinished) {
    // Kept outside the block, whose end destroys the store as the end of a run would. The later
    // starts compare against this id.
    std::string transaction;
    {
        Heard heard;
        auto store = Connect(heard);
        transaction = Buy(*store, "p.tickets");
        ASSERT_FALSE(transaction.empty());
        ASSERT_EQ(heard.completed.size(), 1u);
        EXPECT_TRUE(heard.completed[0].pendingFinish);
        EXPECT_NE(heard.completed[0].receipt.find(transaction), std::string::npos);
    }
    // The first start leaves the transaction unfinished, so the second must report it again. The
    // second then finishes it, and the start after the loop hears nothing but the catalogue.
    for (int start = 0; start < 2; ++start) {
        Heard heard;
        auto store = Connect(heard);
        ASSERT_EQ(heard.completed.size(), 1u) << "start " << start;
        EXPECT_EQ(heard.completed[0].transactionID, transaction);
        EXPECT_TRUE(heard.completed[0].pendingFinish);
        if (start == 1) store->FinishTransaction(transaction);
    }
    Heard heard;
    // The returned store is dropped at once. Its reports were delivered inside Connect, so heard
    // already has them.
    Connect(heard);
    EXPECT_EQ(heard.lines, std::vector<std::string>{"fetched 3"})
        << "a finished ticket pack is used up";
}

TEST_F(StoreTest, OwnedProductsAreReportedAgainAtStartAndByRestoreButNotAsCharged) {
    {
        Heard heard;
        auto store = Connect(heard);
        // Each product is bought and finished at once, using the id that Buy returns. Afterwards
        // the ticket pack is used up, while the other two remain owned.
        for (const char* id : {"p.noads", "p.vip", "p.tickets"})
            store->FinishTransaction(Buy(*store, id));
    }
    Heard heard;
    auto store = Connect(heard);
    // The missing " pending" shows that these reports ask for no finishing, so a listener can tell
    // them from a fresh charge.
    EXPECT_EQ(heard.lines,
              (std::vector<std::string>{"fetched 3", "complete p.noads", "complete p.vip"}));
    heard.lines.clear();
    store->RestoreTransactions();
    EXPECT_TRUE(heard.lines.empty()) << "later";
    store->DeliverAll();
    EXPECT_EQ(heard.lines,
              (std::vector<std::string>{"complete p.noads", "complete p.vip", "restored"}));
}

// A purchase that fails, and the reason the button and the listener hear.
struct FailingPurchase {
    const char* name;
    std::string product;
    // The reason the store is set up to fail with, through its options.
    std::optional<PurchaseFailureReason> setting;
    // Passed to Answer just before the purchase. It is left empty where the failure has to come
    // from somewhere else.
    std::optional<PurchaseFailureReason> answer;
    bool offline = false;
    // Has the product bought and finished before the purchase under test, so that buying it again
    // is a duplicate.
    bool ownsIt = false;
    PurchaseFailureReason reason;
};

// GoogleTest finds this by argument-dependent lookup and uses it in its messages. Without it a
// failing case would be printed as raw bytes.
void PrintTo(const FailingPurchase& c, std::ostream* out) {
    *out << c.name;
}

class StoreFailureTest : public StoreTest, public ::testing::WithParamInterface<FailingPurchase> {
protected:
    // The reachability in use is shared by the process. Resetting it here also covers a test that
    // an ASSERT left early, so no later case runs offline by accident.
    void TearDown() override { Reachability::Use(nullptr); }
};

TEST_P(StoreFailureTest, FailsWithItsReasonAndChargesNothing) {
    const FailingPurchase& c = GetParam();
    DesktopStoreOptions o = Scripted();
    o.failReason = c.setting;
    Heard heard;
    auto store = Connect(heard, o);
    if (c.ownsIt) {
        // This second store works over the same file but without the failure setting, so its
        // purchase goes through. The store under test is then connected again to pick up the owned
        // product.
        DesktopStore owner(Scripted());
        Heard ignored;
        owner.Initialize(Catalogue(), ignored.Listener());
        owner.FinishTransaction(Buy(owner, c.product));
        store = Connect(heard, o);
    }
    // Counted before the attempt, because an owned product may already have a kept transaction.
    // The failed purchase must leave the number as it was.
    const size_t kept = store->transactions().size();
    if (c.offline) {
        // The network goes away after connecting, so the catalogue is already there and it is the
        // purchase itself that fails.
        auto network = std::make_shared<DesktopReachability>();
        network->SetOffline(true);
        Reachability::Use(network);
    }
    // Drops what was heard while connecting, so that the comparison below sees the failure alone,
    // reported exactly once.
    heard.lines.clear();
    std::optional<PurchaseOutcome> outcome;
    store->Answer(c.answer);
    store->Purchase(c.product, [&](const PurchaseOutcome& out) { outcome = out; });
    store->DeliverAll();
    ASSERT_TRUE(outcome.has_value());
    ASSERT_TRUE(outcome->failure.has_value());
    EXPECT_EQ(*outcome->failure, c.reason);
    EXPECT_FALSE(outcome->description.empty());
    EXPECT_EQ(outcome->product.storeSpecificId, c.product);
    EXPECT_EQ(heard.lines,
              std::vector<std::string>{"failed " + c.product + " " + ReasonName(c.reason)});
    EXPECT_EQ(store->transactions().size(), kept);
}

// The values follow the fields in order: name, product, setting, answer, offline, ownsIt and the
// expected reason. DuplicateTransaction is reached in two ways, by setting for "p.vip" and by
// ownership for "p.noads". The last argument turns each name into part of the test's name, so
// names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Purchases, StoreFailureTest,
    ::testing::Values(
        FailingPurchase{"Cancelled",
                        "p.tickets",
                        {},
                        PurchaseFailureReason::UserCancelled,
                        false,
                        false,
                        PurchaseFailureReason::UserCancelled},
        FailingPurchase{"SettingNetwork",
                        "p.tickets",
                        PurchaseFailureReason::NetworkUnavailable,
                        {},
                        false,
                        false,
                        PurchaseFailureReason::NetworkUnavailable},
        FailingPurchase{"SettingDuplicate",
                        "p.vip",
                        PurchaseFailureReason::DuplicateTransaction,
                        {},
                        false,
                        false,
                        PurchaseFailureReason::DuplicateTransaction},
        FailingPurchase{
            "Offline", "p.noads", {}, {}, true, false, PurchaseFailureReason::NetworkUnavailable},
        FailingPurchase{"UnknownProduct",
                        "p.nothing",
                        {},
                        {},
                        false,
                        false,
                        PurchaseFailureReason::ProductUnavailable},
        FailingPurchase{"OwnedNonConsumable",
                        "p.noads",
                        {},
                        {},
                        false,
                        true,
                        PurchaseFailureReason::DuplicateTransaction}),
    [](const ::testing::TestParamInfo<FailingPurchase>& p) { return p.param.name; });

TEST_F(StoreTest, AReconnectedListenerHearsNothingMeantForTheEarlierOne) {
    DesktopStore store(Scripted());
    Heard first, second;
    store.Initialize(Catalogue(), first.Listener());
    store.Answer();
    store.Purchase("p.tickets");
    // The purchase was answered but its report is still queued here. Connecting again must drop
    // that report for the first listener, and must not deliver it next to the one made from the
    // kept transaction.
    store.Initialize(Catalogue(), second.Listener());
    store.DeliverAll();
    EXPECT_TRUE(first.lines.empty());
    EXPECT_EQ(second.lines, (std::vector<std::string>{"fetched 3", "complete p.tickets pending"}))
        << "the charge is reported once, to the new listener";
}

TEST_F(StoreTest, ReasonsReadBackFromTheirNames) {
    for (auto r :
         {PurchaseFailureReason::UserCancelled, PurchaseFailureReason::NetworkUnavailable,
          PurchaseFailureReason::DuplicateTransaction, PurchaseFailureReason::ProductUnavailable})
        EXPECT_EQ(ReasonFromName(ReasonName(r)), r);
    // Names are matched with their case, and an unknown one gives an empty optional.
    EXPECT_EQ(ReasonFromName("usercancelled"), std::nullopt);
}

TEST_F(StoreTest, ReportsComeLaterOnTheMainThreadAndTheSheetAnswers) {
    engine::Headless headless;
    std::function<void(bool)> answerSheet;
    DesktopStore::SheetRequest shown;
    // The sheet belongs to the class and not to one store, and this one captures local variables
    // by reference. It is therefore cleared below before they go out of scope.
    DesktopStore::SetSheet([&](const DesktopStore::SheetRequest& r, std::function<void(bool)> a) {
        shown = r;
        answerSheet = std::move(a);
    });
    DesktopStoreOptions o;
    o.stateFile = dir_ + "/test_store.json";
    // The reports are due after half a second: 0.4 is too early, and a further 0.2 brings the time
    // to 0.6.
    o.delaySeconds = 0.5;
    DesktopStore store(o);
    Heard heard;
    store.Initialize(Catalogue(), heard.Listener());
    headless.RunFor(0.4);
    EXPECT_TRUE(heard.lines.empty());
    headless.RunFor(0.2);
    EXPECT_EQ(heard.lines, std::vector<std::string>{"fetched 3"});

    store.Purchase("p.noads");
    // The sheet is asked inside Purchase, with no time run in between. Only the report of the
    // outcome is delayed.
    ASSERT_TRUE(answerSheet);
    EXPECT_EQ(shown.title, "No Ads");
    EXPECT_EQ(shown.price, "$2.99");
    answerSheet(false);
    headless.RunFor(0.6);
    // Asks the sheet again, which replaces answerSheet. The answer below belongs to this second
    // purchase.
    store.Purchase("p.noads");
    answerSheet(true);
    headless.RunFor(0.6);
    DesktopStore::SetSheet({});
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"fetched 3", "failed p.noads UserCancelled",
                                                     "complete p.noads pending"}));
}

TEST_F(StoreTest, KeptTransactionsThatCannotBeReadAreSetAsideAndNamedOnce) {
    {
        Heard heard;
        auto store = Connect(heard);
        // Left unfinished, so the kept entry holds a false that the test can turn into something
        // unreadable.
        Buy(*store, "p.noads");
    }
    std::string text;
    {
        std::ifstream in(dir_ + "/test_store.json");
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A second entry whose "finished" is no boolean.
    const std::string entry = text.substr(text.find("[{") + 1, text.find("}]") - text.find("[{"));
    // The entry runs from its opening to its closing brace: in "[{a}]" the marks stand at 0 and 3,
    // and three characters from position 1 give "{a}".
    std::string broken = entry;
    broken.replace(broken.find("false"), 5, "7");
    // Inserts after the closing brace and before the bracket, so "[{a}]" becomes "[{a},{b}]" and
    // the list stays valid JSON with one bad entry.
    text.replace(text.find("}]") + 1, 0, "," + broken);
    std::ofstream(dir_ + "/test_store.json", std::ios::trunc) << text;
    Heard heard;
    Connect(heard);
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"fetched 3", "complete p.noads pending"}));
    // The log names the bad entry by its index from 0, so [1] is the second. The readable one
    // before it is still reported.
    EXPECT_EQ(log_->Count("Kept transactions [1] in", true), 1u);
}

} // namespace
