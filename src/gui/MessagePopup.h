#pragma once
// A message with a title, a wrapped description and an OK button.

#include "engine/ui/Text.h"
#include "framework/gui/GUIBase.h"

#include <functional>
#include <optional>
#include <string>

class MessagePopup : public RArereruza::GUI::GUIBase {
public:
    struct Data {
        std::string title, description;
        // Called once when the popup closes; may be empty.
        std::function<void()> OnClose;
    };

    engine::Ref<engine::Text> title, description;
    std::optional<Data> data;

    // Without data the labels keep their text.
    bool Show(const RArereruza::GUI::GUIParams& parameter) override;
    // Calls OnClose and forgets the data: at once when the popup closes itself, at the end of
    // the hide transition when it is closed from outside.
    void Hide(const RArereruza::GUI::GUIParams& parameter) override;

    void OnOKBtnClicked();
};
