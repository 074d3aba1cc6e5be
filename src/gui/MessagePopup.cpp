/*
 * Copies the caller's message into the labels on Show, and on Hide runs the close callback before
 * the base hide, then drops the data.
 */
#include "gui/MessagePopup.h"

using RArereruza::GUI::FirstParam;
using RArereruza::GUI::GUIParams;

bool MessagePopup::Show(const GUIParams& parameter) {
    const Data* given = FirstParam<Data>(parameter);
    data = given ? std::optional<Data>(*given) : std::nullopt;
    if (data) {
        if (title) title->text = data->title;
        if (description) description->text = data->description;
    }
    return GUIBase::Show(parameter);
}

void MessagePopup::Hide(const GUIParams& parameter) {
    if (data && data->OnClose) {
        // The copy keeps the function alive if the callback replaces data while it runs.
        const std::function<void()> onClose = data->OnClose;
        onClose();
    }
    GUIBase::Hide(parameter);
    data.reset();
}

void MessagePopup::OnOKBtnClicked() {
    Hide({});
}
