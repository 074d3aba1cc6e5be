/*
 * Plays the part of a phone's store on a desktop: it sells products, keeps charges in a
 * preferences file and reports back through a listener. A purchase passes a row of checks, waits
 * for an answer from a script, a sheet or automatic confirmation, and then fails or is charged.
 * Results are queued with a due time and run by a helper component in the engine's update, or by
 * DeliverAll. A charge stays pending until FinishTransaction, and Initialize reports pending ones
 * again. Since callbacks may destroy the store, code that goes on after one first checks a shared
 * handle that the destructor clears.
 */
#include "platform/store/DesktopStore.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Settings.h"
#include "platform/Reachability.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

namespace platform {

namespace {

constexpr const char* kTransactionsKey = "transactions";
constexpr const char* kNextKey = "nextTransaction";
// More than a player's lifetime of purchases; a longer list is no file this store wrote.
constexpr size_t kMaxTransactions = 10'000;
// 1 << 20 is 1,048,576 bytes.
constexpr size_t kMaxPricesBytes = 1 << 20;
// Counted in bytes, so a euro sign takes three of the 64.
constexpr size_t kMaxPriceText = 64;
constexpr size_t kMaxIdText = 200;

// Delivers the desktop store's reports once their time has come.
class StoreDelivery : public engine::Component {
public:
    // Later sets this when it queues a report. Being weak, it does not keep a destroyed store's
    // handle in being.
    std::weak_ptr<DesktopStore*> store;
    void Update() override {
        const std::shared_ptr<DesktopStore*> live = store.lock();
        if (live && *live) (*live)->DeliverDue(gameObject().engine().clock().RealSeconds());
    }
};

// These names are also written to the state file, so renaming one makes transactions kept under
// the old name unreadable.
const char* TypeName(ProductType type) {
    switch (type) {
        case ProductType::NonConsumable:
            return "NonConsumable";
        case ProductType::Subscription:
            return "Subscription";
        case ProductType::Consumable:
            break;
    }
    return "Consumable";
}

// Compares against TypeName so that reading and writing share one spelling. A new product type
// must join this list too, or its kept transactions are set aside on loading.
std::optional<ProductType> TypeFromName(std::string_view name) {
    for (ProductType t :
         {ProductType::Consumable, ProductType::NonConsumable, ProductType::Subscription})
        if (name == TypeName(t)) return t;
    return std::nullopt;
}

// The number in a price text: "$2.99" is 2.99, "1,99 €" is 1.99; 0 without one.
double PriceValue(std::string_view text) {
    std::string digits;
    bool started = false;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
            started = true;
        } else if (started && (c == '.' || c == ',')) {
            digits += '.';
        } else if (started) {
            // Stops at the first character that is neither digit nor separator, so "4 for 3" reads
            // as 4 and not 43.
            break;
        }
    }
    if (digits.empty()) return 0;
    return std::strtod(digits.c_str(), nullptr);
}

// The currency a price text is in, by its symbol or code; dollars when it names none.
std::string CurrencyOf(std::string_view text) {
    if (text.find('$') != std::string_view::npos) return "USD";
    if (text.find("\u20ac") != std::string_view::npos) return "EUR";
    if (text.find("\u00a3") != std::string_view::npos) return "GBP";
    if (text.find("\u00a5") != std::string_view::npos) return "JPY";
    // Slides a three-character window over the text. In "1.99 CHF" it matches at i = 5, with a
    // space before and the end of the text after. "EURO" gives nothing because a letter follows
    // "EUR". Writing the bound as i + 3 keeps texts shorter than three characters from wrapping
    // the unsigned size.
    for (size_t i = 0; i + 3 <= text.size(); ++i) {
        const bool word = std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i),
                                      text.begin() + static_cast<std::ptrdiff_t>(i + 3),
                                      [](char c) { return c >= 'A' && c <= 'Z'; });
        const bool alone =
            (i == 0 || text[i - 1] == ' ') && (i + 3 == text.size() || text[i + 3] == ' ');
        if (word && alone) return std::string(text.substr(i, 3));
    }
    return "USD";
}

// The store behind a helper's handle still exists.
bool Alive(const std::weak_ptr<DesktopStore*>& self) {
    const auto live = self.lock();
    return live && *live;
}

