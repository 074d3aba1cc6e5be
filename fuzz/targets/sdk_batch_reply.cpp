// The event-log batch endpoint's reply, cleaned of control characters as the SDK does before
// reading it, and the log line of every error it names.

#include "FuzzSupport.h"
#include "sdk/log/DataWrapper.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string clean = Orvane::JsonUtil::RemoveControlChars(fuzz::Text(data, size));
    const auto response = Orvane::BatchProcessResponse::Parse(clean);
    if (!response) return 0;
    for (const auto& error : response->errors)
        (void)(error.data + " has been sent failed with the response of: " + error.exception);
    return 0;
}
