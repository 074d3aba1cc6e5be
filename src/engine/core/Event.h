#pragma once
// Multicast events. A subscriber is held once: subscribing again with the same owner and key
// replaces the earlier subscription. A subscription owned by an object ends when it is destroyed,
// so no handler ever runs on a freed object. Handlers may add or remove subscriptions, themselves
// included, while the event is being raised.

#include "engine/core/Object.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // An unowned subscription; returns its id for Remove.
    uint64_t Add(Handler handler) {
        uint64_t id = ++nextId_;
        subs_.push_back({id, {}, false, 0, std::move(handler)});
        return id;
    }
    // A subscription owned by `owner` under `key`; replaces an earlier one with the same pair.
    void Add(const Object& owner, Handler handler, int key = 0) {
        for (auto& s : subs_)
            if (s.owned && s.owner == owner.life() && s.key == key) s.removed = true;
        // Ended subscriptions go when the list would grow, so that they never pile up.
        if (subs_.size() == subs_.capacity()) Prune();
        // A piece's events have a few listeners each: one allocation instead of three.
        if (subs_.capacity() == 0) subs_.reserve(4);
        subs_.push_back({++nextId_, owner.life(), true, key, std::move(handler)});
    }
    void Remove(uint64_t id) {
        for (auto& s : subs_)
            if (s.id == id) s.removed = true;
        Prune();
    }
    void Remove(const Object& owner, int key = 0) {
        for (auto& s : subs_)
            if (s.owned && s.owner == owner.life() && s.key == key) s.removed = true;
        Prune();
    }
    void RemoveAll(const Object& owner) {
        for (auto& s : subs_)
            if (s.owned && s.owner == owner.life()) s.removed = true;
        Prune();
    }
    void Clear() {
        for (auto& s : subs_)
            s.removed = true;
        Prune();
    }

    void Invoke(Args... args) {
        ++raising_;
        const size_t n = subs_.size();
        for (size_t i = 0; i < n; ++i) {
            if (subs_[i].removed) continue;
            if (subs_[i].owned && !subs_[i].owner.alive()) {
                subs_[i].removed = true;
                continue;
            }
            Handler h = subs_[i].handler; // the handler may remove itself while running
            h(args...);
        }
        --raising_;
        Prune();
    }
    void operator()(Args... args) { Invoke(args...); }

    size_t count() const {
        return static_cast<size_t>(std::count_if(subs_.begin(), subs_.end(), [](const Sub& s) {
            return !s.removed && (!s.owned || s.owner.alive());
        }));
    }

private:
    struct Sub {
        uint64_t id;
        detail::Life owner;
        bool owned;
        int key;
        Handler handler;
        bool removed = false;
    };
    void Prune() {
        if (raising_ > 0) return;
        subs_.erase(
            std::remove_if(subs_.begin(), subs_.end(),
                           [](const Sub& s) { return s.removed || (s.owned && !s.owner.alive()); }),
            subs_.end());
    }
    PoolVector<Sub> subs_;
    uint64_t nextId_ = 0;
    int raising_ = 0;
};

} // namespace engine
