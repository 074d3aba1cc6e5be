// Purchases through the game, headless: the popups' buy buttons and the test store's sheet, what
// every kind of product grants, what the boot restores from the store's record, the overlay and
// the popup closing, and the VIP daily bonus.

#include "app/GameBoot.h"
#include "app/StoreBuild.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "framework/gui/GUIHandlerBase.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/UserDataService.h"
#include "monetisation/IAPOfferPopup.h"
#include "monetisation/IAPService.h"
#include "monetisation/VipSubscriptionPopup.h"
#include "platform/store/DesktopStore.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"
#include "support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <stdlib.h>

using namespace scenes;
using platform::DesktopStore;
using platform::PurchaseFailureReason;
using RArereruza::GUI::GUIStatus;

namespace {

namespace fs = std::filesystem;

// One bar with a bolt near each end, at x = -1.65 and 1.65 on the bar's own height. The tests
// below never touch these pieces: they need only a stage that can be played, and do everything
// through the screens and the store.
std::string PinnedPlank() {
    return LevelDocument(
        {BarCell("p1", {0, 2}, 4), BoltCell("b1", {-1.65f, 2}), BoltCell("b2", {1.65f, 2})});
}

// A data folder kept across starts of the game, removed at the end of the test.
class PurchasesTest : public ::testing::Test {
protected:
    // mkdtemp writes the folder's final name over the X's in place, so it needs a writable string,
    // and dir_ is taken only afterwards. Throwing on failure stops the test before it can work
    // with an empty path.
    PurchasesTest() {
        std::string pattern = (fs::temp_directory_path() / "boltwood-purchases-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no folder");
        dir_ = pattern;
    }
    // The order matters: the game ends first, then its store is taken away, and only then is the
    // folder that both write to removed. The error code overload keeps a failed removal from
    // throwing out of the destructor.
    ~PurchasesTest() override {
        game_.reset();
        platform::Store::Use(nullptr);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Starts the game's play scene over the folder with the test store in scripted mode (or
    // with its sheet), and runs until the store has reported what it holds.
    GameFixture& Start(bool scripted = true) {
        // A game left from an earlier call has to end before its store is replaced. On the first
        // call there is none and this does nothing.
        game_.reset();
        platform::DesktopStoreOptions o;
        o.stateFile = dir_ + "/test_store.json";
        o.scripted = scripted;
        o.delaySeconds = 0;
        auto store = std::make_unique<DesktopStore>(o);
        store_ = store.get();
        // The store is put in place before the fixture is built, so the game starts against this
        // one and not against whatever was there before.
        platform::Store::Use(std::move(store));
        GameFixtureOptions options = GameFixtureOptions::OneStage(PinnedPlank());
        options.dataFolder = dir_;
        game_ = std::make_unique<GameFixture>(options);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return the fixture. A failed start is recorded and the test carries on.
        EXPECT_TRUE(game_->RunUntilPlaying());
        return *game_;
    }
    GUIManager& Screens() { return *GUIManager::Get(); }
    UserDataService& Player() { return *UserDataService::Instance(); }
    bool Showed(int id) { return Screens().IsShowed(id); }
    // The limit of 120 turns a screen that does not open into a false result, which the callers
    // assert on, instead of an endless wait.
    bool RunUntilShowed(int id) {
        return game_->headless().RunUntil([&] { return Showed(id); }, 120);
    }
    // Waits for the Hidden status itself. The handler is used without a null check, so the screen
    // must have been opened before.
    bool RunUntilHidden(int id) {
        return game_->headless().RunUntil(
            [&] { return Screens().Handler(id)->status == GUIStatus::Hidden; }, 120);
    }
    // The path is looked up from the root of the screen's own object, so the screen has to exist
    // already. The result can be null; callers check it where a wrong path should give a readable
    // failure.
    engine::Transform* Element(int id, std::string_view path) {
        return Screens().Handler(id)->guiObject->transform().Find(path);
    }
    // A missing element fails the test but leaves only this helper: the calling test runs on to
    // its next statement.
    void Tap(int id, std::string_view path) {
        engine::Transform* element = Element(id, path);
        ASSERT_NE(element, nullptr) << path;
        game_->TapUI(element->gameObject());
    }
    // Zero also comes back when there are no transactions at all, so a test that must prove a
    // charge was made checks the number of transactions as well.
    size_t Unfinished() const {
        size_t n = 0;
        for (const auto& t : store_->transactions())
            if (!t.finished) ++n;
        return n;
    }

    std::string dir_;
    std::unique_ptr<GameFixture> game_;
    // Borrowed: Start moves the owning pointer into platform::Store and keeps this one for
    // scripting answers and reading transactions. It must not be used once another store, or null,
    // has been put in.
    DesktopStore* store_ = nullptr;
};

TEST_F(PurchasesTest, RemoveAdsIsBoughtThroughThePopupAndTheTestStoresSheet) {
    Start(false);
    Screens().ShowGUI(GUIName::GUI_RemoveAdsPopupHandler);
    ASSERT_TRUE(RunUntilShowed(GUIName::GUI_RemoveAdsPopupHandler));
    const auto* price = Element(GUIName::GUI_RemoveAdsPopupHandler, "Panel/RemoveAds/Buy/Label");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->gameObject().GetComponent<engine::Text>()->text, "$2.99");

