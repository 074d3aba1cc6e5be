/*
 * Keeps envelopes as JSON texts in a bounded queue and posts them in batches from a repeating
 * timer. A flush works on a copy of the queue and removes envelopes after a readable reply, so a
 * failed post leaves them for the next round. Stop and continue hooks move the queue to the
 * key-value store and back, possibly while a batch is out. For that reason a reply is matched by
 * envelope text, first against the queue and then, through ForgetSaved(), against the stored list.
 */
#include "sdk/log/LogSendService.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "sdk/core/FAction.h"
#include "sdk/core/FDataPool.h"
#include "sdk/core/FGameObj.h"
#include "sdk/core/FSingleton.h"
#include "sdk/core/HttpRequest.h"
#include "sdk/core/OrvaneHosts.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace Orvane {

LogSendService::LogSendService() {
    LoadRequests();
    const int64_t interval = engine::Settings::Current()->GetInt("sdk.flushIntervalMs", 15000);
    flush_ = std::make_shared<RepeatAction>([this] { FlushQueue(); }, interval);
    flush_->Schedule();
    FGameObj::OnGameStop().Add("LogSendService", [this] { SaveRequest(); });
    FGameObj::OnGameContinue().Add("LogSendService", [this] { LoadRequests(); });
}

LogSendService& LogSendService::Instance() {
    return FSingleton<LogSendService>::Instance();
}

bool LogSendService::Exists() {
    return FSingleton<LogSendService>::Exists();
}

void LogSendService::Reset() {
    // The timer and both hooks hold a plain pointer to the service, so they are cancelled before
    // it goes. The check keeps a reset from making a service just to cancel it.
    if (Exists()) Instance().CancelSchedule();
    FSingleton<LogSendService>::Reset();
}

void LogSendService::CancelSchedule() {
    if (flush_) flush_->Cancel();
    FGameObj::OnGameStop().Remove("LogSendService");
    FGameObj::OnGameContinue().Remove("LogSendService");
}

void LogSendService::Enqueue(const DataWrapper& envelope) {
    waitingQueue_.Enqueue({envelope.ToJsonText()});
}

std::vector<std::string> LogSendService::Queued() const {
    std::vector<std::string> out;
    for (auto& e : waitingQueue_.ToList())
        out.push_back(e.text);
    return out;
}

bool LogSendService::FlushQueue() {
    // Held through the whole exchange, so two flushes cannot post the same envelopes at once. It
    // is declared before inFlight and thus released after the flag is cleared; the other way
    // round, one flush could clear the flag of the next.
    std::lock_guard guard(flushMutex_);
    const std::vector<Entry> batch = waitingQueue_.ToList();
    if (batch.empty()) return true;
    struct InFlight {
        std::atomic<bool>& flag;
        explicit InFlight(std::atomic<bool>& f) : flag(f) { flag = true; }
        ~InFlight() { flag = false; }
        InFlight(const InFlight&) = delete;
        InFlight& operator=(const InFlight&) = delete;
    } inFlight(inFlight_);
    try {
        const std::string url = OrvaneHosts::EventLogUrl(DataWrapper::BatchPath);
        if (url.empty()) throw HttpFailure("no event-log host is set");
        std::vector<std::string> texts;
        texts.reserve(batch.size());
        for (const auto& e : batch)
            texts.push_back(e.text);
        HttpRequest request("POST", url, BatchBody(texts), OrvaneHosts::EventLogTimeoutMs());
        const std::string reply = request.InvokeAndGet();
        if (reply.empty()) throw HttpFailure("empty reply");
        const auto response = BatchProcessResponse::Parse(JsonUtil::RemoveControlChars(reply));
        if (!response) throw HttpFailure("unreadable reply");
        // Envelopes named here are logged but still count as delivered: they leave the queue with
        // the rest of the batch and are not posted again.
        for (const auto& e : response->errors)
            engine::Debug::LogError(e.data +
                                    " has been sent failed with the response of: " + e.exception);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning("[LogSendService] Flush of {} records failed: {}", batch.size(),
                                  e.what());
        return false;
    }
    // Exactly the envelopes sent: a stop may have saved them away (and a continue reloaded them)
    // meanwhile, and the limit may have dropped some, so counting from the head could remove
    // newer ones.
    std::unordered_map<std::string, size_t> sent;
    // Counts copies rather than just noting the text. If a text was sent twice and a third copy
    // arrived meanwhile, two are removed and one stays.
    for (const auto& e : batch)
        ++sent[e.text];
    std::unordered_map<std::string, size_t> left = sent;
    const size_t removed = waitingQueue_.RemoveIf([&](const Entry& e) {
        auto it = left.find(e.text);
        if (it == left.end() || it->second == 0) return false;
        --it->second;
        return true;
    });
    // Some envelopes were no longer in the queue. With 5 sent and 3 removed, the counts left add
    // up to 2, and those are looked for in the store; used-up counts are erased first.
    if (removed < batch.size()) {
        for (auto it = left.begin(); it != left.end();)
            it = it->second == 0 ? left.erase(it) : std::next(it);
        ForgetSaved(std::move(left));
    }
    return true;
}

