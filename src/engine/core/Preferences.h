#pragma once
// Stored preferences: int, float and text values by key, kept in one file in the data folder.

#include "engine/core/Result.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// Values live in memory; only Save() writes the file. A key holds one type at a time: reading it
// as another type gives the default (with one warning per key), and setting it with another type
// replaces it.
// Not thread-safe: use one store from one thread.
class Preferences {
public:
    // Reads `path` now. A missing file gives an empty store. A file that cannot be read is renamed
    // aside as "<path>.bad-<n>" (an earlier backup is never overwritten), one warning is logged
    // and the store starts empty. When only some entries cannot be read, the file is kept as that
    // backup too, one warning names the dropped keys, and the file is rewritten with the others.
    // Temporary files left beside it by saves that never finished are removed. An empty path
    // gives a store that lives in memory only.
    explicit Preferences(std::string path);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    void SetInt(std::string_view key, int value);
    // Stored so that the value read back has the same bit pattern, NaN and -0 included.
    void SetFloat(std::string_view key, float value);
    // Any UTF-8 text; bytes that are not UTF-8 are saved as U+FFFD.
    void SetString(std::string_view key, std::string value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Replaces the file when something changed since it was read or last saved, atomically: a
    // crash at any moment leaves the old file or the new one, whole. Writes nothing otherwise.
    // On failure logs one error, keeps the changes for the next call and returns false.
    bool Save();

private:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    void Put(std::string_view key, Value value);
    void Load();
    std::string FreeBackupName() const;
    void SetAside(const std::string& problem);
    void KeepGoodEntries(const std::vector<Problem>& dropped);
    void RemoveStaleTemporaryFiles() const;
    void WarnIfOtherType(std::string_view key, std::string_view asked) const;

    std::string path_;
    Values values_;
    bool changed_ = false;
    // Keys already warned about for being read as another type.
    mutable std::set<std::string, std::less<>> warnedKeys_;
};

// The game's preferences, PlayerPrefs::GetInt("CurrentLevel", 0): every call goes to the store
// installed with Use(). Until one is installed, and after Use(nullptr), that is a fresh empty
// store in memory only, so tools and tests without a data folder work; its Save() writes nothing.
class PlayerPrefs {
public:
    static void Use(std::shared_ptr<Preferences> store);
    // The store calls go to; never null.
    static Preferences* Current();

    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Current()->GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.f) {
        return Current()->GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Current()->GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Current()->SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Current()->SetFloat(key, value); }
    static void SetString(std::string_view key, std::string value) {
        Current()->SetString(key, std::move(value));
    }
    static bool HasKey(std::string_view key) { return Current()->HasKey(key); }
    static void DeleteKey(std::string_view key) { Current()->DeleteKey(key); }
    static void DeleteAll() { Current()->DeleteAll(); }
    static bool Save() { return Current()->Save(); }
};

} // namespace engine
