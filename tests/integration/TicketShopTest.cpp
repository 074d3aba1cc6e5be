// Tickets on screen and the ticket shop, headless: the shop list set up once (placed items by
// their product id, or six packs from the template), the counters' balance, the booster offer
// that finds the player short of tickets, and buying a pack there.

#include "app/TicketBuild.h"
#include "app/TicketRow.h"
#include "engine/core/Preferences.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/VisualStateSwitcher.h"
#include "framework/gui/GUIHandlerBase.h"
#include "gameplay/GameManager.h"
#include "gameplay/boosters/Booster.h"
#include "gameplay/boosters/BoosterConfig.h"
#include "gameplay/boosters/PowerUpButton.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/GameService.h"
#include "meta/UserDataService.h"
#include "meta/shop/PopupTicket.h"
#include "meta/shop/ShopTicketConfigAsset.h"
#include "meta/shop/ShopTicketItem.h"
#include "meta/shop/ShopTicketManager.h"
#include "meta/shop/TicketPanel.h"
#include "monetisation/ShopVipPassItem.h"
#include "platform/store/DesktopStore.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"
#include "support/ScreenPress.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <stdlib.h>

using namespace scenes;
using testsupport::kTransitionFrames;

namespace {

namespace fs = std::filesystem;

// A plank on b1 and b2 and two free holes.
std::string Stage() {
    return LevelDocument({BarCell("p1", {0, 2}, 4), BoltCell("b1", {-1.65f, 2}),
                          BoltCell("b2", {1.65f, 2}), HoleCell("h1", {-3, -4}),
                          HoleCell("h2", {3, -4})});
}

// `count` ticket packs "tovalinapp.pack_<i>" of 500 * (i + 1) tickets each, their view indices
// in reverse.
std::shared_ptr<ShopTicketConfigAsset> Packs(int count) {
    auto asset = std::make_shared<ShopTicketConfigAsset>();
    for (int i = 0; i < count; ++i) {
        // The reference stays good for the whole pass because nothing else is added to datas until
        // the next one. An entry for i = 2 ends up as 1500 tickets at "$2.99" with the id
        // tovalinapp.pack_2.
        ShopTicketItemData& entry = asset->datas.emplace_back();
        entry.id = fmt::format("Pack {}", i);
        entry.ticketAmount = 500 * (i + 1);
        entry.price = fmt::format("${}.99", i);
        entry.packageId = fmt::format("tovalinapp.pack_{}", i);
        // With eight packs entry 0 gets view index 7 and entry 7 gets 0. For an even count no
        // entry's view index equals its place, so a test can tell which of the two picked an icon.
        // An odd count would make them agree in the middle.
        entry.viewIndex = count - 1 - i;
    }
    return asset;
}

// Play over a fresh data folder with the test store in scripted mode.
class TicketShopTest : public ::testing::Test {
protected:
    // The order matters: the folder first, as both the store's state file and the game's data go
    // in it, then the store, then the game that runs with it, and last the preferences, which are
    // set before play starts.
    TicketShopTest() {
        std::string pattern = (fs::temp_directory_path() / "boltwood-tickets-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs the string's own
        // writable buffer, and the pattern has to end in six X's.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no folder");
        dir_ = pattern;
        platform::DesktopStoreOptions o;
        o.stateFile = dir_ + "/test_store.json";
        // A scripted store waits to be told the outcome, so a test calls Answer() before it starts
        // a purchase. With no delay the result is there within a few frames.
        o.scripted = true;
        o.delaySeconds = 0;
        auto store = std::make_unique<platform::DesktopStore>(o);
        // The raw pointer is taken before the move, which leaves the local unique_ptr empty. From
        // then on platform::Store owns the store and store_ merely points at it, so it must not be
        // used after the destructor's Use(nullptr).
        store_ = store.get();
        platform::Store::Use(std::move(store));
        GameFixtureOptions options = GameFixtureOptions::OneStage(Stage());
        options.dataFolder = dir_;
        game_ = std::make_unique<GameFixture>(options);
        // The booster buttons were met before, so a press opens the offer rather than their
        // explanation.
        for (std::string_view id : BoosterConfig::BoosterIds)
            engine::PlayerPrefs::SetInt(PowerUpButton::FIRST_TIME_PREFIX + std::string(id), 1);
        // An EXPECT, because gtest's ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(game_->RunUntilPlaying());
        // The HUD's counter starts on the frame after the scene's first.
        game_->Frames(1);
    }
    // Taken down in reverse: the game goes first, while its store and data folder still exist,
    // then the store whose state file is in the folder, then the folder. The error_code overload
    // reports a failed removal instead of throwing, which in a destructor would end the whole test
    // program.
    ~TicketShopTest() override {
        game_.reset();
        platform::Store::Use(nullptr);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    GUIManager& Screens() { return *GUIManager::Get(); }
    UserDataService& Player() { return *UserDataService::Instance(); }
    bool Shown(int id) { return Screens().IsShowed(id); }
    engine::Transform& Hud() { return game_->engine().Find("HUD")->transform(); }
    // The counter in the play HUD.
    TicketPanel& InPlayCounter() {
        TicketPanel* counter = Hud().gameObject().GetComponentInChildren<TicketPanel>();
        // ASSERT_NE returns without a value, so a method that returns a reference has to use
        // EXPECT_NE.
        EXPECT_NE(counter, nullptr);
        return *counter;
    }
    PopupTicket* TicketPopup() {
        return Screens().GetGUI<PopupTicket>(GUIName::GUI_PopupTicketHandler);
    }
    // A shop list of its own over the HUD, made from the template, on the given catalogue.
    ShopTicketManager& TemplateShop(const ShopTicketConfigAsset& catalogue) {
        engine::SceneObject& root = engine::CreateUIObject("Test Shop", &Hud());
        auto& shop = root.AddComponent<ShopTicketManager>();
        shop.itemTemplate = {"TicketPack", tickets::BuildTicketPackRow};
        shop.shopTicketConfigAsset = &catalogue;
        return shop;
    }
    // Looks at the objects under the shop rather than at its items list, so an item made twice
    // shows up in the count.
    std::vector<ShopTicketItem*> Made(ShopTicketManager& shop) {
        return shop.gameObject().GetComponentsInChildren<ShopTicketItem>(true);
    }

    std::string dir_;
    std::unique_ptr<GameFixture> game_;
    platform::DesktopStore* store_ = nullptr;
};

TEST_F(TicketShopTest, EightProductsAndNoPlacedItemsMakeSixItemsOnceHoweverOftenItIsSetUp) {
    const auto catalogue = Packs(8);
    ShopTicketManager& shop = TemplateShop(*catalogue);
    // Init runs three times by hand and once more from the shop's own start during the frames. If
    // a repeated call made items again, the count below would go past six.
    shop.Init();
    shop.Init();
    game_->Frames(3); // its own start sets it up again
    shop.Init();
    const std::vector<ShopTicketItem*> items = Made(shop);
    // Six is the limit for items from the template, so pack_6 and pack_7 of the eight products get
    // none.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_TRUE(shop.inited);
    const std::vector<std::string> amounts{"500", "1,000", "1,500", "2,000", "2,500", "3,000"};
    for (size_t i = 0; i < items.size(); ++i) {
        // Items follow the catalogue's order and not the view index: item 0 must be pack_0, though
        // its view index is 7.
        const ShopTicketItemData& entry = catalogue->datas[i];
        EXPECT_EQ(items[i]->ProductId(), entry.packageId) << i;
        EXPECT_EQ(items[i]->priceTxt->text, entry.price) << i;
        EXPECT_EQ(items[i]->ticketAmountTxt->text, amounts[i]) << i;
        // Made from the template, a pack shows the icon of its place, not of its view index.
        EXPECT_EQ(items[i]->iconState->currentIndex(), static_cast<int>(i));
        EXPECT_TRUE(items[i]->gameObject().activeInHierarchy());
    }
    EXPECT_FALSE(game_->log().Contains("View index ")) << "the template's items write no line";
}

TEST_F(TicketShopTest, AShortCatalogueMakesOneItemPerProduct) {
    const auto catalogue = Packs(2);
    ShopTicketManager& shop = TemplateShop(*catalogue);
    shop.Init();
    // Two products stay under the limit of six, so the count follows the catalogue and no empty
    // items fill the remaining places.
    EXPECT_EQ(Made(shop).size(), 2u);
}

TEST_F(TicketShopTest, TheTicketPopupHoldsTheFirstSixProductsAfterEveryShow) {
    for (int show = 0; show < 3; ++show) {
        Screens().ShowGUI(GUIName::GUI_PopupTicketHandler);
        // The transition has to finish before the popup counts as shown and its close button can
        // be pressed.
        game_->Frames(kTransitionFrames);
        ASSERT_TRUE(Shown(GUIName::GUI_PopupTicketHandler)) << show;
        testsupport::PressScreenButton(*game_, GUIName::GUI_PopupTicketHandler, "Panel/Close");
        ASSERT_FALSE(Shown(GUIName::GUI_PopupTicketHandler)) << show;
    }
    // Read after the last close: the items outlive the hiding of the popup, and three shows must
    // still leave one set of six.
    ShopTicketManager& shop = *TicketPopup()->manager;
    const std::vector<ShopTicketItem*> items = Made(shop);
    ASSERT_EQ(items.size(), 6u);
    // These ids and amounts come from the catalogue the popup itself is built with, not from
    // Packs.
    EXPECT_EQ(items[0]->ProductId(), "tovalinapp.ticket_100");
    EXPECT_EQ(items[3]->ticketAmountTxt->text, "1,400");
    EXPECT_EQ(items[5]->ticketAmountTxt->text, "8,000");
}

TEST_F(TicketShopTest, PlacedItemsAreSetUpByTheirProductId) {
    ShopTicketManager& shop = tickets::AddShopList(Hud());
    // Counted before Init, so that a row added from the template would show as a difference.
    const size_t rows = shop.contentRoot->childCount();
    shop.Init();
    game_->Frames(2);
    EXPECT_EQ(shop.contentRoot->childCount(), rows) << "nothing made from the template";
    ASSERT_FALSE(shop.items.empty());
    for (const engine::Ref<IAPItem>& item : shop.items) {
        // Data() is an optional that is filled when a product with the item's id is found. The
        // ASSERT stops the test before the lines below would read an empty one.
        ASSERT_TRUE(item->Data().has_value()) << item->ProductId();
        EXPECT_EQ(item->Data()->packageId, item->ProductId());
        EXPECT_EQ(item->priceTxt->text, item->Data()->price) << item->ProductId();
    }
    // After the remove-ads bundle, the six packs.
    auto* pack = dynamic_cast<ShopTicketItem*>(shop.items[5].get());
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->ProductId(), "tovalinapp.ticket_3000");
    EXPECT_EQ(pack->ticketAmountTxt->text, "3,000");
    EXPECT_EQ(pack->iconState->currentIndex(), 4) << "the icon of its view index";
    // The line holds the whole matched entry as JSON, so renaming, adding or reordering a field of
    // the entry changes the text expected here.
    EXPECT_TRUE(game_->log().Contains(
        "View index {\"id\":\"Ticket Chest\",\"ticketAmount\":3000,\"removeAds\":false,"
        "\"price\":\"$19.99\",\"packageId\":\"tovalinapp.ticket_3000\","
        "\"analyticEventId\":\"iap_ticket_3000\",\"viewIndex\":4,\"vipDays\":0}"));
    EXPECT_NE(dynamic_cast<ShopVipPassItem*>(shop.items.back().get()), nullptr)
        << "the VIP passes come last, where ScrollToVipPass looks";
}

TEST_F(TicketShopTest, FindAndBuyItemBuysThePlacedItemOfThatId) {
    ShopTicketManager& shop = tickets::AddShopList(Hud());
    shop.Init();
    // Starting from zero makes the final balance exactly what the pack paid.
    Player().SetTicket(0);
    // The answer is given before the purchase, so the buy completes within the frames below
    // without a second step.
    store_->Answer();
    shop.FindAndBuyItem("tovalinapp.ticket_650");
    game_->Frames(3);
    EXPECT_EQ(Player().Ticket(), 650);
    // Exactly one success line: a purchase reported twice could also be paid twice.
    EXPECT_EQ(game_->log().Count("[IAPService] IAPListenerSuccessPurcharse: tovalinapp.ticket_650"),
              1u);
}

TEST_F(TicketShopTest, FindAndBuyItemWithAnUnknownIdOnlyLogs) {
    ShopTicketManager& shop = tickets::AddShopList(Hud());
    shop.Init();
    const int before = Player().Ticket();
    shop.FindAndBuyItem("tovalinapp.nothing");
    game_->Frames(3);
    EXPECT_EQ(game_->log().Count("Not found: tovalinapp.nothing"), 1u);
    // An unknown id has to stop before the store is asked. Otherwise a purchase would be left
    // waiting for an answer, with the loading overlay still over the screen.
    EXPECT_FALSE(store_->AwaitingAnswer());
    EXPECT_FALSE(Shown(GUIName::GUI_LoadingOverlayHandler));
    EXPECT_EQ(Player().Ticket(), before);
}

TEST_F(TicketShopTest, ScrollToVipPassScrollsTheListNearItsEndInHalfASecond) {
    ShopTicketManager& shop = tickets::AddShopList(Hud());
    shop.Init();
    game_->Frames(2);
    // Starts at the opposite end from the passes, so the scroll has a long way to go, from 1 down
    // to 0.15.
    shop.scroll->SetVerticalNormalizedPosition(1);
    shop.ScrollToVipPass();
    // Half of the scroll's half second. The bounds are wide on purpose: they prove the list is
    // moving and has not jumped, without fixing the shape of the easing.
    game_->RunFor(0.25);
    const float halfway = shop.scroll->verticalNormalizedPosition();
    EXPECT_GT(halfway, 0.15f);
    EXPECT_LT(halfway, 1.f);
    // Makes 0.6 seconds in total, a little past the end of the scroll, so the position must have
    // settled.
    game_->RunFor(0.35);
    EXPECT_NEAR(shop.scroll->verticalNormalizedPosition(), 0.15f, 1e-3f);
}

// A balance and how a counter shows it.
struct Balance {
    int tickets;
    const char* shown;
};

// gtest finds this by the argument's type and uses it when it prints a parameter, giving "12345 as
// 12,345". It has to stay in the same namespace as Balance.
void PrintTo(const Balance& c, std::ostream* out) {
    *out << c.tickets << " as " << c.shown;
}

// TicketShopTest already derives from ::testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TicketCounterTest : public TicketShopTest, public ::testing::WithParamInterface<Balance> {};

TEST_P(TicketCounterTest, ShowsTheBalanceWithThousandsSeparators) {
    Player().SetTicket(GetParam().tickets);
    // No frame is run in between: the counter has to follow the balance from within SetTicket.
    EXPECT_EQ(InPlayCounter().ticketText->text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Balances, TicketCounterTest,
                         ::testing::Values(Balance{0, "0"}, Balance{999, "999"},
                                           Balance{12345, "12,345"}, Balance{1000000, "1,000,000"}),
                         [](const ::testing::TestParamInfo<Balance>& p) {
                             // Test names may hold letters and digits but no commas, so the name
                             // is made from the number and not from the shown text:
                             // "Tickets12345".
                             return "Tickets" + std::to_string(p.param.tickets);
                         });

TEST_F(TicketShopTest, SpendingInPlayUpdatesTheInPlayCounterAtOnceAndALaterCounterShowsIt) {
    Player().SetTicket(120);
    TicketPanel& inPlay = InPlayCounter();
    EXPECT_EQ(inPlay.location, "ingame");
    // 120 less 45 leaves the 75 that both counters are checked against.
    ASSERT_TRUE(Player().UseTicket(45));
    EXPECT_EQ(inPlay.ticketText->text, "75") << "no frame needed";

    // The HUD's counter has already subscribed by now, so one more listener can only be the later
    // counter's.
    const size_t listeners = Player().OnTicketChanged.count();
    TicketPanel& later = tickets::AddTicketPanel(Hud(), "home", {0.5f, 1}, {0, -400});
    EXPECT_NE(later.ticketText->text, "75") << "shown before its first frame";
    game_->Frames(1);
    EXPECT_EQ(later.ticketText->text, "75");
    EXPECT_EQ(Player().OnTicketChanged.count(), listeners + 1);
    // A second Start by hand must not subscribe again, or every change would reach this counter
    // twice.
    later.Start();
    EXPECT_EQ(Player().OnTicketChanged.count(), listeners + 1) << "one subscription per counter";
    // 75 and 1000 make 1,075, which has to reach both counters, the old and the new.
    Player().AddTicket(1000);
    EXPECT_EQ(later.ticketText->text, "1,075");
    EXPECT_EQ(inPlay.ticketText->text, "1,075");

    game_->engine().Destroy(&later.gameObject());
    // A frame for the destruction to be carried out. A listener left behind would be called at the
    // next change of balance for a counter that is gone.
    game_->Frames(1);
    EXPECT_EQ(Player().OnTicketChanged.count(), listeners) << "unsubscribed when destroyed";
}

TEST_F(TicketShopTest, ThePlusButtonOpensTheTicketShopAndTheClockWaitsWhileItIsOpen) {
    GameManager& play = game_->game();
    ASSERT_FALSE(play.isPaused);
    game_->TapUI(InPlayCounter().transform().Find("Add")->gameObject());
    game_->Frames(kTransitionFrames);
    ASSERT_TRUE(Shown(GUIName::GUI_PopupTicketHandler));
    EXPECT_TRUE(play.isPaused);
    const float clock = play.timer;
    game_->RunFor(2);
    // Compared exactly, as a paused clock may not move at all in the two seconds.
    EXPECT_EQ(play.timer, clock);

    testsupport::PressScreenButton(*game_, GUIName::GUI_PopupTicketHandler, "Panel/Close");
    EXPECT_FALSE(Shown(GUIName::GUI_PopupTicketHandler));
    EXPECT_FALSE(play.isPaused);
    game_->RunFor(1);
    EXPECT_NE(play.timer, clock);
}

TEST_F(TicketShopTest, UseShortOfTicketsOpensTheShopOverTheOfferAndABoughtPackPaysAtOnce) {
    GameService& service = *GameService::Instance();
    const BoosterConfig* undo = service.boosterConfigAsset()->GetBoosterConfig("UNDO");
    ASSERT_NE(undo, nullptr);
    // A move for the undo to take back: b2 goes from the plank to h1.
    game_->Play({PickBolt("b2"), TapHole("h1"), Wait(0.5f)});
    const int price = service.GetBoosterPrice(undo);
    ASSERT_GT(price, 0);
    // One ticket short, the smallest gap that must still send the player to the shop. With no undo
    // in stock the button has to offer one for sale.
    Player().SetTicket(price - 1);
    Player().SetBoosterUndo(0);
    testsupport::PressBooster(*game_, game_->game().undoBtn.get());
    ASSERT_TRUE(Shown(GUIName::GUI_BoosterHandler));
    auto* offer = Screens().GetGUI<Booster>(GUIName::GUI_BoosterHandler);

    testsupport::PressScreenButton(*game_, GUIName::GUI_BoosterHandler, "Panel/Use");
    ASSERT_TRUE(Shown(GUIName::GUI_PopupTicketHandler));
    EXPECT_TRUE(Shown(GUIName::GUI_BoosterHandler)) << "the offer waits under the shop";
    // The failed attempt must take nothing, not even part of the price.
    EXPECT_EQ(Player().Ticket(), price - 1);
    EXPECT_GT(TicketPopup()->GetComponent<engine::Canvas>()->sortingOrder,
              offer->GetComponent<engine::Canvas>()->sortingOrder);

    // A real tap on the first pack's buy button: it lands on the shop, not on the offer below.
    const std::vector<ShopTicketItem*> packs = Made(*TicketPopup()->manager);
    ASSERT_FALSE(packs.empty());
    // Answered ahead of the tap, so the purchase is over by the end of the transition frames.
    store_->Answer();
    game_->TapUI(packs[0]->gameObject());
    game_->Frames(kTransitionFrames);
    // The first pack pays 100. With a price of 50, say, the balance goes from 49 to 149.
    EXPECT_EQ(Player().Ticket(), price - 1 + 100);
    EXPECT_EQ(offer->ticketTxt->text, std::to_string(price - 1 + 100)) << "the offer's wallet";

    testsupport::PressScreenButton(*game_, GUIName::GUI_PopupTicketHandler, "Panel/Close");
    // Two popups hold the game here, so closing the shop on its own must not start the clock
    // again.
    EXPECT_TRUE(game_->game().isPaused) << "play still waits for the offer's answer";
    game_->TapUI(offer->transform().Find("Panel/Use")->gameObject());
    game_->Frames(kTransitionFrames);
    // The sum comes to 99 whatever the price: one short, plus 100, less the price.
    EXPECT_EQ(Player().Ticket(), price - 1 + 100 - price);
    EXPECT_FALSE(Shown(GUIName::GUI_BoosterHandler));
    // One use, though Use was pressed twice: the press that fell short is not counted.
    EXPECT_EQ(Player().GetBoosterUsedTime("UNDO"), 1);
}

} // namespace
