// The SDK's data file (<data>/data/Sdk/Data.txt): read by the data file reader, and by the
// key-value store from the file at start, which must hold exactly the entries the reader gave;
// every value read back in the types the SDK keeps, and the saved event-log queue reloaded from
// it as the log service does.

#include "FuzzSupport.h"
#include "engine/core/Json.h"
#include "sdk/core/DataFileReader.h"
#include "sdk/core/FDataPool.h"
#include "sdk/core/FFile.h"
#include "sdk/log/DataWrapper.h"
#include "sdk/log/LogSendService.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

void ReloadQueue(const std::string& text) {
    constexpr size_t kRoom = Orvane::LogSendService::QueueLimit + 1;
    const Orvane::SavedQueue saved = Orvane::ReadSavedQueue(text, kRoom);
    if (saved.envelopes.size() > kRoom) std::abort();
    for (const std::string& envelope : saved.envelopes) {
        const auto item = Orvane::JsonUtil::Parse(envelope);
        const auto wrapper = item ? Orvane::DataWrapper::FromJson(*item) : std::nullopt;
        // What the reader kept reads as an envelope again.
        if (!wrapper) std::abort();
        (void)wrapper->ToJsonText();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static const std::string folder = [] {
        const std::string root = fuzz::ScratchFolder() + "/sdk";
        fuzz::EmptyFolder(root + "/data/Sdk");
        Orvane::FFile::OnStart(root);
        return root + "/data/Sdk";
    }();
    const std::string_view text = fuzz::Text(data, size);
    const Orvane::DataFileContents contents = Orvane::ReadDataFile(text);
    // The last entry of a key is the one kept.
    std::map<std::string, std::string> entries;
    for (const auto& [key, value] : contents.entries)
        entries[key] = value;

    const std::string file = folder + "/Data.txt";
    if (!fuzz::WriteFile(file, text)) return 0;
    Orvane::FDataPool pool;
    // A file that does not read whole is set aside: the next input finds no backup before it.
    if (!std::filesystem::exists(file)) std::filesystem::remove(file + ".bad-1");
    // A file larger than any text the reader takes is not read at all.
    const bool read = size <= engine::JsonLimits{}.maxBytes;
    for (const auto& entry : entries) {
        const std::string& key = entry.first;
        if (read && !pool.HasKey(key)) std::abort();
        (void)pool.Get<int64_t>(key);
        (void)pool.Get<std::string>(key);
        (void)pool.Get<bool>(key);
        (void)pool.Get<double>(key);
    }
    (void)pool.HasKey("");
    if (const auto queue = pool.TakeText(Orvane::LogSendService::RequestQueueKey))
        ReloadQueue(*queue);
    return 0;
}
