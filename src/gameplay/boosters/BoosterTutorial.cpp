/*
 * Fills the explanation screen from the record given to Show and keeps a copy, whose close action
 * Hide uses up. The OK button goes through the same Hide as an outside close.
 */
#include "gameplay/boosters/BoosterTutorial.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/boosters/BoosterConfig.h"

using RArereruza::GUI::FirstParam;
using RArereruza::GUI::GUIParams;

bool BoosterTutorial::Show(const GUIParams& parameter) {
    const Data* incoming = FirstParam<Data>(parameter);
    // Opening without a record drops the old one together with its close action.
    data_ = incoming ? std::optional<Data>(*incoming) : std::nullopt;
    if (data_) {
        if (engine::Image* image = icon.get()) image->sprite = data_->icon;
        if (engine::Text* title = titleTxt.get(); title && data_->booster)
            title->text = data_->booster->id;
        if (engine::Text* label = descriptionTxt.get()) label->text = data_->description;
    }
    return GUIBase::Show(parameter);
}

void BoosterTutorial::Hide(const GUIParams& parameter) {
    // Taken out first: the handler calls Hide again when the screen was closed from outside.
    std::function<void()> onClose;
    if (data_) onClose = std::exchange(data_->OnClose, nullptr);
    if (onClose) onClose();
    GUIBase::Hide(parameter);
    // A nested Hide may have cleared the record already; resetting again does nothing.
    data_.reset();
}

void BoosterTutorial::OnOkBtnClicked() {
    Hide({});
}
