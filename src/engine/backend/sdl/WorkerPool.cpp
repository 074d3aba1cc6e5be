#include "engine/backend/sdl/WorkerPool.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

// How long an idle thread keeps looking for the next job before it sleeps.
constexpr auto kSpin = std::chrono::microseconds(1500);

} // namespace

WorkerPool::WorkerPool(int threads) {
    if (threads <= 0)
        threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16);
    for (int i = 1; i < threads; ++i)
        workers_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        ticket_.fetch_add(uint64_t{1} << 32);
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

void WorkerPool::Drain(uint32_t job) {
    uint64_t t = ticket_.load();
    for (;;) {
        const auto part = static_cast<uint32_t>(t);
        if (static_cast<uint32_t>(t >> 32) != job || part >= parts_.load()) return;
        // Once this succeeds the job cannot finish, so job_ and parts_ hold still.
        if (!ticket_.compare_exchange_weak(t, t + 1)) continue;
        (*job_.load())(static_cast<int>(part));
        finished_.fetch_add(1);
        t = ticket_.load();
    }
}

void WorkerPool::Work() {
    uint32_t seen = 0;
    auto current = [&] { return static_cast<uint32_t>(ticket_.load() >> 32); };
    for (;;) {
        const auto until = std::chrono::steady_clock::now() + kSpin;
        while (current() == seen && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        if (current() == seen) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return current() != seen; });
        }
        seen = current();
        if (stopping_) return;
        Drain(seen);
    }
}

void WorkerPool::Run(int parts, const std::function<void(int)>& job) {
    if (parts <= 0) return;
    if (workers_.empty() || parts == 1) {
        for (int i = 0; i < parts; ++i)
            job(i);
        return;
    }
    const uint64_t last = ticket_.load() >> 32;
    // Closes the last job's numbering first, so that no late thread takes a part of this one
    // while it is being set up.
    ticket_.store(last << 32 | 0xFFFFFFFFu);
    job_ = &job;
    parts_ = static_cast<uint32_t>(parts);
    finished_ = 0;
    const auto number = static_cast<uint32_t>(last + 1);
    {
        std::lock_guard lock(mutex_);
        ticket_.store(uint64_t{number} << 32);
    }
    wake_.notify_all();
    Drain(number);
    while (finished_.load() < parts)
        std::this_thread::yield();
}

} // namespace engine
