// A settings file (the shipped one or the data folder's) merged over the shipped settings, every
// key read back in every type; the first line also goes through as a command-line override.

#include "engine/core/Settings.h"
#include "FuzzSupport.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view text = fuzz::Text(data, size);
    engine::Settings settings;
    const engine::Status merged = settings.MergeJson(text, "fuzz.json");
    // A text that is not one object merges nothing.
    if (!merged && !settings.Keys().empty()) std::abort();
    (void)settings.MergeOverride(text.substr(0, text.find('\n')));
    for (const std::string& key : settings.Keys()) {
        (void)settings.Has(key);
        (void)settings.GetString(key, "none");
        (void)settings.GetInt(key, -1);
        (void)settings.GetDouble(key, -1);
        (void)settings.GetBool(key, true);
    }
    return 0;
}
