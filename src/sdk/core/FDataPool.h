#pragma once
// The SDK's persistent key-value store: values kept as JSON text, every operation on a key under
// that key's re-entrant lock, the whole map written to <data>/Sdk/Data.txt at every stop.
// A stored text that does not read as the requested type counts as an absent key.

#include "sdk/core/FConcurrentDict.h"
#include "sdk/core/FFile.h"
#include "sdk/core/ITerminalService.h"
#include "sdk/core/JsonUtil.h"

#include <functional>
#include <optional>
#include <string>

namespace Orvane {

class FDataPool : public ITerminalService {
public:
    static constexpr const char* DataFile = "Sdk/Data";

    // Reads the data file (clearing temporary files a killed save left). A missing file gives an
    // empty store; one that does not read whole gives the entries that do, and is renamed aside
    // to "<path>.bad-<n>" with one warning naming both paths.
    FDataPool();
    static FDataPool& Instance();
    static void Reset();

    template <class T>
    std::optional<T> Get(const std::string& key) const {
        auto text = cache_.TryGetValue(key);
        return text ? JsonUtil::FromJson<T>(*text) : std::nullopt;
    }
    template <class T>
    T GetOrDefault(const std::string& key, T defaultValue) const {
        auto v = Get<T>(key);
        return v ? std::move(*v) : std::move(defaultValue);
    }
    // Stores `valueIfNotExist` when the key is absent; returns the stored value.
    template <class T>
    T GetOrSet(const std::string& key, T valueIfNotExist) {
        return *Compute<T>(key, [&](bool has, std::optional<T> old) -> std::optional<T> {
            return has ? std::move(old) : std::optional<T>(std::move(valueIfNotExist));
        });
    }
    bool HasKey(const std::string& key) const { return cache_.ContainsKey(key); }

    // f(hasKey, oldValue): none removes the key, any other result is stored; returns the result.
    template <class T>
    std::optional<T> Compute(const std::string& key,
                             const std::function<std::optional<T>(bool, std::optional<T>)>& f) {
        return cache_.WithKeyLocked(key, [&]() -> std::optional<T> {
            std::optional<T> old = Get<T>(key);
            const bool has = old.has_value();
            std::optional<T> result = f(has, std::move(old));
            if (result)
                cache_.Set(key, JsonUtil::ToJson(*result));
            else
                cache_.TryRemove(key);
            return result;
        });
    }
    // Calls f(oldValue) only when the key holds a T; none removes it.
    template <class T>
    std::optional<T> ComputeIfPresent(const std::string& key,
                                      const std::function<std::optional<T>(T)>& f) {
        return Compute<T>(key, [&](bool has, std::optional<T> old) -> std::optional<T> {
            if (!has) return std::nullopt;
            return f(std::move(*old));
        });
    }
    // Stores f() only when the key is absent; returns the value held afterwards.
    template <class T>
    T ComputeIfAbsent(const std::string& key, const std::function<T()>& f) {
        return *Compute<T>(key, [&](bool has, std::optional<T> old) -> std::optional<T> {
            return has ? std::move(old) : std::optional<T>(f());
        });
    }
    template <class T>
    void Save(const std::string& key, const T& value) {
        auto held = cache_.locks().Lock(key);
        cache_.Set(key, JsonUtil::ToJson(value));
    }
    void Delete(const std::string& key) { cache_.TryRemove(key); }
    // Removes the key and returns the JSON text it held, for a caller that reads it its own way.
    std::optional<std::string> TakeText(const std::string& key) {
        return cache_.WithKeyLocked(key, [&] {
            auto text = cache_.TryGetValue(key);
            cache_.TryRemove(key);
            return text;
        });
    }
    // Holds the key for a longer read-modify-write; re-entrant for the holder.
    LockKey<std::string> Lock(const std::string& key) { return cache_.locks().Lock(key); }

    // Writes the whole map to the data file, replacing it atomically. False when it failed
    // (the next stop tries again).
    bool SaveData();
    void OnPostStop() override { SaveData(); }

    const FFile& file() const { return file_; }

private:
    FConcurrentDict<std::string, std::string> cache_;
    FFile file_;
};

} // namespace Orvane
