// The purchase journal's stored text, as the purchase service reads it at start, then written out
// and read back: what it kept must read again, with the same pending and granted transactions.

#include "FuzzSupport.h"
#include "engine/core/Preferences.h"
#include "monetisation/IAPTransactionJournal.h"

#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    auto prefs = std::make_shared<engine::Preferences>(std::string());
    engine::PlayerPrefs::Use(prefs);
    prefs->SetString(IAPTransactionJournal::PREF_KEY, std::string(fuzz::Text(data, size)));

    IAPTransactionJournal journal;
    journal.Load();
    const auto pending = journal.Pending();
    journal.Commit();
    const std::string written = prefs->GetString(IAPTransactionJournal::PREF_KEY);

    IAPTransactionJournal again;
    again.Load();
    if (again.Pending().size() != pending.size()) std::abort();
    for (const auto& product : pending)
        if (!again.IsPending(product.transactionID)) std::abort();
    again.Commit();
    if (prefs->GetString(IAPTransactionJournal::PREF_KEY) != written) std::abort();
    return 0;
}
