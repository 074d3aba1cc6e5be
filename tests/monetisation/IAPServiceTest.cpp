// The purchase service over the scripted test store: what each product grants, exactly once per
// charged transaction (through a kill at any point and a new start), what a restore re-applies,
// and the buttons that follow the player's entitlements.

#include "monetisation/IAPService.h"

#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/StorageDataBase.h"
#include "meta/UserDataService.h"
#include "meta/shop/ShopTicketConfigAsset.h"
#include "monetisation/HideWhenRemoveAds.h"
#include "monetisation/IAPItem.h"
#include "monetisation/IAPRestoreButton.h"
#include "monetisation/RemoveAdsIcon.h"
#include "monetisation/StarterPackButton.h"
#include "monetisation/VipSubscriptionPopup.h"
#include "platform/store/DesktopStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;
using platform::DesktopStore;
using platform::PurchaseFailureReason;
using platform::StoreProduct;

// The starter pack carries two grants at once, advert removal and 300 tickets. Keep the ticket
// pack first, since one test takes the store's products()[0] to be t.tickets.
constexpr const char* kShop = R"({"datas": [
    {"id": "Tickets", "packageId": "t.tickets", "price": "$0.99", "ticketAmount": 100,
     "analyticEventId": "iap_tickets"},
    {"id": "No Ads", "packageId": "t.noads", "price": "$2.99", "removeAds": true,
     "analyticEventId": "iap_noads"},
    {"id": "Starter", "packageId": "tovalinapp.starterpack", "price": "$1.99", "removeAds": true,
     "ticketAmount": 300, "analyticEventId": "iap_starter"},
    {"id": "VIP", "packageId": "t.vip", "price": "$3.99", "vipDays": 7,
     "analyticEventId": "iap_vip"}]})";

// One start of the game over a data folder that outlives it: the preferences file, the store's
// file, the player record, the purchase service connected to a scripted store.
class GameStart {
public:
    // Order matters. The preferences and the store are in place before the services that use them,
    // the player record gets a frame to load, and the catalogue is set before ConnectStore,
    // because a charge for a product without an entry is not granted. The last frame delivers what
    // the store still holds from an earlier start.
    explicit GameStart(const std::string& folder) {
        engine::PlayerPrefs::Use(std::make_shared<engine::Preferences>(folder + "/prefs.json"));
        platform::DesktopStoreOptions o;
        o.stateFile = folder + "/test_store.json";
        o.scripted = true;
        auto owned = std::make_unique<DesktopStore>(o);
        // Store::Use takes ownership, so the raw pointer is taken first; it must not be used after
        // Store::Use(nullptr).
        store = owned.get();
        platform::Store::Use(std::move(owned));
        player = UserDataService::Instance();
        player->StartRoutine(player->Init());
        headless.Frame();
        iap = IAPService::Instance();
        iap->SetCatalogue(*ShopTicketConfigAsset::FromJson(kShop, "shop.json"));
        iap->ConnectStore();
        headless.Frame();
    }
    // Clears the two globals, so that the next start has to read its state from the files. The
    // body runs before headless is destroyed.
    ~GameStart() {
        platform::Store::Use(nullptr);
        engine::PlayerPrefs::Use(nullptr);
    }

    // Buys with a confirm and runs the frames that deliver it.
    void Buy(const std::string& id, std::optional<PurchaseFailureReason> failure = {}) {
        // The answer is queued before the purchase that uses it; an empty failure stands for a
        // confirm. The two frames let the report reach the purchase service, so tests can check
        // the grant straight after.
        store->Answer(failure);
        store->Purchase(id);
        headless.Frames(2);
    }
    int Tickets() const { return player->Ticket(); }

    engine::Headless headless;
    DesktopStore* store = nullptr;
    UserDataService* player = nullptr;
    IAPService* iap = nullptr;
};

