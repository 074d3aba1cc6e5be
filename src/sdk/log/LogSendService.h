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
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Orvane {

class RepeatAction;

// The saved queue ("Request_Queue", a JSON array of envelopes) read for a reload: the newest
// `room` envelopes that read, as their JSON texts, oldest first; how many older ones did not fit;
// how many of the newest could not be read. Only those newest are parsed, so a huge saved list
// costs one scan. Callable without a running SDK (the fuzz targets call it).
struct SavedQueue {
    std::vector<std::string> envelopes;
    size_t over = 0;
    size_t unreadable = 0;
};
SavedQueue ReadSavedQueue(std::string_view text, size_t room);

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
    // True while a batch is out waiting for its reply.
    bool FlushInFlight() const { return inFlight_.load(); }

private:
    // An envelope is known by its JSON text: it holds the record's own uuid and creation time,
    // and it is the same text after a save and reload, so a reply for a batch sent before a stop
    // still finds the envelopes it acknowledged.
    struct Entry {
        std::string text;
        bool operator==(const Entry& o) const { return text == o.text; }
    };
    // Drops the sent envelopes from the queue kept in the store, for a reply that arrives while
    // the queue is saved away.
    void ForgetSaved(std::unordered_map<std::string, size_t> sent);

    FLimitQueue<Entry> waitingQueue_{QueueLimit};
    std::atomic<bool> inFlight_{false};
    std::mutex flushMutex_;
    std::shared_ptr<RepeatAction> flush_;
};

} // namespace Orvane
