#pragma once
// A stand-in for the publisher's event-log and configuration service, served on loopback so that
// the game and its tests talk to a real HTTP peer.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace stub {

struct StubOptions {
    std::string host = "127.0.0.1";    // loopback only: 127.0.0.1, ::1 or localhost
    int port = 0;                      // 0: any free port (read it back with port())
    std::string database = ":memory:"; // SQLite file, or in memory
    int delayMs = 0;                   // every reply waits this long
    double failureRate = 0;            // share of requests answered 500, seeded
    int fixedStatus = 0;               // non-zero: every request answered with this status
    bool garbageReply = false;         // answer 200 with a body that is not JSON
    std::string configFile = {};       // JSON of running A/B tests for the configuration gateway
    uint64_t seed = 1;
    std::function<void(const std::string&)> log = {}; // one line per request answered, when set
};

// One stored envelope: when it arrived (UTC, ISO 8601), its event, its package and the record JSON.
struct StoredRecord {
    int64_t id;
    std::string time;
    std::string event;
    std::string package;
    std::string record;
    // How many more times the same record arrived after it was stored.
    int64_t repeats = 0;
};

class PublisherStub {
public:
    explicit PublisherStub(StubOptions options);
    ~PublisherStub(); // stops
    PublisherStub(const PublisherStub&) = delete;
    PublisherStub& operator=(const PublisherStub&) = delete;

    // Listens in a background thread; returns once listening. After a Stop() it listens again on
    // the same port, keeping what was stored.
    bool Start(std::string* error = nullptr);
    void Stop();
    int port() const;
    std::string baseUrl() const; // "http://127.0.0.1:<port>"
    std::vector<StoredRecord> Records(std::string_view event = {}) const; // all, or one event
    int requests(std::string_view path) const; // requests received on a path
    // Changed at run time from any thread.
    void SetDelayMs(int);
    void SetFixedStatus(int);
    void SetGarbageReply(bool);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace stub