void LogSendService::ForgetSaved(std::unordered_map<std::string, size_t> sent) {
    const auto drop = [&](Json list) -> std::optional<Json> {
        if (!list.is_array()) return list;
        Json kept = Json::array();
        for (auto& item : list) {
            // Dumping the stored object gives back the text it was queued with, which is the key
            // of the counts. Each match uses up one count, so further equal copies are kept.
            auto it = sent.find(JsonUtil::Dump(item));
            if (it != sent.end() && it->second > 0)
                --it->second;
            else
                kept.push_back(std::move(item));
        }
        if (kept.empty()) return std::nullopt;
        return kept;
    };
    FDataPool::Instance().ComputeIfPresent<Json>(RequestQueueKey, drop);
}

void LogSendService::SaveRequest() {
    std::vector<Entry> all = waitingQueue_.Clear();
    Json list = Json::array();
    // Stored as JSON objects rather than quoted strings, the form ReadSavedQueue() expects; a text
    // that does not parse is left out.
    for (const auto& e : all)
        if (auto parsed = JsonUtil::Parse(e.text)) list.push_back(std::move(*parsed));
    FDataPool::Instance().Save(RequestQueueKey, list);
}

SavedQueue ReadSavedQueue(std::string_view text, size_t room) {
    SavedQueue out;
    // Newest last: only the newest that fit are parsed at all.
    const std::vector<std::string_view> items = JsonUtil::ArrayElements(text);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (out.envelopes.size() == room) {
            // Counts the current item and all older ones. With 150 readable items and room for
            // 101, the walk stops with 49 over. Unreadable items take no room: if 2 of the newest
            // are bad, 103 are visited and 47 are over.
            out.over = static_cast<size_t>(items.rend() - it);
            break;
        }
        const auto item = JsonUtil::Parse(*it);
        // FromJson() serves purely as a check here; the envelope kept is the parsed item itself,
        // so its stored URL stays as it was.
        if (item && DataWrapper::FromJson(*item))
            out.envelopes.push_back(JsonUtil::Dump(*item));
        else
            ++out.unreadable;
    }
    std::reverse(out.envelopes.begin(), out.envelopes.end());
    return out;
}

void LogSendService::LoadRequests() {
    const size_t room = QueueLimit + 1;
    const auto text = FDataPool::Instance().TakeText(RequestQueueKey);
    SavedQueue saved = text ? ReadSavedQueue(*text, room) : SavedQueue{};
    std::vector<Entry> loaded;
    loaded.reserve(saved.envelopes.size());
    for (auto& envelope : saved.envelopes)
        loaded.push_back({std::move(envelope)});
    // Adds the items that ReadSavedQueue() had no room for to those the queue itself could not
    // hold, as records may already be waiting when a continue reloads the saved ones.
    const size_t over = saved.over + waitingQueue_.EnqueueAllBounded(std::move(loaded));
    if (over > 0)
        engine::Debug::LogWarning("[LogSendService] {} saved records over the queue's limit of {} "
                                  "were dropped, the oldest first",
                                  over, room);
    if (saved.unreadable > 0)
        engine::Debug::LogWarning("[LogSendService] {} saved records could not be read and were "
                                  "dropped",
                                  saved.unreadable);
}

} // namespace Orvane
