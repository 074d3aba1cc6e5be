/*
 * Listens for the store's restore result and has the purchase service re-apply lasting
 * entitlements on success. It subscribes in Awake because Start deactivates the object; a
 * subscription tied to OnEnable and OnDisable would end there.
 */
#include "monetisation/IAPRestoreButton.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "monetisation/IAPService.h"

void IAPRestoreButton::Awake() {
    if (IAPService* service = IAPService::Instance())
        service->OnTransactionsRestored.Add(*this, [this](bool success, const std::string& error) {
            OnTransactionsRestored(success, error);
        });
}

void IAPRestoreButton::Start() {
    gameObject().SetActive(false);
}

// A failed restore changes no entitlement; its error text is cut to 200 characters for the log.
void IAPRestoreButton::OnTransactionsRestored(bool success, const std::string& error) {
    if (!success) {
        engine::Debug::LogWarning("[IAPRestoreButton] Restore failed: {}", error.substr(0, 200));
        return;
    }
    if (IAPService* service = IAPService::Instance()) service->CheckRestoreIAPData();
}