    // Cancelled on the sheet: the overlay goes, nothing is granted, the popup stays.
    Tap(GUIName::GUI_RemoveAdsPopupHandler, "Panel/RemoveAds/Buy");
    // The overlay may be up as soon as the tap returns or some frames later; both are accepted.
    EXPECT_TRUE(Showed(GUIName::GUI_LoadingOverlayHandler) ||
                RunUntilShowed(GUIName::GUI_LoadingOverlayHandler));
    ASSERT_TRUE(RunUntilShowed(GUIName::GUI_TestStoreSheetHandler));
    const auto* marking = Element(GUIName::GUI_TestStoreSheetHandler, "Panel/TestStripe/Marking");
    ASSERT_NE(marking, nullptr);
    EXPECT_EQ(marking->gameObject().GetComponent<engine::Text>()->text, "TEST STORE");
    EXPECT_EQ(Element(GUIName::GUI_TestStoreSheetHandler, "Panel/Product")
                  ->gameObject()
                  .GetComponent<engine::Text>()
                  ->text,
              "Remove Ads");
    Tap(GUIName::GUI_TestStoreSheetHandler, "Panel/Cancel");
    // The overlay going away shows that the cancelled answer has arrived. Without this wait, the
    // checks that nothing was granted would pass simply by running too early.
    ASSERT_TRUE(RunUntilHidden(GUIName::GUI_LoadingOverlayHandler));
    EXPECT_FALSE(Player().IsRemovedAds());
    EXPECT_TRUE(Showed(GUIName::GUI_RemoveAdsPopupHandler));
    EXPECT_TRUE(game_->log().Contains(
        "[IAPService] IAPListenerFailPrucharse: tovalinapp.removeads reason: UserCancelled"));

