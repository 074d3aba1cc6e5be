#pragma once
// The purchases the store has charged, so that each is granted exactly once. A transaction is
// written as pending (and the preferences file saved) before its grant; its granted mark is set
// with the grant and reaches the disk in the same save of the preferences file as the player
// record, so that a kill at any moment leaves either no grant and a pending entry (granted at the
// next start) or the grant and its mark (never granted again).

#include "platform/store/Store.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

class IAPTransactionJournal {
public:
    static constexpr const char* PREF_KEY = "IAP_TRANSACTIONS";
    // Granted transaction ids kept; far more than the store ever reports again.
    static constexpr size_t kGrantedKept = 500;

    // Reads the stored journal; entries it cannot read are set aside and named once in the log.
    void Load();

    bool IsGranted(std::string_view transactionId) const;
    bool IsPending(std::string_view transactionId) const;
    // Keeps the charged transaction as pending and saves the preferences file at once.
    void Begin(const platform::StoreProduct& product);
    // Marks it granted in memory: the caller's grant and this mark then go out in one Commit.
    void MarkGranted(std::string_view transactionId);
    // Writes the journal and saves the preferences file (the player record with it).
    void Commit();
    // Charged transactions whose grant never reached the disk, oldest first.
    std::vector<platform::StoreProduct> Pending() const;

private:
    void Store();

    std::vector<platform::StoreProduct> pending_;
    std::deque<std::string> granted_;
};
