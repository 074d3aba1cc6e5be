#include "meta/shop/TicketPanel.h"

#include "engine/ui/NumberFormat.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/UserDataService.h"
#include "meta/shop/PopupTicket.h"

void TicketPanel::Start() {
    UserDataService* player = UserDataService::Instance();
    if (!player) return;
    Show(player->Ticket());
    // Subscribing again under the same owner replaces the earlier subscription.
    player->OnTicketChanged.Add(*this, [this](int balance) { Show(balance); });
}

void TicketPanel::OnDestroy() {
    if (UserDataService* player = UserDataService::InstanceOrNull())
        player->OnTicketChanged.Remove(*this);
}

void TicketPanel::Show(int balance) {
    if (engine::Text* label = ticketText.get())
        label->text = engine::NumberFormat::N0(static_cast<int64_t>(balance));
}

void TicketPanel::OnAddBtnClicked() {
    PopupTicket::Data data;
    // In play the clock waits while the player shops; an offer that has paused play already
    // keeps its own pause.
    GameManager* game = GameManager::instance.get();
    if (location == "ingame" && game && !game->isPaused) {
        game->SetPause(true);
        data.OnClose = [game = GameManager::instance] {
            if (game) game->SetPause(false);
        };
    }
    if (GUIManager* screens = GUIManager::Get())
        screens->ShowGUI(GUIName::GUI_PopupTicketHandler, {data});
    if (location == "home") {
        // Reports "impression_home_ticket" to the Firebase module once analytics exists.
    } else if (location == "ingame") {
        // Reports "impression_poup_ticket_ingame" to the Firebase module once analytics exists.
    }
}
