#pragma once
// The desktop store: a test store that keeps its transactions in a file of the data folder and
// behaves as a phone's store does. Its reports arrive `delaySeconds` of real time later on the
// main thread; a purchase opens the purchase sheet (plainly a test store, with confirm and cancel)
// through `sheet`, and fails as the settings ask (cancelled, network, duplicate transaction,
// product unavailable). A non-consumable already owned fails as a duplicate transaction; an
// offline device fails as network unavailable.
//
// Scripted mode (tests): no sheet; each purchase takes the next scripted answer, or waits until
// Answer is called; reports come on the next frame, or at once through DeliverDue.

#include "platform/store/Store.h"

#include <deque>
#include <map>
#include <memory>

namespace engine {
class Preferences;
}

namespace platform {

struct DesktopStoreOptions {
    // Where owned and unfinished transactions are kept; empty keeps them in memory only.
    std::string stateFile;
    double delaySeconds = 0.3;
    // Every purchase fails with this reason (none: purchases go through).
    std::optional<PurchaseFailureReason> failReason;
    // A JSON object of product id -> price text over the products' own price texts.
    std::string pricesFile;
    // Purchases confirm themselves without a sheet (testers' runs without a display).
    bool autoConfirm = false;
    bool scripted = false;

    // The "store.*" settings, with the files relative to `dataFolder`.
    static DesktopStoreOptions FromSettings(const std::string& dataFolder);
};

class DesktopStore : public Store {
public:
    // What the purchase sheet shows.
    struct SheetRequest {
        std::string productId;
        std::string title;
        std::string price;
    };
    // Shows the sheet; `answer(true)` confirms, `answer(false)` cancels. Called once per purchase.
    using Sheet =
        std::function<void(const SheetRequest& request, std::function<void(bool)> answer)>;

    explicit DesktopStore(DesktopStoreOptions options = {});
    ~DesktopStore() override;

    void Initialize(std::vector<ProductDefinition> products, StoreListener listener) override;
    bool IsInitialized() const override { return initialized_; }
    void Purchase(const std::string& productId, PurchaseReply reply = {}) override;
    void FinishTransaction(const std::string& transactionId) override;
    void RestoreTransactions() override;
    void Disconnect() override;

    // The game's purchase sheet; without one a purchase confirms itself.
    static void SetSheet(Sheet sheet);

    // Scripted mode: answers the waiting purchase with confirm (none) or a failure; without one
    // waiting, the answer is kept for the next purchase.
    void Answer(std::optional<PurchaseFailureReason> failure = std::nullopt);
    // A purchase is waiting for its answer.
    bool AwaitingAnswer() const { return waiting_.has_value(); }
    // Delivers every report whose time has come; the store's helper object calls it each frame.
    void DeliverDue(double nowRealSeconds);
    void DeliverAll();

    // One kept transaction.
    struct Transaction {
        std::string id;
        std::string productId;
        ProductType type = ProductType::Consumable;
        bool finished = false;
        std::string receipt;
    };
    const std::vector<Transaction>& transactions() const { return transactions_; }
    const std::vector<StoreProduct>& products() const { return products_; }
    const DesktopStoreOptions& options() const { return options_; }

private:
    struct Report {
        double due = 0;
        std::function<void()> run;
    };
    struct Waiting {
        std::string productId;
        PurchaseReply reply;
    };

    void Later(std::function<void()> run);
    void Fail(const std::string& productId, PurchaseFailureReason reason, std::string description,
              PurchaseReply reply);
    void Charge(const std::string& productId, PurchaseReply reply);
    void Conclude(std::optional<PurchaseFailureReason> failure);
    StoreProduct ProductOf(const std::string& productId) const;
    StoreProduct WithTransaction(const Transaction& t, bool pending) const;
    const StoreProduct* FindProduct(std::string_view productId) const;
    void LoadState();
    void SaveState();
    std::map<std::string, std::string> ReadPrices() const;

    DesktopStoreOptions options_;
    std::shared_ptr<engine::Preferences> state_;
    std::vector<Transaction> transactions_;
    int nextTransaction_ = 1;
    std::vector<StoreProduct> products_;
    StoreListener listener_;
    bool initialized_ = false;
    std::optional<Waiting> waiting_;
    std::deque<std::optional<PurchaseFailureReason>> scriptedAnswers_;
    std::vector<Report> reports_;
    // What the helper object that delivers reports holds: this store until it is gone.
    std::shared_ptr<DesktopStore*> self_;
};

} // namespace platform
