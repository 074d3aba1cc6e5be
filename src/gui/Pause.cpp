#include "gui/Pause.h"

#include "engine/tween/Tweens.h"
#include "meta/GameService.h"

using RArereruza::GUI::FirstParam;
using RArereruza::GUI::GUIParams;

namespace {

// How long the hide plays before the scene changes.
constexpr float kLeaveDelay = 0.5f;

// A delayed call in real time belongs to no screen object, so it still runs once the menu has
// hidden and been deactivated.
void AfterHiding(void (GameService::*leave)()) {
    engine::Tweens::DelayedCall(
        kLeaveDelay,
        [leave] {
            if (GameService* game = GameService::Instance()) (game->*leave)();
        },
        true);
}

} // namespace

bool Pause::Show(const GUIParams& parameter) {
    if (!parameter.empty()) {
        const Data* given = FirstParam<Data>(parameter);
        data = given ? std::optional<Data>(*given) : std::nullopt;
    }
    ReadSwitches();
    return GUIBase::Show(parameter);
}

void Pause::Resume() {
    if (data && data->OnResume) {
        const std::function<void()> onResume = data->OnResume;
        onResume();
    }
    Hide({});
}

void Pause::OnContinueBtnlicked() {
    Resume();
}

void Pause::OnCloseBtnlicked() {
    Resume();
}

void Pause::OnHomeBtnlicked() {
    Hide({});
    AfterHiding(&GameService::GoToHome);
}

void Pause::OnRechallengeBtnlicked() {
    Hide({});
    AfterHiding(&GameService::Rechallenge);
}
