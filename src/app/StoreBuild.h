#pragma once
// The purchases of the game program: the purchase service made with the other app-wide services,
// the test store kept in the data folder, its purchase sheet, and the templates of the purchase
// popups.

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "framework/gui/GUIBase.h"
#include "platform/store/DesktopStore.h"

#include <functional>
#include <optional>
#include <string>

// The test store's purchase sheet: plainly a test store, the product and its price, confirm and
// cancel. Every way it closes answers the store once (closing or hiding it cancels).
class TestStoreSheet : public RArereruza::GUI::GUIBase {
public:
    struct Data {
        platform::DesktopStore::SheetRequest request;
        std::function<void(bool confirmed)> answer;
    };

    engine::Ref<engine::Text> productText, priceText;
    std::optional<Data> data;

    bool Show(const RArereruza::GUI::GUIParams& parameter) override;
    void Hide(const RArereruza::GUI::GUIParams& parameter) override;
    void OnBackKeyAndroid() override { OnCancel(); }
    void OnConfirm();
    void OnCancel();

private:
    void Answer(bool confirmed);
};

// Installs the test store over `dataFolder` as the "store.*" settings describe it.
void InstallTestStore(const std::string& dataFolder);
// Routes the test store's sheet to the sheet screen.
void InstallPurchaseSheet();
// For a run that starts in play without the boot: makes the purchase service, connects it with
// the store (the player record is loaded by then) and installs the sheet. The boot connects it
// itself once it has loaded the player record.
void StartPurchases();

// Opens the purchase popups and drives a purchase from the command line ("--open"); false for a
// name that is none of them.
bool RunStoreAction(std::string_view name);
bool IsStoreAction(std::string_view name);
// The names RunStoreAction knows, for the usage text.
const char* StoreActionNames();

namespace screens {
engine::Template RemoveAdsPopupScreen();
engine::Template StarterPackPopupScreen();
engine::Template VipSubscriptionPopupScreen();
engine::Template TestStoreSheetScreen();
} // namespace screens