// Types that stay with the player after finishing: they are kept for restore, while a finished
// consumable is erased.
bool Owned(ProductType type) {
    return type != ProductType::Consumable;
}

} // namespace

DesktopStoreOptions DesktopStoreOptions::FromSettings(const std::string& dataFolder) {
    DesktopStoreOptions o;
    const auto settings = engine::Settings::Current();
    // Paths starting with '/' are taken as they stand and others are placed under the data folder:
    // "prices.json" with the folder "/data" becomes "/data/prices.json".
    const auto relative = [&dataFolder](std::string path) {
        if (path.empty() || path.front() == '/' || dataFolder.empty()) return path;
        return dataFolder + "/" + path;
    };
    o.stateFile = dataFolder.empty() ? std::string() : dataFolder + "/test_store.json";
    // Without settings the state file is still set, and the other options keep their defaults.
    if (!settings) return o;
    // Held between 0 and 60 seconds, so a setting of -1 gives 0 and one of 300 gives 60.
    o.delaySeconds =
        std::clamp(settings->GetDouble("store.delaySeconds", o.delaySeconds), 0.0, 60.0);
    const std::string reason = settings->GetString("store.failReason");
    if (!reason.empty()) {
        o.failReason = ReasonFromName(reason);
        if (!o.failReason)
            engine::Debug::LogWarning("[TestStore] The setting store.failReason \"{}\" names no "
                                      "failure; purchases go through",
                                      reason.substr(0, 64));
    }
    o.pricesFile = relative(settings->GetString("store.pricesFile"));
    o.autoConfirm = settings->GetBool("store.autoConfirm", false);
    return o;
}

namespace {
// One sheet serves all stores in the process. While it is empty, an unscripted purchase confirms
// itself.
DesktopStore::Sheet& SheetSlot() {
    static auto* sheet = new DesktopStore::Sheet();
    return *sheet;
}
} // namespace

void DesktopStore::SetSheet(Sheet sheet) {
    SheetSlot() = std::move(sheet);
}

// The state is opened from options_, since the parameter has been moved from by then. LoadState
// comes last because it reads through state_.
DesktopStore::DesktopStore(DesktopStoreOptions options)
    : options_(std::move(options)), self_(std::make_shared<DesktopStore*>(this)) {
    state_ = std::make_shared<engine::Preferences>(options_.stateFile);
    LoadState();
}

// Clearing the pointer inside the handle tells helpers, sheets and running reports that the store
// is gone, even if one of them has the handle locked.
DesktopStore::~DesktopStore() {
    *self_ = nullptr;
}

void DesktopStore::LoadState() {
    // Read before the list, so numbering carries on even when the list itself turns out
    // unreadable. A kept value below 1 becomes 1.
    nextTransaction_ = std::max(1, state_->GetInt(kNextKey, 1));
    // A first run has no such key and starts empty without a warning.
    if (!state_->HasKey(kTransactionsKey)) return;
    auto parsed = engine::ParseJson(state_->GetString(kTransactionsKey), kTransactionsKey);
    if (!parsed || !parsed->is_array() || parsed->size() > kMaxTransactions) {
        engine::Debug::LogWarning("[TestStore] The kept transactions in {} cannot be read; the "
                                  "store starts with none",
                                  options_.stateFile);
        return;
    }
    std::vector<std::string> setAside;
    for (size_t i = 0; i < parsed->size(); ++i) {
        const nlohmann::json& e = (*parsed)[i];
        Transaction t;
        // Copies a text field out, and fails when it is missing, not a text or over 4096 bytes.
        // One failed field sets the whole entry aside.
        const auto text = [&e](const char* key, std::string& out) {
            const auto it = e.find(key);
            if (it == e.end() || !it->is_string() ||
                it->get_ref<const std::string&>().size() > 4096)
                return false;
            out = it->get<std::string>();
            return true;
        };
        std::string type;
        // The order matters: the entry must be known to be an object before its fields are read,
        // and "finished" must be present before it is indexed, because indexing a const JSON
        // object needs an existing key.
        const bool ok = e.is_object() && text("id", t.id) && text("productId", t.productId) &&
                        text("type", type) && TypeFromName(type) && text("receipt", t.receipt) &&
                        e.contains("finished") && e["finished"].is_boolean() && !t.id.empty();
        if (!ok) {
            // Entries are named by position in the kept list, counted from 0, as a damaged one may
            // have no usable id.
            setAside.push_back(fmt::format("[{}]", i));
            continue;
        }
        t.type = *TypeFromName(type);
        t.finished = e["finished"].get<bool>();
        transactions_.push_back(std::move(t));
    }
    if (!setAside.empty())
        engine::Debug::LogWarning("[TestStore] Kept transactions {} in {} cannot be read and are "
                                  "set aside",
                                  fmt::join(setAside, ", "), options_.stateFile);
}

