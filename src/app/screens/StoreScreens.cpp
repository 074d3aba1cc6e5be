// The templates of the purchase popups (remove adverts, starter pack, VIP) and of the test
// store's purchase sheet, in the game's look.

#include "app/HudBuild.h"
#include "app/StoreBuild.h"
#include "app/screens/PopupFrame.h"
#include "app/screens/ScreenTemplates.h"
#include "monetisation/IAPItem.h"
#include "monetisation/IAPOfferPopup.h"
#include "monetisation/VipSubscriptionPopup.h"
#include "platform/store/IAPButton.h"

#include <string>
#include <tuple>

namespace screens {

using engine::Button;
using engine::Color;
using engine::Image;
using engine::SceneObject;
using engine::Template;
using engine::Text;
using engine::Transform;
using engine::Vector2;

namespace {

constexpr Vector2 kBuyButton{380, 140};
constexpr Vector2 kWideButton{580, 140};
// The sheet is the store's own window: over the purchase popups, the overlay they open and the
// advert banner (order 75), as a phone's store sheet is over everything of the game's.
constexpr int kOrderSheet = popup::kOrderDeveloper + 15;
constexpr Color kTestStripe{0.86f, 0.18f, 0.16f, 1};

// Long titles shrink to stay on the ribbon.
void FitTitle(const popup::Frame& f) {
    // Build makes no title for an empty string, so there may be nothing to fit. The current size
    // becomes the upper limit: a title that fits keeps the 62 it got from Build, and a longer one
    // can go down to 36.
    if (!f.title) return;
    f.title->resizeTextForBestFit = true;
    f.title->resizeTextMinSize = 36;
    f.title->resizeTextMaxSize = f.title->fontSize;
}

// A buy button for `productId`: the store's codeless button with the price on it.
IAPItem& AddBuyButton(Transform& parent, const char* name, const std::string& productId,
                      Vector2 anchor, Vector2 position, Vector2 size = kBuyButton) {
    // The label starts empty, as the price is written later through priceTxt. The button, the
    // store component and the IAPItem share one object, and the returned item is how callers reach
    // the click event and list the offer on their screen.
    Button& button = popup::AddTextButton(parent, name, "button_green", "", anchor, position, size);
    SceneObject& o = button.gameObject();
    o.AddComponent<platform::IAPButton>().productId = productId;
    IAPItem& item = o.AddComponent<IAPItem>();
    item.btn = &button;
    // The lookup depends on AddTextButton naming its text "Label", so the two names have to change
    // together.
    item.priceTxt = o.transform().Find("Label")->gameObject().GetComponent<Text>();
    // A long local price shrinks onto one line.
    item.priceTxt->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    return item;
}

// One offer on a lighter inset: an icon, a name and a line under it, the buy button at the right.
IAPItem& AddOfferRow(Transform& panel, const char* name, const char* icon, const std::string& what,
                     const std::string& detail, const std::string& productId, float y) {
    // As wide as the switches' inset of the pause menu, so the panel's cream shows around it.
    Image& inset = hud::AddImage(panel, name, "panel_inner", kTop, {0, y}, {720, 250}, true);
    Transform& row = inset.transform();
    hud::AddImage(row, "Icon", icon, {0, 0.5f}, {95, 0}, {150, 150}).preserveAspect = true;
    // Both lines shrink to stay clear of the button.
    for (auto [label, text, lineY, size, font] :
         {std::tuple{"Name", what, 38.f, 44, "Lato-Black"},
          std::tuple{"Detail", detail, -30.f, 34, "Lato-Bold"}}) {
        // Both tuples have to deduce to the same type for the braced list to compile, which is why
        // the heights are floats: 38 in place of 38.f would make one of them an int. The lines sit
        // 68 apart and are 60 tall, which leaves 8 between them.
        Text& line = hud::AddLabel(row, label, text, {0, 0.5f}, {310, lineY}, {280, 60}, size,
                                   hud::kInk, 0, font);
        line.resizeTextForBestFit = true;
        // Half the size is the floor: 22 for the name and 17 for the detail. Wrapping is off, so a
        // long text gets smaller rather than taking a second line.
        line.resizeTextMinSize = size / 2;
        line.resizeTextMaxSize = size;
        line.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    }
    // Smaller than the default 380 x 140 to fit the row; AddTextButton then leaves 210 x 100 for
    // the price.
    return AddBuyButton(row, "Buy", productId, {1, 0.5f}, {-140, 0}, {250, 130});
}

// Each offer row is tied to its own press method on the screen, and iapItems lists the same two
// items. A third offer would need a row, a click action and a place in that list.
void BuildRemoveAdsPopup(SceneObject& root) {
    popup::Frame f = popup::Build(root, popup::kOrderPopup, "NO ADS", {860, 1230});
    RemoveAdsPopup& screen = root.AddComponent<RemoveAdsPopup>();
    // The lambda outlives this function, but screen refers to the component itself and not to a
    // local copy, so the capture holds for as long as the component does. The other builders here
    // do the same, so the result of AddComponent has to be kept as a reference.
    f.close->onClick.Add(screen, [&screen] { screen.OnCloseBtnClicked(); });
    hud::AddImage(*f.panel, "Glow", "popup_glow", kTop, {0, -270}, {420, 420});
    hud::AddImage(*f.panel, "Icon", "icon_no_ads", kTop, {0, -270}, {250, 250});
    popup::AddBodyText(*f.panel, "Description",
                       "No more banners or adverts between levels. Adverts you choose to watch "
                       "for a reward stay yours.",
                       kTop, {0, -500}, {740, 160}, 40);
    IAPItem& single = AddOfferRow(*f.panel, "RemoveAds", "icon_no_ads", "REMOVE ADS", "Forever",
                                  "tovalinapp.removeads", -725);
    // Placed 270 below the first row; with rows 250 tall that leaves a gap of 20.
    IAPItem& bundle = AddOfferRow(*f.panel, "Bundle", "ticket", "NO ADS BUNDLE", "Plus 500 tickets",
                                  "tovalinapp.removeads_bundle", -995);
    single.btn->onClick.Add(
        screen, [&screen] { screen.OnRemoveAdsPressed(); }, 1);
    bundle.btn->onClick.Add(
        screen, [&screen] { screen.OnBundlePressed(); }, 2);
    screen.iapItems = {&single, &bundle};
}

void BuildStarterPackPopup(SceneObject& root) {
    popup::Frame f = popup::Build(root, popup::kOrderPopup, "STARTER PACK", {860, 1180});
    // Has to follow Build, which makes the title and sets the size that FitTitle takes as its
    // limit.
    FitTitle(f);
    StarterPackPopup& screen = root.AddComponent<StarterPackPopup>();
    f.close->onClick.Add(screen, [&screen] { screen.OnCloseBtnClicked(); });
    hud::AddImage(*f.panel, "Glow", "popup_glow", kTop, {0, -290}, {440, 440});
    hud::AddImage(*f.panel, "Gift", "icon_gift", kTop, {0, -290}, {280, 280});
    Image& inset =
        hud::AddImage(*f.panel, "Contents", "panel_inner", kTop, {0, -680}, {740, 300}, true);
    Transform& row = inset.transform();
    hud::AddImage(row, "Tickets", "ticket", kCentre, {-180, 30}, {170, 170}).preserveAspect = true;
    hud::AddLabel(row, "TicketAmount", "x300", kCentre, {-180, -95}, {260, 64}, 52, Color::white(),
                  4);
    hud::AddImage(row, "NoAds", "icon_no_ads", kCentre, {180, 30}, {160, 160});
    hud::AddLabel(row, "NoAdsLabel", "NO ADS", kCentre, {180, -95}, {260, 64}, 52, Color::white(),
                  4);
    popup::AddBodyText(*f.panel, "Description", "A one-time offer to start you off.", kTop,
                       {0, -885}, {740, 70}, 40);
    // A single offer still goes to the screen as a list, here with one item. The wide size gives
    // the price a box of 540 x 110.
    IAPItem& buy =
        AddBuyButton(*f.panel, "Buy", "tovalinapp.starterpack", kBottom, {0, 140}, kWideButton);
    screen.iapItems = {&buy};
}

// One page of the VIP popup: a heading and a line under the VIP badge.
SceneObject& AddVipPage(Transform& panel, const char* name, const std::string& heading,
                        const std::string& line) {
    SceneObject& page = engine::CreateUIObject(name, &panel);
    // The page covers the whole panel, so kTop and kBottom mean the same inside it as on the panel
    // itself. Without the stretch the offsets below would be measured from the page's own box
    // instead.
    engine::RectOf(page).Stretch();
    hud::AddLabel(page.transform(), "Heading", heading, kTop, {0, -500}, {760, 80}, 62,
                  Color::white(), 4);
    popup::AddBodyText(page.transform(), "Line", line, kTop, {0, -600}, {740, 120}, 40);
    return page;
}

// Three pages lie over each other in one panel and share the glow and badge, which belong to the
// panel and not to a page. This builder hides none of the pages; it hands them to the screen in
// contentsRoot.
void BuildVipSubscriptionPopup(SceneObject& root) {
    popup::Frame f = popup::Build(root, popup::kOrderPopup, "VIP", {860, 1100});
    VipSubscriptionPopup& screen = root.AddComponent<VipSubscriptionPopup>();
    f.close->onClick.Add(screen, [&screen] { screen.OnCloseBtnClicked(); });
    hud::AddImage(*f.panel, "Glow", "popup_glow", kTop, {0, -270}, {420, 420});
    hud::AddImage(*f.panel, "Badge", "icon_vip", kTop, {0, -270}, {260, 260});

    SceneObject& daily = AddVipPage(*f.panel, "DailyBonus", "DAILY BONUS",
                                    "Your VIP pass brings you free tickets every day.");
    hud::AddImage(daily.transform(), "Ticket", "ticket", kTop, {-60, -790}, {150, 150})
        .preserveAspect = true;
    // Made from the constant, so the amount on the page follows DAILY_TICKET_BONUS.
    hud::AddLabel(daily.transform(), "Amount",
                  "+" + std::to_string(VipSubscriptionPopup::DAILY_TICKET_BONUS), kTop, {90, -790},
                  {200, 100}, 80, Color::white(), 5);
    // CLAIM runs the same method as the close button, so both ways off this page go through
    // OnCloseBtnClicked.
    popup::AddTextButton(daily.transform(), "Claim", "button_green", "CLAIM", kBottom, {0, 140},
                         kBuyButton)
        .onClick.Add(screen, [&screen] { screen.OnCloseBtnClicked(); });

    SceneObject& active = AddVipPage(*f.panel, "ActiveVipSuccess", "WELCOME, VIP!",
                                     "No adverts between levels, and 6 free tickets every day.");
    // Gets no click action here; the screen receives the button itself through
    // btnPlayAfterActiveVip.
    Button& play = popup::AddTextButton(active.transform(), "Play", "button_green", "PLAY", kBottom,
                                        {0, 140}, kBuyButton);

    SceneObject& expired = AddVipPage(*f.panel, "VipExpired", "VIP HAS ENDED",
                                      "Your pass has run out. Renew it to keep the daily tickets "
                                      "and play without adverts.");
    // At 300 and 140 from the bottom the two buttons are 160 apart, and being 140 tall they keep a
    // gap of 20.
    Button& again = popup::AddTextButton(expired.transform(), "BuyAgain", "button_green",
                                         "BUY AGAIN", kBottom, {0, 300}, kWideButton);
    Button& plans = popup::AddTextButton(expired.transform(), "OtherPlans", "button_blue",
                                         "OTHER PLANS", kBottom, {0, 140}, kWideButton);

    // The pass bought from here while the menu has no shop; never seen.
    SceneObject& pass = engine::CreateUIObject("Pass", f.panel);
    hud::Place(pass, kCentre, {0, 0}, {1, 1});
    // This object has no image or label, just the components put together for a purchase. Unlike
    // AddBuyButton, this code sets no product id on the store component and no price text on the
    // item.
    Button& passButton = pass.AddComponent<Button>();
    pass.AddComponent<platform::IAPButton>();
    IAPItem& passItem = pass.AddComponent<IAPItem>();
    passItem.btn = &passButton;

    // Listed as daily, active, expired; code that picks a page by index depends on this order.
    screen.contentsRoot = {&daily, &active, &expired};
    screen.btnPlayAfterActiveVip = &play;
    screen.btnBuyAgain = &again;
    screen.btnOtherPlans = &plans;
    screen.passItem = &passItem;
}

void BuildTestStoreSheet(SceneObject& root) {
    // The order comes to 85: over the test advert at 80 and under the loading screen at 90. With
    // no title and no close button, f.title and f.close stay null, and Confirm and Cancel are the
    // buttons that answer the sheet. On a canvas 1920 tall the offset leaves the panel's lower
    // edge 90 above the bottom: 960 - 420 - 450.
    popup::Frame f = popup::Build(root, kOrderSheet, "", {900, 900}, false, {0, -420});
    TestStoreSheet& screen = root.AddComponent<TestStoreSheet>();
    Image& stripe = hud::AddImage(*f.panel, "TestStripe", "square", kTop, {0, -95}, {900, 110});
    stripe.SetColor(kTestStripe);
    hud::AddLabel(stripe.transform(), "Marking", "TEST STORE", kCentre, {0, 4}, {860, 90}, 68,
                  Color::white(), 4);
    popup::AddBodyText(*f.panel, "Notice", "No money is charged: this is the game's test store.",
                       kTop, {0, -205}, {800, 60}, 34);
    // Product and price start empty and are filled through these pointers, so one sheet can serve
    // different products.
    screen.productText =
        &hud::AddLabel(*f.panel, "Product", "", kTop, {0, -320}, {800, 90}, 60, hud::kInk);
    screen.priceText =
        &hud::AddLabel(*f.panel, "Price", "", kTop, {0, -430}, {800, 110}, 88, Color::white(), 5);
    // Confirm and Cancel call separate methods, so the answer is known by which one runs.
    popup::AddTextButton(*f.panel, "Confirm", "button_green", "CONFIRM", kBottom, {0, 300},
                         kWideButton)
        .onClick.Add(screen, [&screen] { screen.OnConfirm(); });
    popup::AddTextButton(*f.panel, "Cancel", "button_red", "CANCEL", kBottom, {0, 140}, kWideButton)
        .onClick.Add(screen, [&screen] { screen.OnCancel(); });
}

} // namespace

// Pairs a name with a builder and lays nothing out yet; the builder runs when the template is put
// to use. The same holds for the three templates below.
Template RemoveAdsPopupScreen() {
    return {"RemoveAdsPopup", BuildRemoveAdsPopup};
}

Template StarterPackPopupScreen() {
    return {"StarterPackPopup", BuildStarterPackPopup};
}

Template VipSubscriptionPopupScreen() {
    return {"VipSubscriptionPopup", BuildVipSubscriptionPopup};
}

Template TestStoreSheetScreen() {
    return {"TestStoreSheet", BuildTestStoreSheet};
}

} // namespace screens
