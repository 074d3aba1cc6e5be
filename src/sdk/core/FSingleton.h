#pragma once
// A lazily created single instance of a plain class. Reset() forgets it (the SDK does so when it
// shuts down, so the next use starts afresh as a new process would).

#include <memory>
#include <mutex>

namespace Orvane {

template <class T>
class FSingleton {
public:
    static T& Instance() {
        std::lock_guard guard(Mutex());
        auto& slot = Slot();
        if (!slot) slot = std::make_unique<T>();
        return *slot;
    }
    static bool Exists() {
        std::lock_guard guard(Mutex());
        return Slot() != nullptr;
    }
    static void Reset() {
        std::unique_ptr<T> old;
        {
            std::lock_guard guard(Mutex());
            old = std::move(Slot());
        }
    }

private:
    // Never destroyed at exit: worker threads may still be finishing a send then.
    static std::recursive_mutex& Mutex() {
        static auto* mutex = new std::recursive_mutex();
        return *mutex;
    }
    static std::unique_ptr<T>& Slot() {
        static auto* slot = new std::unique_ptr<T>();
        return *slot;
    }
};

} // namespace Orvane
