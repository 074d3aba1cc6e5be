/*
 * Connects the purchase service to a desktop test store and lets names from the command line drive
 * it. A purchase request travels from the store, through the callback that InstallPurchaseSheet
 * sets, to a sheet that keeps the request together with its answer. Confirming answers true, and
 * hiding or replacing the sheet answers false. The named actions then open popups, press their buy
 * buttons and confirm that same sheet.
 */
#include "app/StoreBuild.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "monetisation/IAPOfferPopup.h"
#include "monetisation/IAPService.h"
#include "monetisation/VipSubscriptionPopup.h"

#include <array>
#include <utility>

using RArereruza::GUI::FirstParam;

// The data is checked before anything changes, so a call without it leaves an earlier purchase
// still waiting for its answer.
bool TestStoreSheet::Show(const RArereruza::GUI::GUIParams& parameter) {
    const Data* given = FirstParam<Data>(parameter);
    if (!given) {
        engine::Debug::LogError("[TestStoreSheet] Shown without its data");
        return false;
    }
    // A sheet still open for an earlier purchase is cancelled first.
    Answer(false);
    // Kept as a copy, because the answer is called long after this call and its parameters are
    // over.
    data = *given;
    if (productText) productText->text = data->request.title;
    if (priceText) priceText->text = data->request.price;
    return GUIBase::Show(parameter);
}

void TestStoreSheet::Hide(const RArereruza::GUI::GUIParams& parameter) {
    Answer(false);
    GUIBase::Hide(parameter);
}

// Answers before hiding: Hide cancels whatever is still pending, so the other order would turn a
// confirmation into a cancel.
void TestStoreSheet::OnConfirm() {
    Answer(true);
    Hide({});
}

void TestStoreSheet::OnCancel() {
    Hide({});
}

void TestStoreSheet::Answer(bool confirmed) {
    if (!data) return;
    // The answer is moved out and the data cleared before the call, so a callback that shows or
    // hides this sheet again finds nothing pending and cannot be answered twice.
    auto answer = std::move(data->answer);
    data.reset();
    if (answer) answer(confirmed);
}

void InstallTestStore(const std::string& dataFolder) {
    platform::Store::Use(std::make_unique<platform::DesktopStore>(
        platform::DesktopStoreOptions::FromSettings(dataFolder)));
}

void StartPurchases() {
    // The player record is loaded by now: purchases charged before the last stop are granted,
    // then the store reports what it holds.
    IAPService::Instance()->ConnectStore();
    InstallPurchaseSheet();
}

void InstallPurchaseSheet() {
    platform::DesktopStore::SetSheet(
        [](const platform::DesktopStore::SheetRequest& request, std::function<void(bool)> answer) {
            GUIManager* screens = GUIManager::Get();
            // The sheet gets a copy of the answer, which leaves this one callable when the sheet
            // does not show.
            if (!screens || !screens->ShowGUI(GUIName::GUI_TestStoreSheetHandler,
                                              {TestStoreSheet::Data{request, answer}}))
                // No sheet can show: the purchase is cancelled rather than left waiting.
                answer(false);
        });
}

namespace {

void Show(int id, RArereruza::GUI::GUIParams parameter = {}) {
    if (GUIManager* screens = GUIManager::Get()) screens->ShowGUI(id, std::move(parameter));
}

// Presses the buy button of `productId` in the open popup `id`.
template <class Popup>
void Buy(int id, std::string_view productId) {
    GUIManager* screens = GUIManager::Get();
    auto* popup = screens ? screens->GetGUI<Popup>(id) : nullptr;
    if (!popup) return;
    // Compares product ids and does not stop at a match, so each item selling that product is
    // pressed.
    for (const auto& item : popup->iapItems)
        if (item && item->ProductId() == productId) item->CodelessBuy();
}

void ConfirmSheet() {
    GUIManager* screens = GUIManager::Get();
    if (auto* sheet =
            screens ? screens->GetGUI<TestStoreSheet>(GUIName::GUI_TestStoreSheetHandler) : nullptr)
        sheet->OnConfirm();
}

struct StoreAction {
    const char* name;
    void (*run)();
};

// The fixed size must follow the entries: a larger one would leave null names for the lookups to
// compare with. A new name also goes into StoreActionNames, which is written by hand.
constexpr std::array<StoreAction, 9> kActions{{
    {"removeads", [] { Show(GUIName::GUI_RemoveAdsPopupHandler); }},
    {"starterpack", [] { Show(GUIName::GUI_StarterPackPopupHandler); }},
    {"vip",
     [] { VipSubscriptionPopup::Open(VipSubscriptionPopup::ContentType::ActiveVipSuccess); }},
    {"vip-daily",
     [] { VipSubscriptionPopup::Open(VipSubscriptionPopup::ContentType::DailyBonus); }},
    {"vip-expired",
     [] { VipSubscriptionPopup::Open(VipSubscriptionPopup::ContentType::VipExpired); }},
    // A buy button of the open popup pressed: the overlay, then the sheet.
    {"buy-removeads",
     [] { Buy<RemoveAdsPopup>(GUIName::GUI_RemoveAdsPopupHandler, "tovalinapp.removeads"); }},
    {"buy-starterpack",
     [] { Buy<StarterPackPopup>(GUIName::GUI_StarterPackPopupHandler, "tovalinapp.starterpack"); }},
    {"store-confirm", ConfirmSheet},
    {"restore",
     [] {
         if (IAPService* service = IAPService::Instance()) service->RestorePurchases();
     }},
}};

} // namespace

// True means only that the name is known: "store-confirm" with no sheet to confirm still returns
// true.
bool RunStoreAction(std::string_view name) {
    for (const StoreAction& action : kActions)
        if (name == action.name) {
            action.run();
            return true;
        }
    return false;
}

bool IsStoreAction(std::string_view name) {
    for (const StoreAction& action : kActions)
        if (name == action.name) return true;
    return false;
}

const char* StoreActionNames() {
    return "removeads, starterpack, vip, vip-daily, vip-expired, buy-removeads, buy-starterpack, "
           "store-confirm, restore";
}
