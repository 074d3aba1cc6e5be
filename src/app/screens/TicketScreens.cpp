// The template of the ticket popup: the ticket shop's six packs over the menu or over play.

#include "app/HudBuild.h"
#include "app/TicketRow.h"
#include "app/screens/PopupFrame.h"
#include "app/screens/ScreenTemplates.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollList.h"
#include "meta/shop/PopupTicket.h"
#include "meta/shop/ShopTicketManager.h"

namespace screens {

using engine::Color;
using engine::Image;
using engine::RectOf;
using engine::SceneObject;
using engine::Template;

namespace {

// Over the booster offer (popups over popups, 50) that opens it when the player is short of
// tickets, and under the purchase overlay and the store's sheet.
constexpr int kOrderTicketPopup = popup::kOrderPopupOver + 2;
constexpr engine::Vector2 kPanelSize{960, 1480};

void BuildPopupTicket(SceneObject& root) {
    popup::Frame f = popup::Build(root, kOrderTicketPopup, "TICKETS", kPanelSize);
    PopupTicket& screen = root.AddComponent<PopupTicket>();
    f.close->onClick.Add(screen, [&screen] { screen.OnCloseBtnClicked(); });

    // The packs scroll inside the panel, below the ribbon.
    Image& window = hud::AddImage(*f.panel, "Packs", "square", kTop, {0, -105},
                                  {tickets::kRowSize.x + 20, 1310});
    RectOf(window.gameObject()).SetPivot({0.5f, 1});
    ShopTicketManager& shop = tickets::MakeScrollingShop(window.gameObject(), 14, 10);
    screen.manager = &shop;
}

} // namespace

Template PopupTicketScreen() {
    return {"PopupTicket", BuildPopupTicket};
}

} // namespace screens
