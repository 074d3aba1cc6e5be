#include "sdk/log/LogSendService.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "sdk/core/FAction.h"
#include "sdk/core/FDataPool.h"
#include "sdk/core/FGameObj.h"
#include "sdk/core/FSingleton.h"
#include "sdk/core/HttpRequest.h"
#include "sdk/core/OrvaneHosts.h"

#include <unordered_set>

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
    if (Exists()) Instance().CancelSchedule();
    FSingleton<LogSendService>::Reset();
}

void LogSendService::CancelSchedule() {
    if (flush_) flush_->Cancel();
    FGameObj::OnGameStop().Remove("LogSendService");
    FGameObj::OnGameContinue().Remove("LogSendService");
}

void LogSendService::Enqueue(const DataWrapper& envelope) {
    waitingQueue_.Enqueue({nextSeq_.fetch_add(1), envelope.ToJsonText()});
}

std::vector<std::string> LogSendService::Queued() const {
    std::vector<std::string> out;
    for (auto& e : waitingQueue_.ToList())
        out.push_back(e.text);
    return out;
}

bool LogSendService::FlushQueue() {
    std::lock_guard guard(flushMutex_);
    const std::vector<Entry> batch = waitingQueue_.ToList();
    if (batch.empty()) return true;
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
        for (const auto& e : response->errors)
            engine::Debug::LogError(e.data +
                                    " has been sent failed with the response of: " + e.exception);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning("[LogSendService] Flush of {} records failed: {}", batch.size(),
                                  e.what());
        return false;
    }
    // Exactly the envelopes sent: a stop may have taken them meanwhile, and the limit may have
    // dropped some, so counting from the head could remove newer ones.
    std::unordered_set<uint64_t> sent;
    for (const auto& e : batch)
        sent.insert(e.seq);
    waitingQueue_.RemoveIf([&](const Entry& e) { return sent.count(e.seq) > 0; });
    return true;
}

void LogSendService::SaveRequest() {
    std::vector<Entry> all = waitingQueue_.Clear();
    Json list = Json::array();
    for (const auto& e : all)
        if (auto parsed = JsonUtil::Parse(e.text)) list.push_back(std::move(*parsed));
    FDataPool::Instance().Save(RequestQueueKey, list);
}

void LogSendService::LoadRequests() {
    FDataPool& pool = FDataPool::Instance();
    std::vector<Entry> loaded;
    pool.Compute<Json>(
        RequestQueueKey, [&](bool has, std::optional<Json> old) -> std::optional<Json> {
            if (has && old->is_array())
                for (const auto& item : *old)
                    if (DataWrapper::FromJson(item))
                        loaded.push_back({nextSeq_.fetch_add(1), JsonUtil::Dump(item)});
            return std::nullopt;
        });
    // Saved envelopes come back whole, without the limit.
    waitingQueue_.EnqueueAll(std::move(loaded));
}

} // namespace Orvane
