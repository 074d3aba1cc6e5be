#pragma once
// Concurrent first-in-first-out queues: FQueue, and FLimitQueue which drops its oldest item once
// it holds more than its limit.

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace Orvane {

template <class T>
class FQueue {
public:
    virtual ~FQueue() = default;
    virtual void Enqueue(T item) {
        std::lock_guard guard(mutex_);
        items_.push_back(std::move(item));
    }
    void EnqueueAll(std::vector<T> items) {
        std::lock_guard guard(mutex_);
        for (auto& item : items)
            items_.push_back(std::move(item));
    }
    std::optional<T> TryDequeue() {
        std::lock_guard guard(mutex_);
        if (items_.empty()) return std::nullopt;
        T item = std::move(items_.front());
        items_.pop_front();
        return item;
    }
    // Removes everything and returns it, oldest first.
    std::vector<T> Clear() {
        std::lock_guard guard(mutex_);
        std::vector<T> out(std::make_move_iterator(items_.begin()),
                           std::make_move_iterator(items_.end()));
        items_.clear();
        return out;
    }
    // Removes the first item equal to `item`; false when there is none.
    bool Remove(const T& item) {
        std::lock_guard guard(mutex_);
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }
    // Removes every item the predicate accepts; returns how many went.
    template <class P>
    size_t RemoveIf(P predicate) {
        std::lock_guard guard(mutex_);
        const size_t before = items_.size();
        items_.erase(std::remove_if(items_.begin(), items_.end(), predicate), items_.end());
        return before - items_.size();
    }
    std::vector<T> ToList() const {
        std::lock_guard guard(mutex_);
        return {items_.begin(), items_.end()};
    }
    size_t Count() const {
        std::lock_guard guard(mutex_);
        return items_.size();
    }

protected:
    mutable std::mutex mutex_;
    std::deque<T> items_;
};

template <class T>
class FLimitQueue : public FQueue<T> {
public:
    explicit FLimitQueue(size_t maxSize) : maxSize_(maxSize) {}
    // The oldest item goes first when the queue already holds more than the limit, so it never
    // holds more than the limit plus one.
    void Enqueue(T item) override {
        std::lock_guard guard(this->mutex_);
        if (this->items_.size() > maxSize_) this->items_.pop_front();
        this->items_.push_back(std::move(item));
    }
    // Appends every item, then drops the oldest beyond the limit plus one; returns how many went.
    size_t EnqueueAllBounded(std::vector<T> items) {
        std::lock_guard guard(this->mutex_);
        for (auto& item : items)
            this->items_.push_back(std::move(item));
        size_t dropped = 0;
        for (; this->items_.size() > maxSize_ + 1; ++dropped)
            this->items_.pop_front();
        return dropped;
    }
    size_t maxSize() const { return maxSize_; }

private:
    size_t maxSize_;
};

} // namespace Orvane
