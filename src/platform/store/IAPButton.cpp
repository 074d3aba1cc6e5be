/*
 * Connects a button press to a purchase at the store in use and passes the outcome on to one of
 * two events.
 */
#include "platform/store/IAPButton.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace platform {

void IAPButton::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Add(*this, [this] { Purchase(); });
}

void IAPButton::Purchase() {
    if (productId.empty()) {
        engine::Debug::LogWarning("[IAPButton] Pressed with no product id");
        return;
    }
    // The reply can come long after the press, so it holds a Ref, which turns false once this
    // component is gone.
    Store::Current().Purchase(
        productId, [self = engine::Ref<IAPButton>(this)](const PurchaseOutcome& outcome) {
            // The button's screen may have gone while the store worked.
            if (!self) return;
            if (outcome.failure)
                self->onPurchaseFailed(outcome.product, {outcome.product.storeSpecificId,
                                                         *outcome.failure, outcome.description});
            else
                self->onPurchaseComplete(outcome.product);
        });
}

} // namespace platform
