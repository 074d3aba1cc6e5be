/*
 * Wraps a log record in an envelope, writes it as JSON and posts it, alone or in a batch. The
 * record's JSON text travels as a string inside the envelope, and BatchBody() quotes each envelope
 * once more, so a record's own quotes are escaped twice in a batch. FromJson() and
 * BatchProcessResponse::Parse() go the other way, for envelopes kept as JSON and for the
 * endpoint's reply. Both senders wait for the reply and keep nothing for a second try; a failure
 * there ends as a warning in the log.
 */
#include "sdk/log/DataWrapper.h"

#include "engine/core/Log.h"
#include "sdk/core/FDeviceInfoRepo.h"
#include "sdk/core/HttpRequest.h"
#include "sdk/core/OrvaneHosts.h"
#include "sdk/log/AnalyticConfigs.h"
#include "sdk/log/BaseOrvaneLog.h"

#include <limits>

namespace Orvane {

DataWrapper DataWrapper::Of(const BaseOrvaneLog& record) {
    const DeviceInfo& device = FDeviceInfoRepo::Info();
    // The values follow the member order of DataWrapper. The record's creation time becomes
    // clientSendTime, so time spent waiting in a queue does not change it.
    return {record.ToJsonText(), record.CreatedTime(), record.Event(), device.PackageName,
            device.Platform};
}

std::string DataWrapper::URL() {
    return OrvaneHosts::EventLogUrl(SinglePath);
}

Json DataWrapper::ToJson() const {
    Json j = Json::object();
    j.get_ref<Json::object_t&>().reserve(6);
    Put(j, "data", data);
    Put(j, "clientSendTime", clientSendTime);
    Put(j, "event", event);
    Put(j, "packageName", packageName);
    Put(j, "platform", platform);
    Put(j, "URL", URL());
    return j;
}

// LogSendService knows an envelope by this text and compares it with the dump of a parsed copy. It
// must therefore look as JsonUtil would dump it, without spaces and with the same escapes, or a
// reply would no longer match envelopes that were saved meanwhile.
std::string DataWrapper::ToJsonText() const {
    std::string out;
    out.reserve(data.size() + data.size() / 8 + 256);
    out += "{\"data\":";
    JsonUtil::AppendQuotedJson(out, data);
    out += ",\"clientSendTime\":";
    out += std::to_string(clientSendTime);
    out += ",\"event\":";
    out += JsonUtil::Dump(event);
    out += ",\"packageName\":";
    out += JsonUtil::Dump(packageName);
    out += ",\"platform\":";
    out += JsonUtil::Dump(platform);
    out += ",\"URL\":";
    out += JsonUtil::Dump(URL());
    out += '}';
    return out;
}

std::optional<DataWrapper> DataWrapper::FromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    const auto sendTime = j.find("clientSendTime");
    const auto time = sendTime == j.end() ? std::nullopt : JsonUtil::ToInt64(*sendTime);
    if (!time) return std::nullopt;
    try {
        // at() throws on a missing member and get() on one that is not a string, and both end as
        // none below. The URL member is not read, since URL() works it out anew.
        return DataWrapper{j.at("data").get<std::string>(), *time, j.at("event").get<std::string>(),
                           j.at("packageName").get<std::string>(),
                           j.at("platform").get<std::string>()};
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

std::string BatchBody(const std::vector<std::string>& envelopeTexts) {
    size_t size = 2;
    // Three bytes cover a text's two quotes and comma, and the eighth is an allowance for escapes.
    // Texts of 80 and 160 bytes reserve 2 + 93 + 183 = 278; too low a guess costs just a
    // reallocation.
    for (const auto& text : envelopeTexts)
        size += text.size() + text.size() / 8 + 3;
    std::string out;
    out.reserve(size);
    out.push_back('[');
    for (size_t i = 0; i < envelopeTexts.size(); ++i) {
        if (i) out.push_back(',');
        JsonUtil::AppendQuotedJson(out, envelopeTexts[i]);
    }
    out.push_back(']');
    return out;
}

std::optional<BatchProcessResponse> BatchProcessResponse::Parse(std::string_view text) {
    const auto doc = JsonUtil::Parse(text);
    if (!doc || !doc->is_object()) return std::nullopt;
    BatchProcessResponse r;
    // Counts beyond an int are not counts; they read as none.
    const auto count = [&](const char* key) {
        const auto it = doc->find(key);
        const auto n = it == doc->end() ? std::nullopt : JsonUtil::ToInt64(*it);
        // The range is checked before the cast: 3000000000 and -1 both give 0, as does a missing
        // member.
        return n && *n >= 0 && *n <= std::numeric_limits<int>::max() ? static_cast<int>(*n) : 0;
    };
    r.successCount = count("successCount");
    r.failCount = count("failCount");
    if (auto it = doc->find("errors"); it != doc->end() && it->is_array())
        for (const auto& e : *it) {
            if (!e.is_object()) continue;
            MessageProcessErrorInfo info;
            if (auto x = e.find("exception"); x != e.end() && x->is_string())
                info.exception = x->get<std::string>();
            // The endpoint may return the data as a string or as any other JSON value; the latter
            // is kept as its dumped text.
            if (auto d = e.find("data"); d != e.end())
                info.data = d->is_string() ? d->get<std::string>() : JsonUtil::Dump(*d);
            r.errors.push_back(std::move(info));
        }
    return r;
}

void SendSingle(const DataWrapper& envelope) {
    if (AnalyticConfigs::Instance().fCoreAnalyticShouldNotSendLogToServer) return;
    try {
        const std::string url = DataWrapper::URL();
        if (url.empty()) throw HttpFailure("no event-log host is set");
        HttpRequest request("POST", url, envelope.ToJsonText(), OrvaneHosts::EventLogTimeoutMs());
        const std::string reply = request.InvokeAndGet();
        if (reply.empty()) throw HttpFailure("empty reply");
        // Control characters go first, so a line break at the end of the reply does not make the
        // exact comparison below fail.
        const std::string clean = JsonUtil::RemoveControlChars(reply);
        if (clean != "Request processed successfully.")
            engine::Debug::LogError(envelope.event +
                                    " has been sent failed with the response of: " + clean);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning("[LogSendService] {} was not sent: {}", envelope.event, e.what());
    }
}

void SendBatchOnce(const std::vector<std::string>& envelopeTexts) {
    try {
        const std::string url = OrvaneHosts::EventLogUrl(DataWrapper::BatchPath);
        if (url.empty()) throw HttpFailure("no event-log host is set");
        HttpRequest request("POST", url, BatchBody(envelopeTexts),
                            OrvaneHosts::EventLogTimeoutMs());
        const std::string reply = request.InvokeAndGet();
        const auto response = BatchProcessResponse::Parse(JsonUtil::RemoveControlChars(reply));
        if (!response) throw HttpFailure("unreadable reply");
        for (const auto& e : response->errors)
            engine::Debug::LogError(e.data +
                                    " has been sent failed with the response of: " + e.exception);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning("[LogSendService] Batch was not sent: {}", e.what());
    }
}

} // namespace Orvane
