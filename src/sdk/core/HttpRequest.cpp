/*
 * Sends one HTTP request and blocks the calling thread until it has an outcome. Invoke() clears
 * the previous outcome, then hands the request to the transport set by UseTransport(), or to
 * libcurl when none is set. A 2xx status fills the result; other outcomes leave it empty and put a
 * text in the failure. InvokeAndGet() turns an empty result into a thrown HttpFailure. AbortAll()
 * reaches running libcurl transfers through a shared counter that their progress callback
 * compares.
 */
#include "sdk/core/HttpRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <string_view>

namespace Orvane {

namespace {

// Concurrent first requests wait here until the one global set-up of libcurl is finished.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Far above any answer of the publisher's services; a peer that sends without end is cut off.
constexpr size_t kMaxReply = size_t{16} << 20;

// A failure's body goes into the log: a long one is cut to its start.
std::string Shortened(const std::string& body) {
    constexpr size_t kKept = 1024;
    if (body.size() <= kKept) return body;
    // A body of 3000 bytes becomes its first 1024 bytes followed by "... (3000 bytes)".
    return body.substr(0, kKept) + "... (" + std::to_string(body.size()) + " bytes)";
}

struct Body {
    std::string text;
    bool tooLong = false;
};

// Taking less than offered ends the transfer (CURLE_WRITE_ERROR).
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto& body = *static_cast<Body*>(user);
    // curl delivers the body in pieces, so the sum is tested before each append; `text` never
    // grows past the limit, and a reply of exactly kMaxReply bytes still passes.
    if (body.text.size() + size * count > kMaxReply) {
        body.tooLong = true;
        return 0;
    }
    body.text.append(data, size * count);
    return size * count;
}

// A counter needs no resetting, as a flag would. A transfer that began at 3 ends once AbortAll()
// makes it 4, while a request started afterwards records 4 and runs normally.
std::atomic<uint64_t>& AbortEpoch() {
    static std::atomic<uint64_t> epoch{0};
    return epoch;
}

// Called by curl about once a second even while nothing moves; non-zero ends the transfer.
int AbortCheck(void* startEpoch, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return AbortEpoch().load() != *static_cast<const uint64_t*>(startEpoch) ? 1 : 0;
}

std::mutex& TransportMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}
// An empty function here means that libcurl is used.
HttpRequest::Transport& TransportSlot() {
    static auto* transport = new HttpRequest::Transport();
    return *transport;
}

bool Blank(std::string_view text) {
    // Empty text counts as blank too. The unsigned char parameter matters: isspace() is undefined
    // for negative values, which bytes above 127 can be as plain char.
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

std::string HttpRequest::StatusName(long status) {
    switch (status) {
        case 400:
            return "BadRequest";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "NotFound";
        case 405:
            return "MethodNotAllowed";
        case 408:
            return "RequestTimeout";
        case 409:
            return "Conflict";
        case 413:
            return "RequestEntityTooLarge";
        case 429:
            return "TooManyRequests";
        case 500:
            return "InternalServerError";
        case 501:
            return "NotImplemented";
        case 502:
            return "BadGateway";
        case 503:
            return "ServiceUnavailable";
        case 504:
            return "GatewayTimeout";
        default:
            return std::to_string(status);
    }
}

void HttpRequest::AbortAll() {
    AbortEpoch().fetch_add(1);
}

void HttpRequest::UseTransport(Transport transport) {
    std::lock_guard guard(TransportMutex());
    TransportSlot() = std::move(transport);
}

void HttpRequest::Invoke() {
    result_.reset();
    failure_.clear();
    status_ = 0;
    Transport transport;
    {
        std::lock_guard guard(TransportMutex());
        // Copied under the lock and called outside it, so a slow transport holds up neither other
        // requests nor UseTransport().
        transport = TransportSlot();
    }
    if (transport) {
        try {
            Reply reply = transport(*this);
            status_ = reply.status;
            // Status 0 means the transport got no answer, and its own error text is used.
            // Otherwise the name and body are joined directly: 503 with "busy" gives
            // "ServiceUnavailablebusy".
            if (status_ >= 200 && status_ < 300)
                result_ = std::move(reply.body);
            else
                failure_ = status_ ? StatusName(status_) + reply.body : reply.error;
        } catch (const std::exception& e) {
            failure_ = e.what();
        }
        if (!result_) SetException(std::make_exception_ptr(HttpFailure(failure_)));
        SetDone(true);
        return;
    }
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        failure_ = "cannot make an HTTP handle";
        SetDone(true);
        return;
    }
    Body reply;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    curl_easy_setopt(curl, CURLOPT_URL, URL.c_str());
    // Keeps curl from using signals for its timeouts, which is not safe with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // To curl a timeout of 0 means no limit, so zero and negative values become 1 ms.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<int64_t>(TimeoutMs, 1)));
    // Replaces only the method word, so a "PUT" with a body stays a PUT although
    // CURLOPT_POSTFIELDS below selects a POST.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, RequestType.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Read before the transfer starts, so an AbortAll() between here and curl_easy_perform() is
    // still noticed.
    const uint64_t startEpoch = AbortEpoch().load();
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortCheck);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &startEpoch);
    // curl leaves progress callbacks off by default; without this AbortCheck() would not be
    // called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (!Blank(JsonBody)) {
        // curl keeps this pointer and does not copy the bytes, so JsonBody must stay unchanged
        // until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, JsonBody.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(JsonBody.size()));
        headers = curl_slist_append(headers, "Content-Type: application/json; charset=utf-8");
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    headers = curl_slist_append(headers, "Expect:");
    for (const auto& [name, value] : Headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(curl);
    // CURLE_OK only says that the exchange completed; a 404 arrives here as well, so the status
    // decides.
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status_);
        if (status_ >= 200 && status_ < 300)
            result_ = std::move(reply.text);
        else
            failure_ = StatusName(status_) + Shortened(reply.text);
    } else if (code == CURLE_WRITE_ERROR && reply.tooLong) {
        failure_ = "reply over " + std::to_string(kMaxReply >> 20) + " MB";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        failure_ = "aborted: the SDK is ending";
    } else {
        // The buffer starts zeroed, so a first character means curl wrote a detailed message;
        // otherwise the general text for the code serves.
        failure_ = errorText[0] ? errorText : curl_easy_strerror(code);
    }
    // The list has to outlive the transfer, since curl does not copy it.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (!result_) SetException(std::make_exception_ptr(HttpFailure(failure_)));
    SetDone(true);
}

std::string HttpRequest::InvokeAndGet() {
    Invoke();
    // Tests for a missing result, not an empty one: a 204 without a body returns an empty string.
    if (!result_) throw HttpFailure(failure_);
    return *result_;
}

} // namespace Orvane
