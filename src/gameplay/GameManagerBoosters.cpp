// The play controller's booster entries: undo, unscrew and retry from the booster buttons, paid
// from the player's stock or through the booster offer.

#include "gameplay/GameManager.h"

#include "gameplay/Level.h"
#include "gameplay/boosters/BoosterConfig.h"
#include "gameplay/boosters/PowerUpButton.h"
#include "meta/GameService.h"
#include "meta/UserDataService.h"

namespace {
// A bought undo is used at once and leaves this many in stock.
constexpr int kBoughtUndoStock = 2;

// No booster while a tutorial runs, once the level has ended, or while unscrew waits for its bolt.
bool BoosterEntryBlocked(const GameManager& game) {
    return game.IsTutorial() || game.isGameFinished || game.unsrcew;
}

// The next tap on an unlocked bolt takes it out; the bolts glow until then.
void ArmUnscrew(GameManager& game) {
    // Stays set until HandleTap removes an unlocked bolt. Meanwhile BoosterEntryBlocked refuses
    // the other boosters, so a second use cannot be paid for on top of this one.
    game.unsrcew = true;
    if (Level* level = game.level.get()) level->HightlightBolts(true);
    game.DeselectCurrentBolt();
}

} // namespace

void GameManager::OnUndoBtnClicked() {
    if (BoosterEntryBlocked(*this)) return;
    DeselectCurrentBolt();
    UserDataService* player = UserDataService::Instance();
    if (!player) return;
    if (player->boosterUndo() > 0) {
        // Taken before Undo, which ends by refreshing the undo button, so the button is refreshed
        // with the new stock in place.
        player->SetBoosterUndo(player->boosterUndo() - 1);
        Undo();
        return;
    }
    GameService* service = GameService::Instance();
    if (!service) return;
    // Set only once a service is known to exist, since it is the offer's callback that lifts the
    // pause again.
    isPaused = true;
    engine::Ref<GameManager> self(this);
    service->ShowUndoBooster([self](bool success, const BoosterConfig*) {
        GameManager* game = self.get();
        if (!game) return;
        // Lifted before success is looked at, so a declined offer also lets play go on. The
        // captured reference is tested first because the offer may answer after the scene is gone.
        game->isPaused = false;
        if (!success) return;
        // The bought undo below is not taken from stock: with 0 in stock, a purchase leaves 2 and
        // still undoes one move.
        if (UserDataService* data = UserDataService::Instance())
            data->SetBoosterUndo(data->boosterUndo() + kBoughtUndoStock);
        game->Undo();
    });
}

void GameManager::Unscrew() {
    if (BoosterEntryBlocked(*this)) return;
    DeselectCurrentBolt();
    UserDataService* player = UserDataService::Instance();
    if (!player) return;
    if (player->boosterUnscrew() > 0) {
        // One is spent when the booster is armed, not when the bolt comes out.
        player->SetBoosterUnscrew(player->boosterUnscrew() - 1);
        ArmUnscrew(*this);
        return;
    }
    GameService* service = GameService::Instance();
    if (!service) return;
    isPaused = true;
    engine::Ref<GameManager> self(this);
    service->ShowUnscrewBooster([self](bool success, const BoosterConfig*) {
        GameManager* game = self.get();
        if (!game) return;
        game->isPaused = false;
        // A bought unscrew is armed directly and leaves the stock count untouched here.
        if (success) ArmUnscrew(*game);
    });
}

void GameManager::ReplayLevelBtn() {
    if (BoosterEntryBlocked(*this)) return;
    DeselectCurrentBolt();
    UserDataService* player = UserDataService::Instance();
    GameService* service = GameService::Instance();
    // Both are needed before anything is spent; otherwise a replay could be taken from stock with
    // no service to restart the level.
    if (!player || !service) return;
    if (player->boosterReplay() > 0) {
        player->SetBoosterReplay(player->boosterReplay() - 1);
        service->PlayGame();
        return;
    }
    isPaused = true;
    engine::Ref<GameManager> self(this);
    service->ShowRetryBooster(
        [self](bool success, const BoosterConfig*, BoostItemType) {
            GameManager* game = self.get();
            if (!game) return;
            game->isPaused = false;
            if (!success) return;
            // The service is looked up again, as the answer comes later than the click.
            if (GameService* games = GameService::Instance()) games->PlayGame();
        },
        false);
}

void GameManager::BindBoosterButtons() {
    const engine::Ref<GameManager> self(this);
    auto bind = [&self](PowerUpButton* button, void (GameManager::*entry)()) {
        if (!button) return;
        // Assigned, not added, so binding again at every load replaces the old handler and one
        // click runs its entry once. A click that reports used as false does nothing.
        button->OnClicked = [self, entry](bool used) {
            if (GameManager* game = self.get(); used && game) (game->*entry)();
        };
    };
    bind(undoBtn.get(), &GameManager::OnUndoBtnClicked);
    bind(unscrewBtn.get(), &GameManager::Unscrew);
    bind(retryBtn.get(), &GameManager::ReplayLevelBtn);
}

void GameManager::RefreshBoosterButtons() {
    if (PowerUpButton* button = retryBtn.get()) button->Refresh();
    RefreshUndoButton();
    if (PowerUpButton* button = unscrewBtn.get()) button->Refresh();
}

// Kept apart from the full refresh because Record and Undo change only what can be undone; both
// call it after touching the history.
void GameManager::RefreshUndoButton() {
    if (UndoButton* button = undoBtn.get()) button->Refresh();
}
