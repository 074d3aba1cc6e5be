#include "sdk/core/OrvaneHosts.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <atomic>
#include <cctype>
#include <optional>
#include <string_view>

namespace Orvane {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The parts of "scheme://[userinfo@]host[:port][/path]" that decide where a request goes.
struct Address {
    std::string scheme; // lower case
    std::string host;   // lower case, without the brackets of an IPv6 address
};

// None when the text is not such an address: another character than those of an address, a query
// or fragment (the path is added after it), an empty host or a port that is not a number of
// 1..65535. What curl would connect to is then exactly the host read here.
std::optional<Address> ParseAddress(std::string_view url) {
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || c == '\\' || c == '?' || c == '#' || c == '"' || c == '<' ||
            c == '>' || c == '^' || c == '`' || c == '{' || c == '|' || c == '}')
            return std::nullopt;
    }
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    Address address{Lower(url.substr(0, schemeEnd)), {}};
    std::string_view authority = url.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find('/'));
    // Whatever comes before the last '@' is a user name and password, not where it goes.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view port;
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        address.host = Lower(authority.substr(1, close - 1));
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') return std::nullopt;
            port = rest.substr(1);
            if (port.empty()) return std::nullopt;
        }
    } else {
        const size_t colon = authority.find(':');
        address.host = Lower(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            port = authority.substr(colon + 1);
            if (port.empty()) return std::nullopt;
        }
        if (address.host.find_first_of("[]") != std::string::npos) return std::nullopt;
    }
    if (address.host.empty() || port.size() > 5) return std::nullopt;
    // A name, an IPv4 address or (bracketed) an IPv6 one; nothing curl would decode further.
    for (const char c : address.host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_' &&
            c != ':')
            return std::nullopt;
    if (!port.empty()) {
        int number = 0;
        for (const char c : port) {
            if (c < '0' || c > '9') return std::nullopt;
            number = number * 10 + (c - '0');
        }
        if (number < 1 || number > 65535) return std::nullopt;
    }
    return address;
}

// This machine by the names the stand-in service listens on.
bool IsLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

void WarnOnce(std::atomic<bool>& warned, const std::string& text) {
    if (!warned.exchange(true)) engine::Debug::LogError(text);
}

} // namespace

std::string OrvaneHosts::Join(std::string host, const std::string& path, bool allowPlainHttp) {
    while (!host.empty() && (host.back() == '/' || host.back() == ' '))
        host.pop_back();
    if (host.empty()) return {};
    if (host.find("://") == std::string::npos) host = "https://" + host;
    const auto address = ParseAddress(host);
    if (!address || (address->scheme != "http" && address->scheme != "https")) {
        static std::atomic<bool> warned{false};
        WarnOnce(warned, fmt::format("[Orvane] Service address {} is not an http(s) address; "
                                     "nothing is sent to it",
                                     host));
        return {};
    }
    if (address->scheme == "http" && !allowPlainHttp && !IsLoopback(address->host)) {
        static std::atomic<bool> warned{false};
        WarnOnce(warned, fmt::format("[Orvane] Plain http to {} is refused; use https", host));
        return {};
    }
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
