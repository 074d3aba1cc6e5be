// The player record's stored text, as the game service reads it at start, then written out and
// read back: what the record wrote must read again in full.

#include "FuzzSupport.h"
#include "meta/UserData.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    UserData record;
    if (!record.FromJsonText(fuzz::Text(data, size))) return 0;
    const std::string text = record.ToJsonText();
    UserData again;
    const auto reread = again.FromJsonText(text);
    if (!reread || !reread->empty()) std::abort();
    if (again.ToJsonText() != text) std::abort();
    return 0;
}