class IAPServiceTest : public ::testing::Test {
protected:
    IAPServiceTest() {
        engine::Log::SetStderr(false);
        std::string pattern = (fs::temp_directory_path() / "boltwood-iap-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in the buffer it is given, hence the mutable
        // string. A folder for each test keeps one test's purchases out of the next.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no folder");
        dir_ = pattern;
        RArereruza::StorageDataBase::SetDataFolder(dir_);
    }
    ~IAPServiceTest() override {
        RArereruza::StorageDataBase::SetDataFolder("");
        std::error_code ignored;
        // The error_code overload reports a failure instead of throwing, and an exception leaving
        // a destructor would end the program.
        fs::remove_all(dir_, ignored);
    }
    std::unique_ptr<GameStart> Start() { return std::make_unique<GameStart>(dir_); }
    // The store reports an unfinished transaction again at the next start, so 0 means that each
    // charge has been dealt with.
    size_t Unfinished(const GameStart& run) const {
        size_t n = 0;
        for (const auto& t : run.store->transactions())
            if (!t.finished) ++n;
        return n;
    }

    engine::ScopedLogCapture log_;
    std::string dir_;
};

TEST_F(IAPServiceTest, ATicketPackGrantsItsTicketsOnceAndIsFinished) {
    auto run = Start();
    run->Buy("t.tickets");
    EXPECT_EQ(run->Tickets(), 100);
    EXPECT_EQ(run->player->GetPurchaseCount("t.tickets"), 1);
    EXPECT_EQ(Unfinished(*run), 0u);
    EXPECT_TRUE(log_->Contains("[IAPService] IAPListenerSuccessPurcharse: t.tickets"));
    // The reset comes first because run = Start() alone would build the new start before
    // destroying the old, whose destructor would then remove the new store and preferences.
    run.reset();
    run = Start();
    EXPECT_EQ(run->Tickets(), 100) << "nothing more at the next start";
}

TEST_F(IAPServiceTest, TheButtonAndTheListenerTogetherGrantOnce) {
    auto run = Start();
    const StoreProduct* fetched = run->iap->GetProduct("t.tickets");
    ASSERT_NE(fetched, nullptr);
    EXPECT_EQ(fetched->localizedPriceString, "$0.99");
    // A copy turned into a charge by hand. The same T-1 goes through both entry points, one of
    // them twice, and the id in the journal holds the grant to 100 tickets instead of 300.
    StoreProduct charged = *fetched;
    charged.transactionID = "T-1";
    charged.pendingFinish = true;
    run->iap->ProductPurchased(charged);
    run->iap->OnPurchaseComplete(charged);
    run->iap->ProductPurchased(charged);
    EXPECT_EQ(run->Tickets(), 100);
    EXPECT_TRUE(run->iap->journal().IsGranted("T-1"));
}

// Without an entry there is no telling what to grant, so the transaction is not marked as granted
// either and its id stays open.
TEST_F(IAPServiceTest, AProductWithoutACatalogueEntryIsNeitherGrantedNorCounted) {
    auto run = Start();
    StoreProduct stranger;
    stranger.storeSpecificId = "t.unknown";
    stranger.transactionID = "T-9";
    run->iap->ProductPurchased(stranger);
    EXPECT_EQ(run->player->GetPurchaseCount("t.unknown"), 0);
    EXPECT_FALSE(run->iap->journal().IsGranted("T-9"));
}

TEST_F(IAPServiceTest, AChargeReportedAgainAfterAStopBeforeTheGrantIsGrantedOnce) {
    {
        auto run = Start();
        // Charged, then the game stopped before it heard: the report never ran.
        run->store->Answer();
        // No frame follows, so the report stays undelivered; the charge itself is in the store's
        // file, where the next start finds it.
        run->store->Purchase("t.tickets");
        platform::Store::Use(nullptr);
        EXPECT_EQ(run->Tickets(), 0);
    }
    // The first pass grants the 100 tickets late; the second proves that they are not granted
    // again, which would give 200.
    for (int start = 0; start < 2; ++start) {
        auto run = Start();
        EXPECT_EQ(run->Tickets(), 100) << "start " << start;
        EXPECT_EQ(Unfinished(*run), 0u);
    }
}

TEST_F(IAPServiceTest, APendingJournalEntryIsGrantedAtTheNextStartAndTheStoreReportAddsNothing) {
    {
        auto run = Start();
        run->store->Answer();
        run->store->Purchase("t.tickets");
        // The report arrives and the journal is written; the game stops before the grant.
        StoreProduct charged = run->store->products()[0];
        charged.transactionID = run->store->transactions().back().id;
        charged.pendingFinish = true;
        IAPTransactionJournal journal;
        // Load before Begin, so the new entry joins what is already saved. The next start then
        // hears of one transaction twice, from the journal and from the store.
        journal.Load();
        journal.Begin(charged);
        platform::Store::Use(nullptr);
    }
    auto run = Start();
    EXPECT_EQ(run->Tickets(), 100);
    EXPECT_EQ(run->player->GetPurchaseCount("t.tickets"), 1);
    EXPECT_EQ(Unfinished(*run), 0u);
    EXPECT_TRUE(run->iap->journal().Pending().empty());
}

TEST_F(IAPServiceTest, BuyingTheStarterPackHidesEveryEnabledStarterPackButton) {
    auto run = Start();
    engine::Engine& e = run->headless.engine();
    engine::SceneObject& shown = e.CreateObject("Shown");
    shown.AddComponent<StarterPackButton>().location = "home";
    engine::SceneObject& later = e.CreateObject("Later");
    // Inactive before the component is added, so this button is not enabled when the purchase
    // happens and has to find out on its own once it is.
    later.SetActive(false);
    later.AddComponent<StarterPackButton>();
    run->Buy("tovalinapp.starterpack");
    EXPECT_TRUE(run->player->IsBoughtStarterPack());
    EXPECT_TRUE(run->player->UserData().IsNoAds);
    EXPECT_EQ(run->Tickets(), 300);
    EXPECT_FALSE(shown.activeSelf());
    later.SetActive(true);
    EXPECT_FALSE(later.activeSelf()) << "hides as soon as it is enabled";
}

// A renewal adds to the running pass, 7 + 7 = 14, rather than starting it afresh. The extra
// renewal event needs a VIP entry and a count above 1: the ticket pack gets its one event even at
// 3.
TEST_F(IAPServiceTest, ASecondVipPurchaseRenewsAndAddsItsDaysToTheRunningPass) {
    auto run = Start();
    run->Buy("t.vip");
    EXPECT_TRUE(run->player->IsVipSubscription());
    EXPECT_EQ(run->player->UserData().vipSubscriptionData->VipDays, 7);
    run->Buy("t.vip");
    EXPECT_EQ(run->player->UserData().vipSubscriptionData->VipDays, 14);
    EXPECT_EQ(run->player->GetPurchaseCount("t.vip"), 2);
    const ShopTicketItemData& vip = *run->iap->EntryOf("t.vip");
    EXPECT_EQ(IAPService::PurchaseEventNames(vip, 1), std::vector<std::string>{"iap_vip"});
    EXPECT_EQ(IAPService::PurchaseEventNames(vip, 2),
              (std::vector<std::string>{"iap_vip", "renew_VIP_iap_vip"}));
    const ShopTicketItemData& tickets = *run->iap->EntryOf("t.tickets");
    EXPECT_EQ(IAPService::PurchaseEventNames(tickets, 3), std::vector<std::string>{"iap_tickets"});
}

TEST_F(IAPServiceTest, RemoveAdsHidesTheIconsThroughTheChangeEvent) {
    auto run = Start();
    engine::Engine& e = run->headless.engine();
    engine::SceneObject& icon = e.CreateObject("Icon");
    icon.AddComponent<RemoveAdsIcon>();
    engine::SceneObject& strip = e.CreateObject("Strip");
    strip.AddComponent<HideWhenRemoveAds>();
    // Lets the components start, so that the hiding below can be put down to the purchase.
    run->headless.Frame();
    ASSERT_TRUE(icon.activeSelf());
    run->Buy("t.noads");
    EXPECT_TRUE(run->player->IsRemovedAds());
    EXPECT_FALSE(icon.activeSelf());
    EXPECT_TRUE(strip.activeSelf()) << "a moment later";
    // The strip hides with a delay: still up after the two frames in Buy, gone 0.15 seconds later.
    run->headless.RunFor(0.15);
    EXPECT_FALSE(strip.activeSelf());
}

TEST_F(IAPServiceTest, ARestoreAtStartReappliesTheFlagsButNoTicketsAndNoDays) {
    {
        auto run = Start();
        run->Buy("tovalinapp.starterpack");
        run->Buy("t.vip");
        // The player record loses the flags (a reinstall keeps the store's record only).
        run->player->ClearRemoveAds();
        run->player->SetIsBoughtStarterPack(false);
        engine::PlayerPrefs::Save();
    }
    auto run = Start();
    // Read after the start and before the restore, so any difference comes from the restore alone.
    // Granting the products again would add 300 tickets and 7 days.
    const int tickets = run->Tickets();
    const int days = run->player->UserData().vipSubscriptionData->VipDays;
    ASSERT_EQ(run->iap->listIAPRestore.size(), 2u) << "the store reported both owned products";
    run->iap->CheckRestoreIAPData();
    EXPECT_TRUE(run->player->UserData().IsNoAds);
    EXPECT_TRUE(run->player->IsBoughtStarterPack());
    EXPECT_EQ(run->Tickets(), tickets);
    EXPECT_EQ(run->player->UserData().vipSubscriptionData->VipDays, days);
}

// A duplicate means the product was charged before, so it goes on the restore list instead of
// being granted. The second refusal finds it there and the list stays at 1.
TEST_F(IAPServiceTest, ADuplicateTransactionIsListedForRestoreWithoutAGrant) {
    auto run = Start();
    run->Buy("t.tickets", PurchaseFailureReason::DuplicateTransaction);
    EXPECT_EQ(run->Tickets(), 0);
    ASSERT_EQ(run->iap->listIAPRestore.size(), 1u);
    EXPECT_EQ(run->iap->listIAPRestore[0].storeSpecificId, "t.tickets");
    EXPECT_TRUE(log_->Contains(
        "[IAPService] IAPListenerFailPrucharse: t.tickets reason: DuplicateTransaction"));
    run->Buy("t.tickets", PurchaseFailureReason::DuplicateTransaction);
    EXPECT_EQ(run->iap->listIAPRestore.size(), 1u) << "no duplicates";
}

// Show grants on each call and keeps no daily limit of its own, so the caller decides how often it
// opens. 3 x 6 = 18 pins the constant, and the two other contents add nothing.
TEST_F(IAPServiceTest, TheVipDailyBonusGrantsSixTicketsEachTimeItShows) {
    auto run = Start();
    engine::SceneObject& o = run->headless.engine().CreateObject("VipSubscriptionPopup");
    auto& popup = o.AddComponent<VipSubscriptionPopup>();
    for (int i = 0; i < 3; ++i)
        popup.Show({VipSubscriptionPopup::ContentType::DailyBonus});
    EXPECT_EQ(run->Tickets(), 3 * VipSubscriptionPopup::DAILY_TICKET_BONUS);
    popup.Show({VipSubscriptionPopup::ContentType::VipExpired});
    popup.Show({VipSubscriptionPopup::ContentType::ActiveVipSuccess});
    EXPECT_EQ(run->Tickets(), 18);
}

TEST_F(IAPServiceTest, ABuyButtonShowsTheStorePriceAndReportsItsPurchase) {
    auto run = Start();
    engine::SceneObject& o = run->headless.engine().CreateObject("Buy");
    auto& button = o.AddComponent<engine::Button>();
    o.AddComponent<platform::IAPButton>();
    auto& item = o.AddComponent<IAPItem>();
    engine::SceneObject& label = run->headless.engine().CreateObject("Price");
    item.priceTxt = &label.AddComponent<engine::Text>();
    item.btn = &button;
    ShopTicketItemData entry = *run->iap->EntryOf("t.noads");
    entry.price = "placeholder";
    item.Init(entry);
    // A second Init with the same entry must not attach a second listener, or one press would
    // count as two successes.
    item.Init(entry);
    EXPECT_EQ(item.ProductId(), "t.noads");
    EXPECT_EQ(item.priceTxt->text, "$2.99") << "the store's price over the placeholder";
    int successes = 0;
    item.OnPurchaseSuccess.Add([&](IAPItem* from, const StoreProduct& p) {
        EXPECT_EQ(from, &item);
        EXPECT_EQ(p.storeSpecificId, "t.noads");
        ++successes;
    });
    run->store->Answer();
    item.CodelessBuy();
    run->headless.Frames(2);
    EXPECT_EQ(successes, 1) << "one press, one purchase";
    EXPECT_TRUE(run->player->UserData().IsNoAds);

    // Owned now: the store refuses it before asking.
    item.CodelessBuy();
    run->headless.Frames(2);
    EXPECT_TRUE(log_->Contains("Purchase failed: t.noads reason: The player already owns"));
    // The same item is pointed at another product, and a cancelled purchase must not raise the
    // success event: successes stays at 1.
    item.Init(*run->iap->EntryOf("t.tickets"));
    run->store->Answer(PurchaseFailureReason::UserCancelled);
    item.CodelessBuy();
    run->headless.Frames(2);
    EXPECT_TRUE(log_->Contains("Purchase failed: t.tickets reason: The player cancelled"));
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(run->Tickets(), 0);
}

TEST_F(IAPServiceTest, TheRestoreButtonIsNeverSeenAndASuccessfulRestoreReappliesTheFlags) {
    {
        auto run = Start();
        run->Buy("t.noads");
        run->player->ClearRemoveAds();
        engine::PlayerPrefs::Save();
    }
    auto run = Start();
    engine::SceneObject& o = run->headless.engine().CreateObject("Restore");
    o.AddComponent<IAPRestoreButton>();
    run->headless.Frame();
    EXPECT_FALSE(o.activeSelf());
    // Cleared again because connecting may already have brought the flag back; what sets it from
    // here is the restore.
    run->player->ClearRemoveAds();
    run->iap->RestorePurchases();
    run->headless.Frame();
    EXPECT_TRUE(run->player->UserData().IsNoAds);
}

TEST_F(IAPServiceTest, AJournalThatCannotBeReadIsSetAsideAndNamedOnce) {
    engine::PlayerPrefs::Use(std::make_shared<engine::Preferences>(dir_ + "/prefs.json"));
    // Each list mixes one entry that can be read with one that cannot. pending[0] and granted[1]
    // hold numbers for ids and are set aside; T-7 is still granted, for 100 tickets, and T-1 still
    // counts as granted.
    engine::PlayerPrefs::SetString(
        IAPTransactionJournal::PREF_KEY,
        R"({"pending": [{"transactionId": 5}, {"transactionId": "T-7", "productId": "t.tickets",
            "receipt": "", "priceText": "$0.99", "currency": "USD", "price": 0.99}],
            "granted": ["T-1", 3]})");
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Use(nullptr);
    auto run = Start();
    EXPECT_EQ(log_->Count("cannot be read and are set aside: pending[0], granted[1]", true), 1u);
    EXPECT_EQ(run->Tickets(), 100) << "the entry it could read was granted";
    EXPECT_TRUE(run->iap->journal().IsGranted("T-1"));
}

} // namespace
