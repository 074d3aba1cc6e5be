/*
 * Builds the ticket counter and the rows and scrolling list of the ticket shop from HUD pieces.
 * Each row is an inset with an icon and text lines on the left and a buy button on the right, and
 * the shop item component sits on that button, not on the row. The same pack row builder serves
 * both as the list's template for rows made later and for the rows placed here. The placed rows
 * get their product ids here and are recorded in the shop's items in the order they are created.
 */
#include "app/TicketBuild.h"

#include "app/HudBuild.h"
#include "app/TicketRow.h"
#include "app/screens/PopupFrame.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/VisualStateSwitcher.h"
#include "meta/shop/ShopTicketItem.h"
#include "meta/shop/ShopTicketManager.h"
#include "meta/shop/TicketPanel.h"
#include "monetisation/ShopVipPassItem.h"
#include "platform/store/IAPButton.h"

#include <array>
#include <string>
#include <tuple>

namespace tickets {

using engine::Button;
using engine::Color;
using engine::Image;
using engine::RectOf;
using engine::SceneObject;
using engine::Text;
using engine::Transform;
using engine::Vector2;
using hud::kCentre;

namespace {

constexpr Vector2 kPanelSize{300, 110};
constexpr Vector2 kLeft{0, 0.5f}, kRight{1, 0.5f};
constexpr Vector2 kBuyButton{250, 130};
constexpr Color kBonusGreen{0x2F / 255.f, 0x8F / 255.f, 0x1F / 255.f, 1};

// The pack icons by view index, smallest pack first; the biggest also glows.
constexpr std::array<const char*, 6> kPackIcons{"ticket",         "ticket_pair",  "ticket_stack",
                                                "win_ticket_box", "ticket_chest", "ticket_chest"};
// The last two packs share the chest icon, so the glow is what tells them apart.
constexpr size_t kGlowingPack = 5;

// The ticket packs of the menu's shop, in catalogue order.
constexpr std::array<const char*, 6> kPackIds{"tovalinapp.ticket_100",  "tovalinapp.ticket_300",
                                              "tovalinapp.ticket_650",  "tovalinapp.ticket_1400",
                                              "tovalinapp.ticket_3000", "tovalinapp.ticket_8000"};

// Adds a left-aligned text line to a row. The pivot moves to the left edge, so position.x is where
// the text starts, whatever the width. Best fit may shrink the text to half its size, for example
// from 48 to 24.
Text& AddLine(Transform& row, const char* name, const std::string& text, Vector2 position,
              Vector2 size, int fontSize, Color colour, float outline, const char* font) {
    Text& line =
        hud::AddLabel(row, name, text, kLeft, position, size, fontSize, colour, outline, font);
    // Placed by its left edge.
    RectOf(line.gameObject()).SetPivot({0, 0.5f});
    line.alignment = engine::TextAnchor::MiddleLeft;
    line.resizeTextForBestFit = true;
    line.resizeTextMinSize = fontSize / 2;
    line.resizeTextMaxSize = fontSize;
    line.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    return line;
}

// The row's lighter inset on `root`, sized for the list.
Transform& AddRowInset(SceneObject& root) {
    hud::Place(root, {0.5f, 1}, {0, 0}, kRowSize);
    Image& inset = root.AddComponent<Image>();
    inset.sprite = engine::Sprites::Get("panel_inner");
    inset.type = Image::Type::Sliced;
    return root.transform();
}

// The store's codeless button with the price on it, at the row's right.
template <class Item>
Item& AddBuyButton(Transform& row, const std::string& productId) {
    // Centred 150 in from the right of an 860 wide row, the 250 wide button covers 585 to 835 from
    // the left. Text lines that start at 210 and are 330 wide end at 540, which leaves 45 between
    // them.
    Button& button =
        popup::AddTextButton(row, "Buy", "button_green", "", kRight, {-150, 0}, kBuyButton, 50);
    SceneObject& o = button.gameObject();
    auto& store = o.AddComponent<platform::IAPButton>();
    store.productId = productId;
    Item& item = o.AddComponent<Item>();
    item.btn = &button;
    item.iapButton = &store;
    // Relies on the child named "Label" that AddTextButton makes. The label starts empty and is
    // handed to the item as its price text.
    item.priceTxt = o.transform().Find("Label")->gameObject().GetComponent<Text>();
    item.priceTxt->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    item.priceTxt->resizeTextForBestFit = true;
    item.priceTxt->resizeTextMinSize = 28;
    item.priceTxt->resizeTextMaxSize = 50;
    return item;
}

// An offer row that is not a ticket pack: an icon, a name and a line under it, the buy button.
template <class Item>
Item& AddOfferRow(Transform& content, const char* name, const char* icon, const std::string& what,
                  const std::string& detail, const std::string& productId, float nameY = 38,
                  float detailY = -32) {
    SceneObject& root = engine::CreateUIObject(name, &content);
    Transform& row = AddRowInset(root);
    hud::AddImage(row, "Icon", icon, kLeft, {110, 0}, {160, 160}).preserveAspect = true;
    AddLine(row, "Name", what, {210, nameY}, {330, 64}, 48, hud::kInk, 0, "Lato-Black");
    AddLine(row, "Detail", detail, {210, detailY}, {330, 56}, 36, hud::kInk, 0, "Lato-Bold");
    // The returned item is on the buy button, one level below the row, so a caller that needs the
    // row takes the item's parent.
    return AddBuyButton<Item>(row, productId);
}

} // namespace

void BuildTicketPackRow(SceneObject& root) {
    Transform& row = AddRowInset(root);
    // Created before the icon so that it is drawn behind it.
    Image& glow = hud::AddImage(row, "Glow", "shine", kLeft, {110, 0}, {230, 230});
    glow.SetColor({1, 0.9f, 0.55f, 0.9f});
    Image& icon = hud::AddImage(row, "Icon", kPackIcons[0], kLeft, {110, 0}, {170, 150});
    icon.preserveAspect = true;
    Text& amount =
        AddLine(row, "Amount", "0", {215, 22}, {330, 84}, 66, Color::white(), 5, "Lato-Black");
    AddLine(row, "Caption", "TICKETS", {217, -44}, {330, 46}, 34, hud::kInk, 0, "Lato-Bold");
    // The product id stays empty here, because one builder serves every pack; whoever makes a row
    // sets the id afterwards.
    ShopTicketItem& item = AddBuyButton<ShopTicketItem>(row, "");
    item.ticketAmountTxt = &amount;
    auto& states = root.AddComponent<engine::VisualStateSwitcher>();
    // Makes the states "pack0" to "pack5", each with its own icon sprite. Only "pack5" lists the
    // glow among its active objects.
    for (size_t i = 0; i < kPackIcons.size(); ++i) {
        engine::VisualStateSwitcher::State& state = states.AddState("pack" + std::to_string(i));
        state.sprites.push_back({&icon, engine::Sprites::Get(kPackIcons[i])});
        if (i == kGlowingPack) state.activeObjects.emplace_back(&glow.gameObject());
    }
    // The glow starts off, so a row shows none before a state has been chosen.
    glow.gameObject().SetActive(false);
    item.iconState = &states;
}

TicketPanel& AddTicketPanel(Transform& parent, const char* location, Vector2 anchor,
                            Vector2 position) {
    SceneObject& root = engine::CreateUIObject("Ticket Panel", &parent);
    hud::Place(root, anchor, position, kPanelSize);
    Transform& panel = root.transform();
    hud::AddImage(panel, "Backer", "ticket_panel", kCentre, {6, 0}, {268, 80}, true);
    hud::AddImage(panel, "Ticket", "ticket", kLeft, {42, 4}, {100, 75}).preserveAspect = true;
    // On the 300 wide panel the label covers 96 to 230 from the left. That fits between the
    // ticket, which ends at 92, and the plus button, which starts at 232, so a change to one of
    // the three affects its neighbours. Larger balances shrink from 48 down to 24.
    Text& balance =
        hud::AddLabel(panel, "Balance", "0", kCentre, {13, 2}, {134, 70}, 48, Color::white(), 3);
    balance.resizeTextForBestFit = true;
    balance.resizeTextMinSize = 24;
    balance.resizeTextMaxSize = 48;
    balance.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    Button& plus =
        hud::AddButton(panel, "Add", "button_round_green", kRight, {-34, 0}, {68, 68}, false);
    hud::AddLabel(plus.transform(), "Plus", "+", kCentre, {0, 4}, {68, 68}, 58, Color::white(), 3);
    popup::AddPressEffect(plus);

    TicketPanel& counter = root.AddComponent<TicketPanel>();
    counter.ticketText = &balance;
    counter.location = location;
    // The lambda refers to the component itself, not to a local of this function, so it stays
    // valid after the return for as long as the panel exists.
    plus.onClick.Add(counter, [&counter] { counter.OnAddBtnClicked(); });
    return counter;
}

ShopTicketManager& MakeScrollingShop(SceneObject& view, float spacing, float padding) {
    // Clear, but it takes the drags.
    Image& catcher =
        view.GetComponent<Image>() ? *view.GetComponent<Image>() : view.AddComponent<Image>();
    // An image that was already on the view is reused and turns invisible here too; it remains
    // only to receive the pointer.
    catcher.SetColor(Color::clear());
    catcher.raycastTarget = true;
    view.AddComponent<engine::RectMask2D>();
    auto& scroll = view.AddComponent<engine::ScrollList>();
    scroll.movementType = engine::ScrollList::MovementType::Elastic;
    scroll.arrangeItems = true;
    scroll.spacing = spacing;
    scroll.padding = padding;
    SceneObject& content = engine::CreateUIObject("Content", &view.transform());
    engine::RectTransform& contentRect = RectOf(content);
    // Anchored along the top edge with its pivot at the top, the content is as wide as the view
    // and grows downwards, so the first row stays at the top. Its height starts at zero.
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 0});
    scroll.content = &contentRect;

    ShopTicketManager& shop = view.AddComponent<ShopTicketManager>();
    shop.contentRoot = &content.transform();
    shop.scroll = &scroll;
    // The template holds the builder function, so rows made from it look the same as the placed
    // ones. Their product ids start out empty as well.
    shop.itemTemplate = {"TicketPack", BuildTicketPackRow};
    return shop;
}

