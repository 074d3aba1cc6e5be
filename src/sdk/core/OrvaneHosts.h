#pragma once
// The publisher's service addresses and time-outs, from the settings:
//   sdk.eventLogHost, sdk.configGatewayHost  "https://host[:port]" (no host: nothing is sent)
//   sdk.eventLogTimeoutMs (60000), sdk.configTimeoutMs (100000)
//   sdk.allowPlainHttp (false): plain http to a host other than this machine (127.0.0.1,
//   localhost, [::1]) is refused; the host is read from the address the way curl reads it
// A host that is refused or missing gives an empty address, and the request fails at once.

#include <cstdint>
#include <string>

namespace Orvane {

class OrvaneHosts {
public:
    static std::string EventLogUrl(const std::string& path);
    static std::string ConfigUrl(const std::string& path);
    static int64_t EventLogTimeoutMs();
    static int64_t ConfigTimeoutMs();
    // The address of `path` on `host`; empty when the host is empty or refused.
    static std::string Join(std::string host, const std::string& path, bool allowPlainHttp);
};

} // namespace Orvane
