#pragma once
// The platform's in-app purchase store, shaped by what the game asks of it: a product catalogue
// with local price texts, purchases that end in a completed transaction or a failure with its
// reason, receipts, transactions the game finishes once it has granted them (an unfinished one
// is reported again at the next start), and restore of owned non-consumables and subscriptions.
// Every report arrives later, on the main thread. A phone build installs its store's SDK behind
// this interface; the desktop one is DesktopStore.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ProductType { Consumable, NonConsumable, Subscription };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    NetworkUnavailable,
    Unknown
};

// "UserCancelled", "DuplicateTransaction", ...
const char* ReasonName(PurchaseFailureReason reason);
std::optional<PurchaseFailureReason> ReasonFromName(std::string_view name);

// What the game sells, as it tells the store.
struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
    // Shown on the purchase sheet.
    std::string title;
    // The price text to show until a store has its own (the desktop store's local price).
    std::string price;
};

// The store's record of a product; after a purchase it carries the transaction.
struct StoreProduct {
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
    std::string title;
    double localizedPrice = 0;
    std::string isoCurrencyCode;
    std::string localizedPriceString;
    std::string transactionID;
    std::string receipt;
    // The store has charged and waits for FinishTransaction; false for an owned purchase that
    // is only reported again (start-up, restore) and for a product that was never bought.
    bool pendingFinish = false;

    bool hasReceipt() const { return !receipt.empty(); }
};

// Where the store's reports go; any may be empty.
struct StoreListener {
    std::function<void(const std::vector<StoreProduct>& products)> productsFetched;
    std::function<void(const StoreProduct& product)> purchaseComplete;
    std::function<void(const StoreProduct& product, PurchaseFailureReason reason)> purchaseFailed;
    std::function<void(bool success, const std::string& error)> transactionsRestored;
};

// How one purchase ended, for the button that started it: a completed transaction, or a failure
// with its reason and a description.
struct PurchaseOutcome {
    StoreProduct product;
    std::optional<PurchaseFailureReason> failure;
    std::string description;
};

class Store {
public:
    using PurchaseReply = std::function<void(const PurchaseOutcome& outcome)>;

    virtual ~Store() = default;
    // Connects with the products the game sells: reports them fetched, then every transaction
    // charged but never finished, then the owned non-consumables and subscriptions.
    virtual void Initialize(std::vector<ProductDefinition> products, StoreListener listener) = 0;
    virtual bool IsInitialized() const = 0;
    // Starts the purchase of one product. `reply` hears how it ended, then the listener does.
    virtual void Purchase(const std::string& productId, PurchaseReply reply = {}) = 0;
    // The game has granted the transaction: it is not reported again as charged.
    virtual void FinishTransaction(const std::string& transactionId) = 0;
    // Reports every owned non-consumable and subscription as completed, then restored.
    virtual void RestoreTransactions() = 0;
    // Forgets the listener: nothing more is reported.
    virtual void Disconnect() = 0;

    // The store in use; a desktop store in memory until another is installed.
    static Store& Current();
    // Whether one was installed (or made by Current).
    static bool Installed();
    // None forgets the store in use.
    static void Use(std::unique_ptr<Store> store);
};

// A tester's hook: when the setting "store.testKillAt" names `point`, the process ends at once
// with SIGKILL, as a phone's system ends an app, so that a test can see what a new start does.
void TestKillPoint(std::string_view point);

} // namespace platform
