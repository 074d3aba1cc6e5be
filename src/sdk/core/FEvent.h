#pragma once
// A class-wide event of the SDK: subscribers by key (a key subscribed again replaces its earlier
// handler), raised on the main thread, each handler guarded so one failure does not stop the rest.
// Subscribing and unsubscribing are safe from any thread.

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Orvane {

template <class... Args>
class FEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Add(const std::string& key, Handler handler) {
        std::lock_guard guard(mutex_);
        for (auto& [k, h] : subs_)
            if (k == key) {
                h = std::move(handler);
                return;
            }
        subs_.emplace_back(key, std::move(handler));
    }
    void Remove(const std::string& key) {
        std::lock_guard guard(mutex_);
        std::erase_if(subs_, [&](const auto& s) { return s.first == key; });
    }
    void Clear() {
        std::lock_guard guard(mutex_);
        subs_.clear();
    }
    bool Has(const std::string& key) const {
        std::lock_guard guard(mutex_);
        for (const auto& s : subs_)
            if (s.first == key) return true;
        return false;
    }
    // `onError(key, what)` hears of a handler that threw.
    void Invoke(Args... args,
                const std::function<void(const std::string&, const std::string&)>& onError) {
        std::vector<std::pair<std::string, Handler>> copy;
        {
            std::lock_guard guard(mutex_);
            copy = subs_;
        }
        for (auto& [key, handler] : copy) {
            try {
                handler(args...);
            } catch (const std::exception& e) {
                if (onError) onError(key, e.what());
            } catch (...) {
                if (onError) onError(key, "unknown exception");
            }
        }
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, Handler>> subs_;
};

} // namespace Orvane
