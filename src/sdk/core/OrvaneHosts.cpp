/*
 * Turns host settings into full request addresses. The settings are read again on each call, and
 * both address functions pass through Join(), which holds the rules on schemes and signals refusal
 * with an empty string.
 */
#include "sdk/core/OrvaneHosts.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <atomic>

namespace Orvane {

namespace {

// The name must be followed by the end, a port or a path: "localhost:8080" matches,
// "localhost.example.com" does not.
bool IsLoopback(const std::string& rest) {
    for (const char* h : {"127.0.0.1", "localhost", "[::1]"}) {
        const std::string host = h;
        if (rest.compare(0, host.size(), host) == 0 &&
            (rest.size() == host.size() || rest[host.size()] == ':' || rest[host.size()] == '/'))
            return true;
    }
    return false;
}

} // namespace

std::string OrvaneHosts::Join(std::string host, const std::string& path, bool allowPlainHttp) {
    while (!host.empty() && (host.back() == '/' || host.back() == ' '))
        host.pop_back();
    if (host.empty()) return {};
    if (host.find("://") == std::string::npos) host = "https://" + host;
    if (host.starts_with("http://") && !allowPlainHttp && !IsLoopback(host.substr(7))) {
        // Shared by all callers, so only the first refusal in the process is logged.
        static std::atomic<bool> warned{false};
        if (!warned.exchange(true))
            engine::Debug::LogError("[Orvane] Plain http to {} is refused; use https", host);
        return {};
    }
    if (!host.starts_with("http://") && !host.starts_with("https://")) return {};
    return host + path;
}

std::string OrvaneHosts::EventLogUrl(const std::string& path) {
    const auto s = engine::Settings::Current();
    return Join(s->GetString("sdk.eventLogHost"), path, s->GetBool("sdk.allowPlainHttp"));
}

std::string OrvaneHosts::ConfigUrl(const std::string& path) {
    const auto s = engine::Settings::Current();
    return Join(s->GetString("sdk.configGatewayHost"), path, s->GetBool("sdk.allowPlainHttp"));
}

int64_t OrvaneHosts::EventLogTimeoutMs() {
    return engine::Settings::Current()->GetInt("sdk.eventLogTimeoutMs", 60000);
}

int64_t OrvaneHosts::ConfigTimeoutMs() {
    return engine::Settings::Current()->GetInt("sdk.configTimeoutMs", 100000);
}

} // namespace Orvane
