#pragma once
// A concurrent map whose compound operations run under the key's re-entrant lock, so that a
// read-modify-write of one key is atomic and may call back into the map for the same key.

#include "sdk/core/LockMap.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

namespace Orvane {

template <class K, class V>
class FConcurrentDict {
public:
    std::optional<V> TryGetValue(const K& key) const {
        std::shared_lock guard(mutex_);
        auto it = map_.find(key);
        if (it == map_.end()) return std::nullopt;
        return it->second;
    }
    bool ContainsKey(const K& key) const {
        std::shared_lock guard(mutex_);
        return map_.count(key) > 0;
    }
    void Set(const K& key, V value) {
        auto held = locks_.Lock(key);
        Put(key, std::move(value));
    }
    bool TryAdd(const K& key, V value) {
        auto held = locks_.Lock(key);
        if (ContainsKey(key)) return false;
        Put(key, std::move(value));
        return true;
    }
    bool TryRemove(const K& key) {
        auto held = locks_.Lock(key);
        return Erase(key);
    }
    V GetOrAdd(const K& key, const std::function<V()>& make) {
        auto held = locks_.Lock(key);
        if (auto v = TryGetValue(key)) return *v;
        V made = make();
        Put(key, made);
        return made;
    }
    // f(hasKey, oldValue): none removes the key, anything else is stored; returns the result.
    std::optional<V> Compute(const K& key,
                             const std::function<std::optional<V>(bool, std::optional<V>)>& f) {
        auto held = locks_.Lock(key);
        std::optional<V> old = TryGetValue(key);
        const bool had = old.has_value();
        std::optional<V> result = f(had, std::move(old));
        if (result)
            Put(key, *result);
        else if (had)
            Erase(key);
        return result;
    }
    // Runs `body` while holding the key's lock (re-entrant, so the body may use the map).
    template <class F>
    auto WithKeyLocked(const K& key, F&& body) {
        auto held = locks_.Lock(key);
        return body();
    }
    std::vector<std::pair<K, V>> Snapshot() const {
        std::shared_lock guard(mutex_);
        return {map_.begin(), map_.end()};
    }
    // A consistent copy: no key is being computed while it is taken.
    std::vector<std::pair<K, V>> LockedSnapshot() {
        auto all = locks_.LockAll();
        return Snapshot();
    }
    void Clear() {
        auto all = locks_.LockAll();
        std::unique_lock guard(mutex_);
        map_.clear();
    }
    size_t Count() const {
        std::shared_lock guard(mutex_);
        return map_.size();
    }
    LockMap<K>& locks() { return locks_; }

private:
    void Put(const K& key, V value) {
        std::unique_lock guard(mutex_);
        map_[key] = std::move(value);
    }
    bool Erase(const K& key) {
        std::unique_lock guard(mutex_);
        return map_.erase(key) > 0;
    }

    mutable std::shared_mutex mutex_; // guards the map's structure only
    std::map<K, V> map_;
    LockMap<K> locks_;
};

} // namespace Orvane
