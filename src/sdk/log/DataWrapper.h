#pragma once
// The envelope of one record on the wire, and the batch of envelopes.

#include "sdk/core/JsonUtil.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane {

class BaseOrvaneLog;

struct DataWrapper {
    static constexpr const char* SinglePath = "/event-log-v2";
    static constexpr const char* BatchPath = "/batch/event-log-v2";

    std::string data; // the record's JSON text
    int64_t clientSendTime = 0;
    std::string event;
    std::string packageName;
    std::string platform;

    static DataWrapper Of(const BaseOrvaneLog& record);
    // The full address of the single-record endpoint (empty without a host).
    static std::string URL();
    Json ToJson() const;
    // The same as ToJson() dumped, written directly (this runs for every record).
    std::string ToJsonText() const;
    // None when the object lacks one of the members.
    static std::optional<DataWrapper> FromJson(const Json& j);
};

// The batch body: a JSON array of strings, each the JSON text of one envelope.
std::string BatchBody(const std::vector<std::string>& envelopeTexts);

// The batch endpoint's reply.
struct BatchProcessResponse {
    struct MessageProcessErrorInfo {
        std::string exception;
        std::string data;
    };
    int successCount = 0;
    int failCount = 0;
    std::vector<MessageProcessErrorInfo> errors;

    // None when the text is not a JSON object.
    static std::optional<BatchProcessResponse> Parse(std::string_view text);
};

// Posts one envelope to the single-record endpoint (unless the remote switch forbids it) and logs
// a reply other than "Request processed successfully."; every failure is swallowed.
void SendSingle(const DataWrapper& envelope);
// Posts a batch to the batch endpoint; failures are swallowed.
void SendBatchOnce(const std::vector<std::string>& envelopeTexts);

} // namespace Orvane
