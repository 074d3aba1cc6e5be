/*
 * Fills the key-value store from its data file when the instance is made, and writes the whole map
 * back as one JSON object on SaveData(). Loading collects problems instead of failing: the entries
 * that could be read go into the cache. A file with a problem is then renamed aside, before a
 * later save can replace it.
 */
#include "sdk/core/FDataPool.h"

#include "engine/core/Log.h"
#include "sdk/core/DataFileReader.h"
#include "sdk/core/FSingleton.h"

#include <filesystem>

namespace Orvane {

FDataPool::FDataPool() : file_(DataFile) {
    file_.ClearStaleTemporaries();
    if (!file_.Exists()) return;
    DataFileContents contents;
    // Larger than any text the reader takes: not read into memory at all.
    const size_t limit = engine::JsonLimits{}.maxBytes;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file_.path(), ec);
    // On failure file_size() returns the largest value of its type, so `ec` is tested first;
    // Load() then decides whether the file can be read.
    if (!ec && size > limit) {
        contents.problems.push_back(fmt::format("{} bytes, more than the {} read", size, limit));
    } else if (const auto text = file_.Load()) {
        contents = ReadDataFile(*text);
    } else {
        contents.problems.push_back("it cannot be opened");
    }
    // Only the values are moved out; the entries stay, so the count taken for the warning below is
    // still right.
    for (auto& [key, value] : contents.entries)
        cache_.Set(key, std::move(value));
    if (contents.problems.empty()) return;
    // Kept for a person to look at: the next stop would otherwise write over what was lost.
    std::string error;
    const auto backup = file_.SetAside(&error);
    const size_t kept = contents.entries.size();
    if (backup)
        engine::Debug::LogWarning(
            "[Orvane] Data file '{}' could not be read whole ({}); kept it as "
            "'{}', {} entries of it read",
            file_.path(), contents.problems.front(), *backup, kept);
    else
        engine::Debug::LogWarning(
            "[Orvane] Data file '{}' could not be read whole ({}) nor be kept "
            "aside ({}); {} entries of it read",
            file_.path(), contents.problems.front(), error, kept);
}

FDataPool& FDataPool::Instance() {
    return FSingleton<FDataPool>::Instance();
}

void FDataPool::Reset() {
    FSingleton<FDataPool>::Reset();
}

bool FDataPool::SaveData() {
    Json doc = Json::object();
    for (auto& [key, value] : cache_.LockedSnapshot())
        doc[key] = value;
    return file_.Save(doc);
}

} // namespace Orvane
