#pragma once
// The store's codeless purchase button: bound to a product id, it starts the purchase when its
// button is pressed and reports how the purchase ended.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/store/Store.h"

#include <string>

namespace engine {
class Button;
}

namespace platform {

// Why a purchase failed, as the button reports it.
struct PurchaseFailureDescription {
    std::string productId;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string message;
};

class IAPButton : public engine::Component {
public:
    std::string productId;
    engine::Event<const StoreProduct&> onPurchaseComplete;
    engine::Event<const StoreProduct&, const PurchaseFailureDescription&> onPurchaseFailed;

    // Starts the purchase on every press of the button on the same object (added before it).
    void Awake() override;
    // Starts the purchase of `productId` through the store in use.
    void Purchase();
};

} // namespace platform
