// The SDK against peers that misbehave and addresses that try to pass for this machine.

#include "SdkFixture.h"

#include "engine/core/Log.h"
#include "sdk/core/OrvaneHosts.h"
#include "sdk/core/OrvaneSdk.h"
#include "sdk/log/DWHLog.h"
#include "sdk/log/LogSendService.h"
#include "support/LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <thread>

namespace {

using namespace Orvane;
using sdktest::SdkFixture;

// A loopback port whose connections complete and then hear nothing, ever: the kernel completes
// the handshakes of the backlog and nobody reads or answers.
class SilentHost : public LoopbackListener {
public:
    // The argument is the backlog. It leaves room for several connections at once, since none is
    // ever accepted.
    SilentHost() : LoopbackListener(64) {}
};

// A loopback port that answers every request 200 with a body it never stops sending (up to a
// bound, then it holds the connection open).
class FloodingHost : public LoopbackListener {
public:
    FloodingHost() : LoopbackListener(8) {
        // Without a port there is nothing to accept on, so no thread is started; the test checks
        // the port itself.
        if (port() != 0) thread_ = std::jthread([this] { Serve(); });
    }
    // On Linux, shutting down the listening socket makes the blocked accept fail, which ends
    // Serve. Without it the join would wait forever.
    ~FloodingHost() {
        ::shutdown(fd(), SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
    }

private:
    void Serve() {
        for (;;) {
            const int client = ::accept(fd(), nullptr, nullptr);
            if (client < 0) return;
            const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000000000\r\n\r\n";
            // MSG_NOSIGNAL turns a write to a closed connection into an error. Otherwise the
            // client hanging up would raise SIGPIPE and end the test process.
            bool open = ::send(client, head.data(), head.size(), MSG_NOSIGNAL) > 0;
            const std::string chunk(1 << 16, 'x');
            // At most 32 MB goes out in 64 KB chunks, twice the 16 MB the SDK accepts and far
            // below the announced length. The loop ends earlier when the client closes the
            // connection.
            for (size_t sent = 0; open && sent < (size_t{32} << 20); sent += chunk.size())
                open = ::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0;
            ::close(client);
        }
    }
    std::jthread thread_;
};

class NetworkEdgeTest : public SdkFixture {};

TEST_F(NetworkEdgeTest, AReplyWithoutEndIsCutOffAsAFailure) {
    FloodingHost flood;
    ASSERT_NE(flood.port(), 0);
    SetSetting("sdk.eventLogHost", flood.url());
    // The long timeout makes sure that the size limit, and not the clock, ends this exchange.
    SetSetting("sdk.eventLogTimeoutMs", 20000);
    DWHLog::Log().PropertyLog("p", "1", 0);
    engine::ScopedLogCapture log;
    EXPECT_FALSE(LogSendService::Instance().FlushQueue());
    EXPECT_TRUE(log->Contains("failed: reply over 16 MB")) << "not kept whole, nor waited out";
    EXPECT_EQ(LogSendService::Instance().Count(), 1u) << "a failed post keeps everything";
}

TEST_F(NetworkEdgeTest, ShutdownAgainstAHostThatNeverAnswersKeepsToItsWait) {
    SilentHost silent;
    ASSERT_NE(silent.port(), 0);
    SetSetting("sdk.eventLogHost", silent.url());
    // 30 seconds is well above the 10 second bound checked below, so a shutdown that waited for
    // the request to time out would fail the test.
    SetSetting("sdk.eventLogTimeoutMs", 30000);
    DWHLog::Log().PropertyLog("p", "1", 0);
    // A flush out on a worker, then the stop's own sends.
    ASSERT_TRUE(headless->RunUntil([] { return LogSendService::Instance().FlushInFlight(); }));
    Stop();
    const auto start = std::chrono::steady_clock::now();
    // The wait passed here limits how long shutdown gives running sends before it makes them stop.
    OrvaneSdk::Shutdown(std::chrono::milliseconds(500));
    const auto took = std::chrono::steady_clock::now() - start;
    // Half a second of waiting and a moment for the sends to give up, nowhere near 30 s.
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_TRUE(WaitIdle(std::chrono::seconds(10))) << "no send is left running";
}

TEST_F(NetworkEdgeTest, ABatchStoredAfterTheTimeOutAndSentAgainIsStoredOnce) {
    UseStub();
    // The SDK gives up after 200 ms while the stub below takes 1500 ms, so the first post fails
    // for the sender although the service still stores it.
    SetSetting("sdk.eventLogTimeoutMs", 200);
    for (int i = 0; i < 5; ++i)
        DWHLog::Log().PropertyLog("p", std::to_string(i), 0);
    // The service keeps the batch, but only after the SDK gave up on it.
    service->SetDelayMs(1500);
    EXPECT_FALSE(LogSendService::Instance().FlushQueue());
    service->SetDelayMs(0);
    EXPECT_TRUE(LogSendService::Instance().FlushQueue()) << "at least once: it goes again";
    // Counts arrivals, not records: each stored record adds one for itself and one for each
    // repeat. Five records posted twice give 5 * (1 + 1) = 10.
    const auto settled = [&] {
        int64_t seen = 0;
        for (const auto& r : service->Records())
            seen += 1 + r.repeats;
        return seen;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The delayed first post may land after the second has been answered, so the test waits for
    // both before it looks for duplicates.
    while (settled() < 10 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(settled(), 10) << "both posts reached the service";
    EXPECT_EQ(service->Records().size(), 5u) << "each record stored once";
}

// A configured host and whether plain http to it is allowed without sdk.allowPlainHttp.
struct HostCase {
    std::string name;
    std::string host;
    bool allowed;
};

// GoogleTest prints a failing case with this, so the host in question can be read from the output.
std::ostream& operator<<(std::ostream& out, const HostCase& c) {
    return out << c.name << " '" << c.host << "'";
}

// The rule depends only on the arguments of Join, so these tests run without the SDK fixture.
class PlainHttpRuleTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(PlainHttpRuleTest, AllowsPlainHttpOnlyToThisMachine) {
    const HostCase& c = GetParam();
    const std::string url = OrvaneHosts::Join(c.host, "/event-log-v2", false);
    // Join reports a refused host by returning an empty string, so callers must check for that
    // before using the result.
    EXPECT_EQ(!url.empty(), c.allowed) << url;
    if (!url.empty()) {
        EXPECT_TRUE(url.ends_with("/event-log-v2"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, PlainHttpRuleTest,
    ::testing::Values(HostCase{"Ipv4Loopback", "http://127.0.0.1:8787", true},
                      HostCase{"LocalhostWithSlash", "http://localhost:8787/", true},
                      HostCase{"Ipv6Loopback", "http://[::1]:8787", true},
                      HostCase{"Ipv6LoopbackNoPort", "http://[::1]", true},
                      HostCase{"UpperCase", "HTTP://LocalHost:1", true},
                      HostCase{"Https", "https://events.example.com", true},
                      HostCase{"NoScheme", "events.example.com:443", true},
                      HostCase{"LoopbackAsUserinfo", "http://127.0.0.1:1@127.0.0.2:18795", false},
                      HostCase{"LocalhostAsUserinfo", "http://localhost:x@127.0.0.2:18795", false},
                      HostCase{"Ipv6AsUserinfo", "http://[::1]@127.0.0.2", false},
                      HostCase{"OtherHost", "http://127.0.0.2:18795", false},
                      HostCase{"LocalhostPrefix", "http://localhost.example.com", false},
                      HostCase{"LoopbackPrefix", "http://127.0.0.1.example.com:80", false},
                      HostCase{"UpperCaseOtherHost", "HTTP://127.0.0.2:1", false},
                      HostCase{"OtherIpv6", "http://[::2]:1", false},
                      HostCase{"BackslashTrick", "http://127.0.0.1\\@127.0.0.2", false},
                      HostCase{"PortOutOfRange", "http://127.0.0.1:99999", false},
                      HostCase{"PortNotANumber", "http://127.0.0.1:x", false},
                      HostCase{"FragmentTrick", "http://127.0.0.2#@127.0.0.1", false},
                      HostCase{"OtherScheme", "ftp://127.0.0.1", false}),
    [](const auto& test) { return test.param.name; });

TEST(PlainHttpRuleSwitchTest, TheSwitchAllowsAnyHostButNotAnotherScheme) {
    EXPECT_FALSE(OrvaneHosts::Join("http://events.example.com", "/p", true).empty());
    // The switch relaxes the check of the host only; a scheme other than http or https is still
    // refused.
    EXPECT_TRUE(OrvaneHosts::Join("ftp://events.example.com", "/p", true).empty());
}

} // namespace