// Rewrites the whole list together with the counter, so a reloaded store does not hand out an id
// it has already used. Call it after any change to either.
void DesktopStore::SaveState() {
    nlohmann::json list = nlohmann::json::array();
    for (const Transaction& t : transactions_)
        list.push_back({{"id", t.id},
                        {"productId", t.productId},
                        {"type", TypeName(t.type)},
                        {"finished", t.finished},
                        {"receipt", t.receipt}});
    state_->SetString(kTransactionsKey, engine::DumpJson(list));
    state_->SetInt(kNextKey, nextTransaction_);
    state_->Save();
}

// Returns an empty map when no file is set or the file is unusable, which leaves the products at
// their own prices. Initialize calls this on each connection, so an edited file takes effect at
// the next one.
std::map<std::string, std::string> DesktopStore::ReadPrices() const {
    std::map<std::string, std::string> prices;
    if (options_.pricesFile.empty()) return prices;
    std::ifstream in(options_.pricesFile, std::ios::binary);
    if (!in) {
        engine::Debug::LogWarning("[TestStore] The prices file {} cannot be read; the products "
                                  "keep their own prices",
                                  options_.pricesFile);
        return prices;
    }
    std::string text;
    // One byte more than the limit: a file that fills the buffer is known to be too large without
    // reading the rest of it.
    text.resize(kMaxPricesBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts the buffer to what was really read, or the parser would meet trailing zero bytes.
    text.resize(static_cast<size_t>(in.gcount()));
    auto parsed = text.size() > kMaxPricesBytes
                      ? engine::Result<nlohmann::json>(engine::Problem{"", "larger than 1 MB"})
                      : engine::ParseJson(text);
    if (!parsed || !parsed->is_object()) {
        engine::Debug::LogWarning("[TestStore] The prices file {} is no JSON object of product id "
                                  "to price text ({}); the products keep their own prices",
                                  options_.pricesFile,
                                  parsed ? "not an object" : parsed.problem().what);
        return prices;
    }
    std::vector<std::string> setAside;
    for (const auto& [id, value] : parsed->items()) {
        // The type test must come first, because get_ref throws on a value that is not a text.
        if (!value.is_string() || value.get_ref<const std::string&>().size() > kMaxPriceText ||
            id.size() > kMaxIdText) {
            setAside.push_back(id.substr(0, 64));
            continue;
        }
        prices[id] = value.get<std::string>();
    }
    if (!setAside.empty())
        engine::Debug::LogWarning("[TestStore] The prices file {}: the prices of {} are no short "
                                  "texts and are set aside",
                                  options_.pricesFile, fmt::join(setAside, ", "));
    return prices;
}

void DesktopStore::Initialize(std::vector<ProductDefinition> products, StoreListener listener) {
    // What an earlier connection had still to hear goes with it; its charges are kept and
    // reported again below.
    reports_.clear();
    waiting_.reset();
    listener_ = std::move(listener);
    const std::map<std::string, std::string> prices = ReadPrices();
    products_.clear();
    for (ProductDefinition& d : products) {
        // Looks among the products added so far, so the first definition of a repeated id wins.
        if (FindProduct(d.id)) continue;
        StoreProduct p;
        p.storeSpecificId = d.id;
        p.type = d.type;
        p.title = d.title;
        const auto priced = prices.find(d.id);
        // A price from the file replaces the definition's text, and the number and currency below
        // are then derived from whichever text was chosen.
        p.localizedPriceString = priced != prices.end() ? priced->second : d.price;
        p.localizedPrice = PriceValue(p.localizedPriceString);
        p.isoCurrencyCode = CurrencyOf(p.localizedPriceString);
        products_.push_back(std::move(p));
    }
    // Set at once, so a purchase is accepted even before productsFetched has been delivered.
    initialized_ = true;
    engine::Debug::Log("[TestStore] Connected with {} products, {} kept transactions",
                       products_.size(), transactions_.size());
    Later([this] {
        const std::weak_ptr<DesktopStore*> self = self_;
        // A copy: the listener may connect again while it reads them.
        const std::vector<StoreProduct> fetched = products_;
        if (listener_.productsFetched) listener_.productsFetched(fetched);
        if (!Alive(self)) return;
        // Charged but never finished first, then what the player owns, as a phone's store does.
        // The listener finishes transactions as it hears of them, so it hears of a copy.
        const std::vector<Transaction> kept = transactions_;
        // Goes through the list twice. With a finished NonConsumable A and an unfinished
        // Consumable B, B is reported first as pending, then A as owned. If the listener finishes
        // a transaction during the first pass, the copy still says unfinished, so the second pass
        // does not report it again.
        for (bool pending : {true, false})
            for (const Transaction& t : kept)
                if (pending ? !t.finished : (t.finished && Owned(t.type))) {
                    if (!Alive(self)) return;
                    if (listener_.purchaseComplete)
                        listener_.purchaseComplete(WithTransaction(t, pending));
                }
    });
}

// The pointer leads into products_ and is void once Initialize rebuilds that list, so don't keep
// it across a callback.
const StoreProduct* DesktopStore::FindProduct(std::string_view productId) const {
    for (const StoreProduct& p : products_)
        if (p.storeSpecificId == productId) return &p;
    return nullptr;
}

// An id that is not on sale still yields a product carrying that id, so failures and old
// transactions can be reported after a product leaves the catalogue.
StoreProduct DesktopStore::ProductOf(const std::string& productId) const {
    if (const StoreProduct* p = FindProduct(productId)) return *p;
    StoreProduct unknown;
    unknown.storeSpecificId = productId;
    return unknown;
}

StoreProduct DesktopStore::WithTransaction(const Transaction& t, bool pending) const {
    StoreProduct p = ProductOf(t.productId);
    // The type recorded with the charge overrides the catalogue's, which may have changed or no
    // longer list the product.
    p.type = t.type;
    p.transactionID = t.id;
    p.receipt = t.receipt;
    p.pendingFinish = pending;
    return p;
}

// Queues a report instead of calling straight back, so callers never hear a result inside their
// own call. Reports may capture a bare this: the queue belongs to the store, and DeliverDue checks
// the handle before running each one.
void DesktopStore::Later(std::function<void()> run) {
    const double delay = options_.scripted ? 0 : options_.delaySeconds;
    engine::Engine* e = engine::Engine::CurrentOrNull();
    // With a delay of 0.5 at clock 12.0 the report is due at 12.5 and runs in the first update at
    // or after that. Without an engine the clock counts as 0 and no helper is made, so the report
    // waits for a direct DeliverDue or DeliverAll.
    reports_.push_back({(e ? e->clock().RealSeconds() : 0) + delay, std::move(run)});
    if (!e) return;
    engine::SceneObject* helper = e->Find("[@TestStore]");
    if (!helper) {
        helper = &e->CreateObject("[@TestStore]");
        // Keeps the helper through scene loads; otherwise queued reports would have nothing to
        // deliver them until another call to Later.
        e->DontDestroyOnLoad(*helper);
    }
    auto* delivery = helper->GetComponent<StoreDelivery>();
    if (!delivery) delivery = &helper->AddComponent<StoreDelivery>();
    delivery->store = self_;
}

void DesktopStore::DeliverDue(double nowRealSeconds) {
    // Due reports are moved out before any runs. A report may queue more or clear reports_ through
    // Initialize or Disconnect, which would otherwise disturb this loop or destroy the function
    // being run.
    std::vector<Report> due;
    std::erase_if(reports_, [&](Report& r) {
        if (r.due > nowRealSeconds) return false;
        due.push_back(std::move(r));
        return true;
    });
    const std::weak_ptr<DesktopStore*> self = self_;
    for (Report& r : due) {
        // A report may replace the store; the rest of this one's then go nowhere.
        if (!Alive(self)) return;
        r.run();
    }
}

// Ignores the delays by passing a time later than any due time. The limit of 16 rounds ends a
// chain in which each report queues another; what is left stays queued.
void DesktopStore::DeliverAll() {
    // Reports made while delivering come in the same call.
    for (int round = 0; round < 16 && !reports_.empty(); ++round)
        DeliverDue(1e300);
}

// Logs at once but reports through Later. The purchase's own reply hears first, then the listener,
// unless the reply destroyed the store.
void DesktopStore::Fail(const std::string& productId, PurchaseFailureReason reason,
                        std::string description, PurchaseReply reply) {
    engine::Debug::Log("[TestStore] Purchase of {} failed: {}", productId, ReasonName(reason));
    Later(
        [this, productId, reason, description = std::move(description), reply = std::move(reply)] {
            const std::weak_ptr<DesktopStore*> self = self_;
            PurchaseOutcome outcome{ProductOf(productId), reason, description};
            if (reply) reply(outcome);
            if (!Alive(self)) return;
            if (listener_.purchaseFailed) listener_.purchaseFailed(outcome.product, reason);
        });
}

// The first check that fails decides the reason, so an offline device gives NetworkUnavailable
// even when store.failReason names something else. Refusals also arrive through Later, never
// during this call.
void DesktopStore::Purchase(const std::string& productId, PurchaseReply reply) {
    if (!initialized_)
        return Fail(productId, PurchaseFailureReason::PurchasingUnavailable,
                    "The store is not connected", std::move(reply));
    const StoreProduct* product = FindProduct(productId);
    if (!product)
        return Fail(productId, PurchaseFailureReason::ProductUnavailable,
                    "The store sells no such product", std::move(reply));
    // Only one purchase can wait for an answer at a time. The slot is freed when the answer comes,
    // before the charge is reported.
    if (waiting_)
        return Fail(productId, PurchaseFailureReason::ExistingPurchasePending,
                    "Another purchase is on its way", std::move(reply));
    if (Reachability::IsOffline())
        return Fail(productId, PurchaseFailureReason::NetworkUnavailable, "The device is offline",
                    std::move(reply));
    if (options_.failReason)
        return Fail(productId, *options_.failReason, "The setting store.failReason asks for it",
                    std::move(reply));
    // Unfinished charges count too, so a NonConsumable cannot be charged twice while its first
    // charge is pending. Subscriptions and consumables may be bought again.
    const bool owned = Owned(product->type) && product->type != ProductType::Subscription &&
                       std::any_of(transactions_.begin(), transactions_.end(),
                                   [&](const Transaction& t) { return t.productId == productId; });
    if (owned)
        return Fail(productId, PurchaseFailureReason::DuplicateTransaction,
                    "The player already owns this product", std::move(reply));

    // Must be set before anyone is asked: a scripted answer or a sheet that replies at once goes
    // to Conclude, which ignores answers when nothing waits.
    waiting_ = Waiting{productId, std::move(reply)};
    engine::Debug::Log("[TestStore] Purchase of {} asks the player", productId);
    if (options_.scripted) {
        if (!scriptedAnswers_.empty()) {
            const auto answer = scriptedAnswers_.front();
            scriptedAnswers_.pop_front();
            Conclude(answer);
        }
        // With no scripted answer ready the purchase stays waiting until Answer is called.
        return;
    }
    if (options_.autoConfirm || !SheetSlot()) {
        // This path waits twice, once before confirming and once in Charge before reporting: with
        // a delay of 0.5 the reply comes after about a second.
        Later([this] { Conclude(std::nullopt); });
        return;
    }
    // The sheet may answer long after this call, so it gets the weak handle rather than this.
    const std::weak_ptr<DesktopStore*> self = self_;
    SheetSlot()({productId, product->title, product->localizedPriceString}, [self](bool confirm) {
        const auto live = self.lock();
        if (!live || !*live) return;
        (*live)->Conclude(confirm ? std::nullopt
                                  : std::optional(PurchaseFailureReason::UserCancelled));
    });
}

// No value means the purchase succeeds. An answer given before its purchase is queued, and
// scripted purchases take the queued answers in the order given.
void DesktopStore::Answer(std::optional<PurchaseFailureReason> failure) {
    if (waiting_)
        Conclude(failure);
    else
        scriptedAnswers_.push_back(failure);
}

void DesktopStore::Conclude(std::optional<PurchaseFailureReason> failure) {
    // An answer that finds no waiting purchase, such as a second tap on the sheet, is dropped so
    // that nothing is charged twice.
    if (!waiting_) return;
    Waiting w = std::move(*waiting_);
    // Moving out of an optional leaves it engaged, so without this reset later purchases would be
    // refused as ExistingPurchasePending.
    waiting_.reset();
    if (failure) {
        Fail(w.productId, *failure,
             *failure == PurchaseFailureReason::UserCancelled ? "The player cancelled"
                                                              : "The test store was told to fail",
             std::move(w.reply));
        return;
    }
    Charge(w.productId, std::move(w.reply));
}

void DesktopStore::Charge(const std::string& productId, PurchaseReply reply) {
    Transaction t;
    // Pads to six digits, so number 7 gives "TEST-000007". The counter has moved on to 8 before
    // SaveState writes it, so a restart does not reuse the id.
    t.id = fmt::format("TEST-{:06}", nextTransaction_++);
    t.productId = productId;
    t.type = ProductOf(productId).type;
    t.receipt = engine::DumpJson(
        nlohmann::json{{"Store", "TestStore"}, {"TransactionID", t.id}, {"Payload", productId}});
    transactions_.push_back(t);
    // Charged is on disk before anyone hears of it: a kill from here on reports it again.
    SaveState();
    engine::Debug::Log("[TestStore] Charged {} for {}", t.id, productId);
    // Placed after the save and before the report is queued: a run that ends here has a kept,
    // unfinished charge, which the next Initialize reports as pending.
    TestKillPoint("charge");
    // Captures its own copy of the transaction, since the list may change before the report runs.
    Later([this, t, reply = std::move(reply)] {
        const std::weak_ptr<DesktopStore*> self = self_;
        const StoreProduct product = WithTransaction(t, true);
        if (reply) reply({product, std::nullopt, {}});
        if (!Alive(self)) return;
        if (listener_.purchaseComplete) listener_.purchaseComplete(product);
    });
}

// Ends the pending state, after which Initialize no longer reports the charge as unfinished. An
// unknown id or a repeated call changes nothing and writes nothing.
void DesktopStore::FinishTransaction(const std::string& transactionId) {
    const auto it = std::find_if(transactions_.begin(), transactions_.end(),
                                 [&](const Transaction& t) { return t.id == transactionId; });
    if (it == transactions_.end() || it->finished) return;
    // A consumable is used up; what lasts stays for restore.
    if (Owned(it->type))
        it->finished = true;
    else
        transactions_.erase(it);
    SaveState();
    engine::Debug::Log("[TestStore] Finished {}", transactionId);
}

// Reports finished purchases of lasting types with pending false, then signals the end even when
// there were none. Unfinished charges are left out here; Initialize reports those.
void DesktopStore::RestoreTransactions() {
    Later([this] {
        const std::weak_ptr<DesktopStore*> self = self_;
        // A copy, because the listener may finish or add transactions while the loop runs.
        const std::vector<Transaction> kept = transactions_;
        for (const Transaction& t : kept)
            if (t.finished && Owned(t.type) && listener_.purchaseComplete) {
                listener_.purchaseComplete(WithTransaction(t, false));
                if (!Alive(self)) return;
            }
        if (listener_.transactionsRestored) listener_.transactionsRestored(true, {});
    });
}

// Drops queued reports and the waiting purchase without answering them. Transactions stay in
// memory and on disk, so a charge whose report is lost here is reported at the next Initialize.
// Until then Purchase fails with PurchasingUnavailable, heard only by its own reply because the
// listener is empty.
void DesktopStore::Disconnect() {
    reports_.clear();
    waiting_.reset();
    listener_ = {};
    initialized_ = false;
}

} // namespace platform
