/*
 * Remembers which charged transactions still await their grant and which have had it, as one JSON
 * text in the preferences. Begin adds a charge to the pending list and saves at once; MarkGranted
 * moves it to the granted list in the preferences, and Commit then saves them. If the app stops in
 * between, the next Load finds the transaction in whichever list was last saved, so the service
 * can tell whether to grant it.
 */
#include "monetisation/IAPTransactionJournal.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

#include <fmt/format.h>

#include <algorithm>

using nlohmann::json;

namespace {

// Load applies these bounds to stored data: the text length is in bytes per field, and a pending
// list above its limit is refused as a whole.
constexpr size_t kMaxText = 4096;
constexpr size_t kMaxPending = 1000;

// Returns false for a missing key, a non-string or a text above kMaxText, and leaves `out`
// untouched then. A text of exactly 4096 bytes passes.
bool ReadText(const json& object, const char* key, std::string& out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string() ||
        it->get_ref<const std::string&>().size() > kMaxText)
        return false;
    out = it->get<std::string>();
    return true;
}

} // namespace

// Replaces both lists in memory with the stored ones. Entries are judged one by one, so a bad one
// is skipped and named in the warning, such as "pending[2]", while its neighbours still load.
void IAPTransactionJournal::Load() {
    pending_.clear();
    granted_.clear();
    if (!engine::PlayerPrefs::HasKey(PREF_KEY)) return;
    auto root = engine::ParseJson(engine::PlayerPrefs::GetString(PREF_KEY), PREF_KEY);
    if (!root || !root->is_object()) {
        engine::Debug::LogWarning("[IAPService] The stored purchase journal \"{}\" cannot be read "
                                  "and is set aside",
                                  PREF_KEY);
        return;
    }
    std::vector<std::string> setAside;
    if (const auto it = root->find("pending"); it != root->end()) {
        if (!it->is_array() || it->size() > kMaxPending) {
            setAside.emplace_back("pending");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const json& e = (*it)[i];
                platform::StoreProduct p;
                std::string price;
                // An entry must have a non-empty transaction id, because that is the key by which
                // it is later matched and removed. The checks stop at the first failure, so no
                // field is looked up in something that is not an object.
                const bool ok = e.is_object() && ReadText(e, "transactionId", p.transactionID) &&
                                !p.transactionID.empty() &&
                                ReadText(e, "productId", p.storeSpecificId) &&
                                ReadText(e, "receipt", p.receipt) &&
                                ReadText(e, "priceText", p.localizedPriceString) &&
                                ReadText(e, "currency", p.isoCurrencyCode) && e.contains("price") &&
                                e["price"].is_number();
                if (!ok) {
                    setAside.push_back(fmt::format("pending[{}]", i));
                    continue;
                }
                p.localizedPrice = e["price"].get<double>();
                // The flag is not stored; Begin sets it on every entry it adds, so it is restored
                // as true.
                p.pendingFinish = true;
                pending_.push_back(std::move(p));
            }
        }
    }
    if (const auto it = root->find("granted"); it != root->end()) {
        // A list somewhat over kGrantedKept is still accepted; the next MarkGranted trims it to
        // the limit.
        if (!it->is_array() || it->size() > kGrantedKept * 2) {
            setAside.emplace_back("granted");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                if ((*it)[i].is_string() &&
                    (*it)[i].get_ref<const std::string&>().size() <= kMaxText)
                    granted_.push_back((*it)[i].get<std::string>());
                else
                    setAside.push_back(fmt::format("granted[{}]", i));
            }
        }
    }
    if (!setAside.empty())
        engine::Debug::LogWarning(
            "[IAPService] Entries of the stored purchase journal \"{}\" cannot "
            "be read and are set aside: {}",
            PREF_KEY, fmt::join(setAside, ", "));
}

bool IAPTransactionJournal::IsGranted(std::string_view transactionId) const {
    return std::find(granted_.begin(), granted_.end(), transactionId) != granted_.end();
}

bool IAPTransactionJournal::IsPending(std::string_view transactionId) const {
    return std::any_of(pending_.begin(), pending_.end(), [&](const platform::StoreProduct& p) {
        return p.transactionID == transactionId;
    });
}

// Does nothing for an empty id or a transaction already in either list. The start-up replay relies
// on this: its charges are already pending and must not be added twice.
void IAPTransactionJournal::Begin(const platform::StoreProduct& product) {
    if (product.transactionID.empty() || IsPending(product.transactionID) ||
        IsGranted(product.transactionID))
        return;
    pending_.push_back(product);
    pending_.back().pendingFinish = true;
    // Saved immediately, so that a stop during the grant still leaves a record of the charge.
    Commit();
}

void IAPTransactionJournal::MarkGranted(std::string_view transactionId) {
    if (transactionId.empty()) return;
    std::erase_if(pending_, [&](const platform::StoreProduct& p) {
        return p.transactionID == transactionId;
    });
    if (!IsGranted(transactionId)) granted_.emplace_back(transactionId);
    // New ids go in at the back, so the oldest are forgotten first and the stored text stays
    // bounded.
    while (granted_.size() > kGrantedKept)
        granted_.pop_front();
    // This updates the preferences without asking for a save; the caller finishes the grant and
    // then calls Commit.
    Store();
}

void IAPTransactionJournal::Commit() {
    Store();
    engine::PlayerPrefs::Save();
}

// Both lists go out in a single value, so a transaction's move from pending to granted is never
// stored half done.
void IAPTransactionJournal::Store() {
    json pending = json::array();
    for (const platform::StoreProduct& p : pending_)
        pending.push_back({{"transactionId", p.transactionID},
                           {"productId", p.storeSpecificId},
                           {"receipt", p.receipt},
                           {"priceText", p.localizedPriceString},
                           {"currency", p.isoCurrencyCode},
                           {"price", p.localizedPrice}});
    json granted = json::array();
    for (const std::string& id : granted_)
        granted.push_back(id);
    engine::PlayerPrefs::SetString(
        PREF_KEY, engine::DumpJson(json{{"pending", pending}, {"granted", granted}}));
}

// Returned by value, so a caller may walk the result while MarkGranted changes the journal.
std::vector<platform::StoreProduct> IAPTransactionJournal::Pending() const {
    return pending_;
}
