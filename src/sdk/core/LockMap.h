#pragma once
// Per-key locks owned by one thread and re-entrant for it, plus a whole-map lock. Waiting yields
// the thread between attempts instead of blocking on a kernel object.

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace Orvane {

template <class K>
class LockMap;

// The held lock of one key; releasing it (or destroying it) lowers the owner's depth.
template <class K>
class LockKey {
public:
    LockKey() = default;
    LockKey(LockKey&& o) noexcept
        : lockMap(std::exchange(o.lockMap, nullptr)), key(std::move(o.key)) {}
    LockKey& operator=(LockKey&& o) noexcept {
        if (this != &o) {
            Release();
            lockMap = std::exchange(o.lockMap, nullptr);
            key = std::move(o.key);
        }
        return *this;
    }
    ~LockKey() { Release(); }
    void Release() {
        if (lockMap) std::exchange(lockMap, nullptr)->Unlock(*key);
    }
    explicit operator bool() const { return lockMap != nullptr; }

private:
    friend class LockMap<K>;
    LockKey(LockMap<K>* map, K k) : lockMap(map), key(std::move(k)) {}
    LockMap<K>* lockMap = nullptr;
    std::optional<K> key;
};

// The token of a whole-map lock: while it lives no new key can be taken.
template <class K>
class LockAllKey {
public:
    LockAllKey(LockAllKey&& o) noexcept : lockMap(std::exchange(o.lockMap, nullptr)) {}
    LockAllKey& operator=(LockAllKey&&) = delete;
    ~LockAllKey() { Release(); }
    void Release() {
        if (lockMap) std::exchange(lockMap, nullptr)->UnlockAll();
    }

private:
    friend class LockMap<K>;
    explicit LockAllKey(LockMap<K>* map) : lockMap(map) {}
    LockMap<K>* lockMap = nullptr;
};

template <class K>
class LockMap {
public:
    LockMap() = default;
    LockMap(const LockMap&) = delete;
    LockMap& operator=(const LockMap&) = delete;

    // Fails while the whole map is locked (unless the caller already owns the key, so that an
    // owner never waits on itself) or while another thread owns the key.
    LockKey<K> TryLock(const K& key) {
        const auto self = std::this_thread::get_id();
        std::lock_guard guard(mutex_);
        auto it = keys_.find(key);
        if (it == keys_.end()) {
            if (lockAll_.load(std::memory_order_acquire)) return {};
            keys_.emplace(key, Owner{self, 1});
            return LockKey<K>(this, key);
        }
        if (it->second.threadId != self) return {};
        ++it->second.codeDepth;
        return LockKey<K>(this, key);
    }

    LockKey<K> Lock(const K& key) {
        for (;;) {
            if (auto held = TryLock(key)) return held;
            std::this_thread::yield();
        }
    }

    // Stops new keys being taken, then waits until every held key is released.
    LockAllKey<K> LockAll() {
        bool expected = false;
        while (!lockAll_.compare_exchange_weak(expected, true, std::memory_order_acq_rel)) {
            expected = false;
            std::this_thread::yield();
        }
        for (;;) {
            {
                std::lock_guard guard(mutex_);
                if (keys_.empty()) break;
            }
            std::this_thread::yield();
        }
        return LockAllKey<K>(this);
    }

    bool IsHeld(const K& key) const {
        std::lock_guard guard(mutex_);
        return keys_.count(key) > 0;
    }

private:
    friend class LockKey<K>;
    friend class LockAllKey<K>;
    struct Owner {
        std::thread::id threadId;
        int codeDepth;
    };
    void Unlock(const K& key) {
        std::lock_guard guard(mutex_);
        auto it = keys_.find(key);
        if (it != keys_.end() && --it->second.codeDepth == 0) keys_.erase(it);
    }
    void UnlockAll() { lockAll_.store(false, std::memory_order_release); }

    mutable std::mutex mutex_; // guards the table itself, held only for a lookup
    std::map<K, Owner> keys_;
    std::atomic<bool> lockAll_{false};
};

} // namespace Orvane
