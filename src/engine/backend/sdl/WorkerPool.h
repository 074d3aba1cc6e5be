#pragma once
// A few threads that share out the numbered parts of a job; the calling thread works too, and Run
// returns once every part is done. The software renderer draws a frame's bands with it. Between
// jobs the threads spin a short while before they sleep, since a thread woken from sleep comes
// too late for a job that lasts a millisecond.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
public:
    // `threads` in all, the caller's included; 0 picks from the machine (at most 16).
    explicit WorkerPool(int threads = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }
    // Calls job(0) .. job(parts - 1), each once, in any order and on any of the threads.
    void Run(int parts, const std::function<void(int part)>& job);

private:
    void Work();
    // Takes parts of the job numbered `job` until none is left.
    void Drain(uint32_t job);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // The job's number in the high half, the next part to take in the low half: a thread late
    // from an earlier job cannot take a part of this one.
    std::atomic<uint64_t> ticket_{0};
    std::atomic<const std::function<void(int)>*> job_{nullptr};
    std::atomic<uint32_t> parts_{0};
    std::atomic<int> finished_{0};
    std::atomic<bool> stopping_{false};
};

} // namespace engine
