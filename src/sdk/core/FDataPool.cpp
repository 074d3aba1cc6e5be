#include "sdk/core/FDataPool.h"

#include "engine/core/Log.h"
#include "sdk/core/DataFileReader.h"
#include "sdk/core/FSingleton.h"

namespace Orvane {

FDataPool::FDataPool() : file_(DataFile) {
    file_.ClearStaleTemporaries();
    const auto text = file_.Load();
    DataFileContents contents;
    if (text)
        contents = ReadDataFile(*text);
    else if (file_.Exists())
        contents.problems.push_back("it cannot be opened");
    else
        return;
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
