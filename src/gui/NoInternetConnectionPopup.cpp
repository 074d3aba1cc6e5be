/*
 * Refuses to show without data, otherwise fills the labels and lets OnClose decide between hiding
 * and shaking.
 */
#include "gui/NoInternetConnectionPopup.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "meta/GameService.h"

using RArereruza::GUI::FirstParam;
using RArereruza::GUI::GUIParams;

bool NoInternetConnectionPopup::Show(const GUIParams& parameter) {
    const Data* given = FirstParam<Data>(parameter);
    if (!given) {
        data.reset();
        engine::Debug::LogError("[NoInternetConnectionPopup] Shown without its data");
        return false;
    }
    data = *given;
    if (title) title->text = data->title;
    if (message) message->text = data->message;
    return GUIBase::Show(parameter);
}

void NoInternetConnectionPopup::OnClose() {
    // The connection is tested at each click, so a required popup closes on the first click after
    // the device is back online.
    if (!data || !data->require || !GameService::IsOffline()) {
        Hide({});
        return;
    }
    if (!panel) return;
    // A click during a shake would otherwise start the next one from a distorted scale.
    engine::DOKill(*panel);
    panel->SetLocalScale({1, 1, 1});
    engine::DOShakeScale(*panel, 0.5f, 0.1f, 10, 90, true);
}
