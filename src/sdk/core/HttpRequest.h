#pragma once
// One HTTP exchange as a schedulable action (libcurl underneath). A 2xx status keeps the reply
// body in Result(); anything else keeps a failure: the status name followed at once by the body,
// or what went wrong on the way. A reply over 16 MB is cut off as a failure.

#include "sdk/core/FAction.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Orvane {

class HttpRequest : public StartAction {
public:
    std::string RequestType = "POST";
    std::string URL;
    std::string JsonBody;
    std::map<std::string, std::string> Headers;
    int64_t TimeoutMs = 100'000;

    HttpRequest() = default;
    HttpRequest(std::string requestType, std::string url, std::string jsonBody = {},
                int64_t timeoutMs = 100'000)
        : RequestType(std::move(requestType)), URL(std::move(url)), JsonBody(std::move(jsonBody)),
          TimeoutMs(timeoutMs) {}

    void Invoke() override;
    // Runs the exchange here and returns the reply body; throws HttpFailure on failure.
    std::string InvokeAndGet();

    const std::optional<std::string>& Result() const { return result_; }
    const std::string& Failure() const { return failure_; }
    long status() const { return status_; }

    // "InternalServerError" for 500 and so on; the number for a status without a name.
    static std::string StatusName(long status);

    // Ends every exchange under way within about a second, as a failure ("aborted"); exchanges
    // started afterwards run as usual. For the end of the SDK, so that a peer that never answers
    // cannot hold it past its wait.
    static void AbortAll();

    // What a stand-in network gives back: a status and body, or what went wrong (status 0).
    struct Reply {
        long status = 0;
        std::string body;
        std::string error;
    };
    using Transport = std::function<Reply(const HttpRequest&)>;
    // Tests: every exchange goes to `transport` instead of the network (none: the network again).
    static void UseTransport(Transport transport);

private:
    std::optional<std::string> result_;
    std::string failure_;
    long status_ = 0;
};

struct HttpFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace Orvane