    // Confirmed: granted, the overlay and the popup close, the store is told.
    game_->RunFor(0.5);
    Tap(GUIName::GUI_RemoveAdsPopupHandler, "Panel/RemoveAds/Buy");
    ASSERT_TRUE(RunUntilShowed(GUIName::GUI_TestStoreSheetHandler));
    Tap(GUIName::GUI_TestStoreSheetHandler, "Panel/Confirm");
    ASSERT_TRUE(RunUntilHidden(GUIName::GUI_RemoveAdsPopupHandler));
    EXPECT_TRUE(Player().IsRemovedAds());
    EXPECT_FALSE(Showed(GUIName::GUI_LoadingOverlayHandler));
    // Two attempts were made but one transaction is expected: the cancelled one leaves none
    // behind.
    EXPECT_EQ(store_->transactions().size(), 1u);
    EXPECT_EQ(Unfinished(), 0u);
}

// A product bought through the store, and what the player holds afterwards.
struct Bought {
    const char* name;
    std::string product;
    int tickets;
    bool noAds;
    bool starterPack;
    // Zero means no subscription at all: the test then expects no pass data, or data with zero
    // days, and an inactive subscription.
    int vipDays;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Bought.
void PrintTo(const Bought& c, std::ostream* out) {
    *out << c.name;
}

// Adds the parameter to the shared fixture here, so the plain TEST_F tests can go on using
// PurchasesTest without one.
class PurchasedProductTest : public PurchasesTest, public ::testing::WithParamInterface<Bought> {};

TEST_P(PurchasedProductTest, IsGrantedOnceAndItsLastingPartRestoredAtTheNextBoot) {
    const Bought& c = GetParam();
    Start();
    // In scripted mode the answer is set before the purchase is asked for. Without a failure
    // reason it is a success.
    store_->Answer();
    platform::Store::Current().Purchase(c.product);
    game_->Frames(3);
    EXPECT_EQ(Player().Ticket(), c.tickets);
    EXPECT_EQ(Player().UserData().IsNoAds, c.noAds);
    EXPECT_EQ(Player().IsBoughtStarterPack(), c.starterPack);
    const auto& vip = Player().UserData().vipSubscriptionData;
    EXPECT_EQ(vip ? vip->VipDays : 0, c.vipDays);
    EXPECT_EQ(Player().IsVipSubscription(), c.vipDays > 0);
    if (c.vipDays > 0) {
        EXPECT_TRUE(RunUntilShowed(GUIName::GUI_VipSubscriptionPopupHandler));
        EXPECT_EQ(Screens()
                      .GetGUI<VipSubscriptionPopup>(GUIName::GUI_VipSubscriptionPopupHandler)
                      ->shown(),
                  VipSubscriptionPopup::ContentType::ActiveVipSuccess);
    }
    EXPECT_EQ(Unfinished(), 0u);
    game_.reset();

    // A reinstall: the player record is gone, the store's record stays. The real boot restores.
    platform::Store::Use(nullptr);
    fs::remove(dir_ + "/prefs.json");
    HeadlessRun run("boltwood-restore");
    // Only the store's file is carried into the new run's own folder, so the boot has nothing but
    // past transactions to restore from.
    fs::copy_file(dir_ + "/test_store.json", run.dataFolder() + "/test_store.json");
    platform::DesktopStoreOptions o;
    o.stateFile = run.dataFolder() + "/test_store.json";
    o.delaySeconds = 0.05;
    platform::Store::Use(std::make_unique<DesktopStore>(o));
    StartGame(run.engine());
    // The limit is 60 * 20 = 1200, ten times that of the popup waits, because this goes through
    // the real boot up to the game scene.
    ASSERT_TRUE(run.headless().RunUntil(
        [&] { return run.engine().activeSceneName() == "Game Scene"; }, 60 * 20));
    UserDataService& player = *UserDataService::Instance();
    EXPECT_EQ(player.UserData().IsNoAds, c.noAds) << "restored";
    EXPECT_EQ(player.IsBoughtStarterPack(), c.starterPack) << "restored";
    // For StarterPack the first half saw 300 tickets, no ads and the pack; after the restore the
    // two flags are back and the tickets are 0. For VipWeekly the 7 days do not come back either.
    EXPECT_EQ(player.Ticket(), 0) << "tickets are granted once, on the purchase";
    EXPECT_FALSE(player.UserData().vipSubscriptionData.has_value()) << "days too";
}

INSTANTIATE_TEST_SUITE_P(
    Products, PurchasedProductTest,
    ::testing::Values(Bought{"TicketPack", "tovalinapp.ticket_650", 650, false, false, 0},
                      Bought{"BigTicketPack", "tovalinapp.ticket_8000", 8000, false, false, 0},
                      Bought{"RemoveAds", "tovalinapp.removeads", 0, true, false, 0},
                      Bought{"RemoveAdsBundle", "tovalinapp.removeads_bundle", 500, true, false, 0},
                      Bought{"StarterPack", "tovalinapp.starterpack", 300, true, true, 0},
                      Bought{"VipWeekly", "tovalinapp.vip_weekly", 0, false, false, 7},
                      Bought{"VipMonthly", "tovalinapp.vip_monthly", 0, false, false, 30}),
    [](const ::testing::TestParamInfo<Bought>& p) { return p.param.name; });

TEST_F(PurchasesTest, TheStarterPackPopupClosesOnItsPurchase) {
    Start();
    Screens().ShowGUI(GUIName::GUI_StarterPackPopupHandler);
    ASSERT_TRUE(RunUntilShowed(GUIName::GUI_StarterPackPopupHandler));
    store_->Answer();
    Tap(GUIName::GUI_StarterPackPopupHandler, "Panel/Buy");
    ASSERT_TRUE(RunUntilHidden(GUIName::GUI_StarterPackPopupHandler));
    EXPECT_TRUE(Player().IsBoughtStarterPack());
    EXPECT_EQ(Player().Ticket(), 300);
    EXPECT_EQ(Player().GetPurchaseCount("tovalinapp.starterpack"), 1);
}

TEST_F(PurchasesTest, ADuplicateTransactionClosesTheOverlayAndGrantsNothing) {
    Start();
    Screens().ShowGUI(GUIName::GUI_RemoveAdsPopupHandler);
    ASSERT_TRUE(RunUntilShowed(GUIName::GUI_RemoveAdsPopupHandler));
    store_->Answer(PurchaseFailureReason::DuplicateTransaction);
    Tap(GUIName::GUI_RemoveAdsPopupHandler, "Panel/Bundle/Buy");
    ASSERT_TRUE(RunUntilHidden(GUIName::GUI_LoadingOverlayHandler));
    EXPECT_EQ(Player().Ticket(), 0);
    EXPECT_FALSE(Player().UserData().IsNoAds);
    // The refused product is noted by its store id in the service's restore list instead of being
    // granted, and the popup stays open.
    const auto& restore = IAPService::Instance()->listIAPRestore;
    ASSERT_EQ(restore.size(), 1u);
    EXPECT_EQ(restore[0].storeSpecificId, "tovalinapp.removeads_bundle");
    EXPECT_TRUE(Showed(GUIName::GUI_RemoveAdsPopupHandler));
}

TEST_F(PurchasesTest, TheVipDailyBonusPaysSixTicketsEachTimeItShows) {
    Start();
    for (int shown = 1; shown <= 2; ++shown) {
        VipSubscriptionPopup::Open(VipSubscriptionPopup::ContentType::DailyBonus);
        ASSERT_TRUE(RunUntilShowed(GUIName::GUI_VipSubscriptionPopupHandler));
        // The tickets are there before Claim is tapped: 6 on the first showing, 12 on the second.
        // A total of 12 also shows that the first Claim paid nothing extra.
        EXPECT_EQ(Player().Ticket(), 6 * shown);
        EXPECT_TRUE(Element(GUIName::GUI_VipSubscriptionPopupHandler, "Panel/DailyBonus")
                        ->gameObject()
                        .activeSelf());
        EXPECT_FALSE(Element(GUIName::GUI_VipSubscriptionPopupHandler, "Panel/VipExpired")
                         ->gameObject()
                         .activeSelf());
        Tap(GUIName::GUI_VipSubscriptionPopupHandler, "Panel/DailyBonus/Claim");
        ASSERT_TRUE(RunUntilHidden(GUIName::GUI_VipSubscriptionPopupHandler));
        game_->RunFor(0.3);
    }
}

TEST_F(PurchasesTest, AnExpiredPassIsBoughtAgainFromTheVipPopup) {
    Start();
    store_->Answer();
    platform::Store::Current().Purchase("tovalinapp.vip_monthly");
    game_->Frames(3);
    Player().ExpireVip();
    ASSERT_FALSE(Player().IsVipSubscription());
    // A successful VIP purchase opens this same popup by itself. It is closed first, or the wait
    // below could be met by the old showing instead of the expired one.
    Screens().CloseAll();
    game_->RunFor(0.5);
    VipSubscriptionPopup::Open(VipSubscriptionPopup::ContentType::VipExpired);
    ASSERT_TRUE(RunUntilShowed(GUIName::GUI_VipSubscriptionPopupHandler));
    // The second purchase needs its own answer, set before the button is tapped.
    store_->Answer();
    Tap(GUIName::GUI_VipSubscriptionPopupHandler, "Panel/VipExpired/BuyAgain");
    game_->Frames(5);
    EXPECT_TRUE(Player().IsVipSubscription());
    EXPECT_EQ(Player().GetPurchaseCount("tovalinapp.vip_monthly"), 2) << "the pass last bought";
    // Buying again gives 30 days, not 60: the new pass does not add to the expired one.
    EXPECT_EQ(Player().UserData().vipSubscriptionData->VipDays, 30);
}

} // namespace
