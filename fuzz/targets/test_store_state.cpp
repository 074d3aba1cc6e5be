// The desktop test store's kept transactions, as the store reads them when the game starts:
// whatever the file holds, the store starts with what it could read, and reads the same again.

#include "FuzzSupport.h"
#include "engine/core/Preferences.h"
#include "platform/store/DesktopStore.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static const std::string folder = fuzz::ScratchFolder() + "/test_store_state";
    fuzz::EmptyFolder(folder);
    platform::DesktopStoreOptions options;
    options.stateFile = folder + "/test_store.json";
    options.scripted = true;
    {
        engine::Preferences kept(options.stateFile);
        kept.SetString("transactions", std::string(fuzz::Text(data, size)));
        if (!kept.Save()) return 0;
    }
    const auto read = [&options] {
        platform::DesktopStore store(options);
        std::vector<std::string> ids;
        for (const auto& t : store.transactions()) {
            if (t.id.empty()) std::abort();
            ids.push_back(t.id + (t.finished ? "+" : "-") + t.productId);
        }
        return ids;
    };
    if (read() != read()) std::abort();
    return 0;
}
