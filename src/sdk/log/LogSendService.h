#pragma once
// The event log's queue: envelopes wait here (the newest 101 at most) and go out in one batch
// every 15 seconds; at a stop they are kept in the key-value store, and reloaded at the next
// continue or start.

#include "sdk/core/FQueue.h"
#include "sdk/log/DataWrapper.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Orvane {

class RepeatAction;

class LogSendService {
public:
    static constexpr size_t QueueLimit = 100;
    static constexpr const char* RequestQueueKey = "Request_Queue";

    // Made with the first record: loads the saved queue, schedules the flush, hooks stop and
    // continue.
    LogSendService();
    static LogSendService& Instance();
    static bool Exists();
    static void Reset();

    void Enqueue(const DataWrapper& envelope);
    // Sends what is queued now as one batch; on success removes exactly those envelopes (the
    // ones added meanwhile stay), on failure nothing. Returns whether the batch was accepted.
    bool FlushQueue();
    void SaveRequest();
    void LoadRequests();

    size_t Count() const { return waitingQueue_.Count(); }
    // The queued envelopes' JSON texts, oldest first.
    std::vector<std::string> Queued() const;
    void CancelSchedule();

private:
    struct Entry {
        uint64_t seq;
        std::string text;
        bool operator==(const Entry& o) const { return seq == o.seq; }
    };
    FLimitQueue<Entry> waitingQueue_{QueueLimit};
    std::atomic<uint64_t> nextSeq_{1};
    std::mutex flushMutex_;
    std::shared_ptr<RepeatAction> flush_;
};

} // namespace Orvane
