#pragma once
// The buy button of one product: shows its price, starts the purchase through the store's
// codeless button on the same object, and shows the blocking loading overlay while the store
// works.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "meta/shop/ShopTicketConfigAsset.h"
#include "platform/store/IAPButton.h"

#include <optional>
#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

class IAPItem : public engine::Component {
public:
    static constexpr float kOverlayTimeout = 30;

    // The item and the store product of a purchase it completed.
    engine::Event<IAPItem*, const platform::StoreProduct&> OnPurchaseSuccess;
    engine::Ref<engine::Text> priceTxt;
    engine::Ref<engine::Button> btn;
    engine::Ref<platform::IAPButton> iapButton;

    // The catalogue entry bound by Init.
    const std::optional<ShopTicketItemData>& Data() const { return data_; }
    // The codeless button's product id; empty without one.
    std::string ProductId() const;

    virtual void Init(const ShopTicketItemData& entry);
    // Shows the store's price text.
    virtual void OnProductFetched(const platform::StoreProduct& product);

    void OnBuyClick();
    // Presses the button from code; a failing click handler is logged as an error.
    void CodelessBuy();
    void OnProductPurchased(const platform::StoreProduct& product);
    void OnProductPurchaseFailed(const platform::StoreProduct* product,
                                 const platform::PurchaseFailureDescription* description);

    void Awake() override;

protected:
    std::optional<ShopTicketItemData> data_;
};
