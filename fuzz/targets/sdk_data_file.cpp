// The SDK's data file (<data>/data/Sdk/Data.txt) as the key-value store reads it at start, the
// values read back in the types the SDK keeps, and the saved event-log queue read from it.

#include "FuzzSupport.h"
#include "sdk/core/FDataPool.h"
#include "sdk/core/FFile.h"
#include "sdk/log/DataWrapper.h"
#include "sdk/log/LogSendService.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static const std::string folder = [] {
        const std::string root = fuzz::ScratchFolder() + "/sdk";
        fuzz::EmptyFolder(root + "/data/Sdk");
        Orvane::FFile::OnStart(root);
        return root;
    }();
    if (!fuzz::WriteFile(folder + "/data/Sdk/Data.txt", fuzz::Text(data, size))) return 0;

    const Orvane::FDataPool pool;
    for (const char* key : {"Request_Queue", "uuid", "install_time", "session", ""}) {
        (void)pool.HasKey(key);
        (void)pool.Get<int64_t>(key);
        (void)pool.Get<std::string>(key);
        (void)pool.Get<bool>(key);
        (void)pool.Get<double>(key);
    }
    // The saved queue, as LogSendService reloads it.
    if (const auto queue = pool.Get<Orvane::Json>(Orvane::LogSendService::RequestQueueKey);
        queue && queue->is_array())
        for (const auto& item : *queue)
            if (const auto envelope = Orvane::DataWrapper::FromJson(item))
                (void)envelope->ToJsonText();
    return 0;
}
