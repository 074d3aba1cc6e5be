#pragma once
// A file of the SDK: <persistent data path>/data/<fileName>, ".txt" appended unless the name ends
// so. Missing folders are made on access; write failures are swallowed (the next write retries).

#include "sdk/core/JsonUtil.h"

#include <optional>
#include <string>

namespace Orvane {

class FFile {
public:
    explicit FFile(std::string fileName);

    // Read once at start-up; empty when there is no data folder (then nothing is kept on disk).
    static void OnStart(std::string persistentDataPath);
    static std::string PersistentDataPath();

    // Replaces the content atomically (temporary file, flush, rename): a crash at any moment
    // leaves the old content or the new one, whole. The file is the owner's alone (0600). False
    // when it could not be written.
    bool Save(const std::string& text) const;
    bool Save(const Json& value) const { return Save(JsonUtil::Dump(value)); }
    bool Append(const std::string& text) const;
    std::optional<std::string> Load() const;
    template <class T>
    std::optional<T> Load() const {
        auto text = Load();
        return text ? JsonUtil::FromJson<T>(*text) : std::nullopt;
    }
    void Delete() const;
    // True when something is at the path, whether or not it can be read.
    bool Exists() const;
    // Removes the temporary files a killed Save() left next to the file. For the start of a run,
    // when no save of it is under way.
    void ClearStaleTemporaries() const;
    // Renames the file to "<path>.bad-<n>", the first n not taken, so that an earlier backup is
    // never overwritten. The backup's path, or none (with the reason in `error`).
    std::optional<std::string> SetAside(std::string* error = nullptr) const;

    // Empty when there is no persistent data path.
    std::string path() const;

private:
    std::string fileName_;
};

} // namespace Orvane
