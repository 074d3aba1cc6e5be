#pragma once
// Multicast callbacks keyed by their subscriber, so that subscribing again replaces the earlier
// subscription (held once) and a subscriber removes itself by its key. A subscription owned by a
// scene object or component ends when that owner is destroyed. Callbacks may add or remove
// subscriptions, their own included, while they are being called.

#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace Mirelo::VariableAsset {

template <class... Args>
class Listeners {
public:
    using Callback = std::function<void(Args...)>;

    // An empty callback is ignored.
    void Add(const void* key, Callback callback) { Put(key, {}, false, std::move(callback)); }
    // Keyed by the owner unless another key is given; ends with the owner.
    void Add(const engine::Object& owner, Callback callback, const void* key = nullptr) {
        Put(key ? key : &owner, owner.life(), true, std::move(callback));
    }
    // A key that holds no subscription is ignored.
    void Remove(const void* key) {
        std::erase_if(subs_, [key](const std::shared_ptr<Sub>& s) {
            if (s->key != key) return false;
            s->removed = true;
            return true;
        });
    }
    void Remove(const engine::Object& owner, const void* key = nullptr) {
        Remove(key ? key : static_cast<const void*>(&owner));
    }
    void Clear() {
        for (auto& s : subs_)
            s->removed = true;
        subs_.clear();
    }
    bool Contains(const void* key) const {
        for (const auto& s : subs_)
            if (s->key == key && Live(*s)) return true;
        return false;
    }
    size_t count() const {
        size_t n = 0;
        for (const auto& s : subs_)
            n += Live(*s) ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        // The subscribers as they were when the call began; ones removed meanwhile are skipped.
        const std::vector<std::shared_ptr<Sub>> now = subs_;
        for (const auto& s : now)
            if (!s->removed && Live(*s)) s->callback(args...);
        std::erase_if(subs_, [](const std::shared_ptr<Sub>& s) { return !Live(*s); });
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Sub {
        const void* key;
        engine::detail::Life owner;
        bool owned;
        Callback callback;
        bool removed = false;
    };
    static bool Live(const Sub& s) { return !s.removed && (!s.owned || s.owner.alive()); }
    void Put(const void* key, engine::detail::Life owner, bool owned, Callback callback) {
        if (!callback) return;
        Remove(key);
        subs_.push_back(std::make_shared<Sub>(Sub{key, owner, owned, std::move(callback)}));
    }

    std::vector<std::shared_ptr<Sub>> subs_;
};

} // namespace Mirelo::VariableAsset
