/*
 * Runs background work in two ways that share one mutex and one idle condition. Submit queues work
 * for a few lasting workers, while StartThread gives it a detached thread that is only counted.
 * WaitIdle watches the queue, the running items and the detached threads together. Shutdown joins
 * the workers but never the detached threads, which may outlive it.
 */
#include "sdk/core/FThreadPool.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Orvane {

namespace {

// An exception that left a thread's function would end the process, so it is logged here instead.
void RunGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        engine::Debug::LogError("[Orvane] Background work failed: {}", e.what());
    } catch (...) {
        engine::Debug::LogError("[Orvane] Background work failed");
    }
}

class Pool {
public:
    void Submit(std::function<void()> work) {
        std::lock_guard guard(mutex_);
        // The new workers block on mutex_ until this call releases it, and by then the item is
        // queued.
        if (workers_.empty()) Start();
        queue_.push_back(std::move(work));
        wake_.notify_one();
    }

    void StartThread(std::function<void()> work) {
        {
            std::lock_guard guard(mutex_);
            // Counted in the caller, before the thread exists, so a WaitIdle straight after
            // StartThread already sees it.
            ++ownThreads_;
        }
        std::thread([this, work = std::move(work)] {
            RunGuarded(work);
            std::lock_guard guard(mutex_);
            --ownThreads_;
            idle_.notify_all();
        }).detach();
    }

    // False means the timeout passed with work still outstanding.
    bool WaitIdle(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, timeout,
                              [&] { return queue_.empty() && running_ == 0 && ownThreads_ == 0; });
    }

    // The timeout limits only the wait for idleness. A worker busy with an item afterwards is
    // joined when that item ends, and items still queued are dropped.
    void Shutdown(std::chrono::milliseconds timeout) {
        WaitIdle(timeout);
        std::vector<std::thread> workers;
        {
            std::lock_guard guard(mutex_);
            stopping_ = true;
            // Taking the workers out leaves workers_ empty, which is what makes a later Submit
            // start new ones. They are joined without the lock because each needs it to leave
            // Work().
            workers.swap(workers_);
            wake_.notify_all();
        }
        for (auto& w : workers)
            w.join();
        std::lock_guard guard(mutex_);
        stopping_ = false;
        queue_.clear();
    }

private:
    void Start() {
        // The setting is held between 1 and 8: 0 gives 1 worker, 20 gives 8, and no setting gives
        // 2.
        const int count =
            std::clamp(engine::Settings::Current()->GetInt("sdk.workerThreads", 2), 1, 8);
        for (int i = 0; i < count; ++i)
            workers_.emplace_back([this] { Work(); });
    }

    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            auto work = std::move(queue_.front());
            queue_.pop_front();
            // Raised under the same lock as the removal, so WaitIdle cannot find the queue empty
            // and nothing running in between.
            ++running_;
            // Work runs unlocked so that other workers can proceed and the work itself can call
            // Submit without deadlock.
            lock.unlock();
            RunGuarded(work);
            lock.lock();
            --running_;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> workers_;
    int running_ = 0;
    int ownThreads_ = 0;
    bool stopping_ = false;
};

// Never destroyed: a thread of its own may still be finishing while the process exits.
Pool& ThePool() {
    static auto* pool = new Pool();
    return *pool;
}

} // namespace

void FThreadPool::Submit(std::function<void()> work) {
    ThePool().Submit(std::move(work));
}

void FThreadPool::StartThread(std::function<void()> work) {
    ThePool().StartThread(std::move(work));
}

bool FThreadPool::WaitIdle(std::chrono::milliseconds timeout) {
    return ThePool().WaitIdle(timeout);
}

void FThreadPool::Shutdown(std::chrono::milliseconds timeout) {
    ThePool().Shutdown(timeout);
}

} // namespace Orvane