ShopTicketManager& AddShopList(Transform& parent) {
    SceneObject& view = engine::CreateUIObject("Shop List", &parent);
    RectOf(view).Stretch();
    ShopTicketManager& shop = MakeScrollingShop(view, 24, 30);
    Transform& list = *shop.contentRoot;

    // Rows are created in the order they are to appear, and items is filled in that same order;
    // move both together.
    shop.items.emplace_back(&AddOfferRow<IAPItem>(list, "RemoveAdsBundle", "icon_no_ads",
                                                  "NO ADS BUNDLE", "No adverts, plus 500 tickets",
                                                  "tovalinapp.removeads_bundle"));
    for (size_t i = 0; i < kPackIds.size(); ++i) {
        SceneObject& row = engine::CreateUIObject("TicketPack", &list);
        BuildTicketPackRow(row);
        // The item is on the "Buy" child rather than on the row, hence the search through the
        // children; true includes inactive ones.
        ShopTicketItem* item = row.GetComponentInChildren<ShopTicketItem>(true);
        // Replaces the empty id the row was built with. Ids come from kPackIds by position, so
        // reordering that array reorders the packs on screen.
        item->iapButton->productId = kPackIds[i];
        shop.items.emplace_back(item);
    }
    // The passes last: ScrollToVipPass brings the end of the list into view.
    for (auto [name, what, detail, productId] :
         {std::tuple{"VipWeekly", "VIP WEEKLY PASS", "7 days without adverts",
                     "tovalinapp.vip_weekly"},
          std::tuple{"VipMonthly", "VIP MONTHLY PASS", "30 days without adverts",
                     "tovalinapp.vip_monthly"}}) {
        // The name and detail are raised to 52 and 0, from the usual 38 and -32, to make room for
        // the bonus line at -50.
        ShopVipPassItem& pass =
            AddOfferRow<ShopVipPassItem>(list, name, "icon_vip", what, detail, productId, 52, 0);
        // The pass component sits on the buy button, so its parent is the row, where the bonus
        // line belongs.
        Transform& row = *pass.transform().parent();
        pass.txtBonusTicket = &AddLine(row, "Bonus", "+6 TICKETS A DAY", {210, -50}, {330, 48}, 36,
                                       kBonusGreen, 0, "Lato-Black");
        shop.items.emplace_back(&pass);
    }
    return shop;
}

} // namespace tickets
