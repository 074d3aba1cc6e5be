#include "PublisherStub.h"

#include "ConfigGateway.h"
#include "EnvelopeReader.h"
#include "RecordStore.h"
#include "engine/core/Json.h"

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>

namespace stub {

namespace {

constexpr const char* kBatchPath = "/batch/event-log-v2";
constexpr const char* kSinglePath = "/event-log-v2";
constexpr const char* kConfigPath = "/kapigateway/abtestingservice/sdk-request/get-config";
constexpr const char* kSingleAccepted = "Request processed successfully.";
// Far above a full batch of about a hundred records; stops a runaway body from filling memory.
constexpr size_t kMaxBody = 16u << 20;
// Connections served at once; more wait for a worker. Each is bounded by the read time-out.
constexpr size_t kWorkers = 32;
constexpr int kReadTimeoutSeconds = 1;

bool IsLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

// The HTTP server with room for many connections at once: the library listens with a backlog of
// 5, and a client whose connection is dropped from a full backlog retries only after a second.
class Listener : public httplib::Server {
public:
    // Has an effect only after a bind, when svr_sock_ is open and already listening; the second
    // listen call on it replaces the backlog.
    void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

} // namespace

struct PublisherStub::State {
    // Members are initialised in declaration order, so options must stay declared first: the
    // others read from it, not from the argument it was moved out of.
    explicit State(StubOptions o)
        : options(std::move(o)), gateway(options.configFile), delayMs(options.delayMs),
          fixedStatus(options.fixedStatus), garbage(options.garbageReply), random(options.seed) {}

    StubOptions options;
    ConfigGateway gateway;
    // Null until the first Start opens the database, then kept over a Stop, so even an in-memory
    // database outlives a restart.
    std::unique_ptr<RecordStore> store;
    std::atomic<int> delayMs;
    std::atomic<int> fixedStatus;
    std::atomic<bool> garbage;

    std::mutex randomMutex;
    std::mt19937_64 random;

    mutable std::mutex countMutex;
    // The transparent comparator lets requests() look up a string_view without building a string.
    std::map<std::string, int, std::less<>> counts;

    std::mutex logMutex;

    std::mutex stopMutex;
    std::condition_variable stopSignal;
    // Guarded by stopMutex. Stop sets it to cut short the waits in Delay, and the next Start
    // clears it.
    bool stopping = false;

    std::unique_ptr<Listener> server;
    std::thread thread;
    std::atomic<bool> listenEnded{false};
    std::atomic<int> boundPort{0};

    void Log(const httplib::Request& req, int status, std::string_view note) {
        if (!options.log) return;
        // Workers log concurrently, and the lock hands the callback one line at a time. The mutex
        // is not recursive, so the callback must not cause another Log call on its own thread.
        std::lock_guard lock(logMutex);
        options.log(fmt::format("{} {} {} {}", req.method, req.path, status, note));
    }

    // The next draw in [0, 1) of the seeded sequence, the same on every standard library.
    double Draw() {
        std::lock_guard lock(randomMutex);
        // Keeps the top 53 of 64 bits, as many as a double holds exactly, and scales by 2^-53. A
        // raw value of 2^63 becomes 2^52 and then 0.5; the largest result stays below 1.
        return static_cast<double>(random() >> 11) * 0x1.0p-53;
    }

    // Waits out the reply delay unless the service stops first.
    void Delay() {
        const int ms = delayMs.load();
        if (ms <= 0) return;
        std::unique_lock lock(stopMutex);
        // The wait releases stopMutex, so many replies can be delayed at the same time. The
        // predicate ignores spurious wake-ups and returns at once when a stop is already under
        // way.
        stopSignal.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping; });
    }

    // Answers the request here when a fault is being simulated; true when it did.
    bool Fault(const httplib::Request& req, httplib::Response& res) {
        // Faults are tried in a fixed order: a set status hides the random failures, and those
        // come before the garbage reply. Zero means no fixed status.
        if (const int status = fixedStatus.load()) {
            res.status = status;
            res.set_content(fmt::format("publisher-stub: every request answered {}", status),
                            "text/plain");
            Log(req, status, "fixed status");
            return true;
        }
        // A number is drawn only when a failure rate is set, so other requests do not use up the
        // seeded sequence. With a rate of 0.25 a draw of 0.1 fails and 0.25 does not; a rate of 1
        // fails each time.
        if (options.failureRate > 0 && Draw() < options.failureRate) {
            res.status = 500;
            res.set_content("publisher-stub: simulated failure", "text/plain");
            Log(req, 500, "simulated failure");
            return true;
        }
        if (garbage.load()) {
            res.status = 200;
            res.set_content("<html><body>publisher-stub: garbage reply</body></html>", "text/html");
            Log(req, 200, "garbage reply");
            return true;
        }
        return false;
    }

    using Handle = void (State::*)(const httplib::Request&, const std::string&, httplib::Response&);

    // Reads the whole body whatever its content type (so that a fault reply never leaves the
    // client writing into a closed connection), waits out the delay, then answers.
    httplib::Server::HandlerWithContentReader Endpoint(Handle handle) {
        return [this, handle](const httplib::Request& req, httplib::Response& res,
                              const httplib::ContentReader& read) {
            // The library delivers a form through a separate pair of callbacks. Both accept and
            // drop the data, so the form is read to its end before the refusal.
            if (req.is_multipart_form_data()) {
                read([](const httplib::MultipartFormData&) { return true; },
                     [](const char*, size_t) { return true; });
                return BadRequest(req, res, "a form is not accepted: post JSON");
            }
            std::string body;
            // The size is tested before appending, so the buffer never holds more than kMaxBody; a
            // body of exactly that size still passes. Returning false ends the read, which makes
            // `whole` false.
            const bool whole = read([&](const char* data, size_t length) {
                if (body.size() + length > kMaxBody) return false;
                body.append(data, length);
                return true;
            });
            if (!whole) {
                res.status = 413;
                res.set_content(fmt::format("publisher-stub: body over {} bytes", kMaxBody),
                                "text/plain");
                Log(req, 413, "body too large");
                return;
            }
            // The delay comes before the fault check, so simulated faults are as slow as real
            // replies, and a fault switched on during the wait still applies.
            Delay();
            if (!Fault(req, res)) (this->*handle)(req, body, res);
        };
    }

    void BadRequest(const httplib::Request& req, httplib::Response& res, std::string_view why) {
        res.status = 400;
        res.set_content(std::string(why), "text/plain");
        Log(req, 400, why);
    }

    void Batch(const httplib::Request& req, const std::string& body, httplib::Response& res) {
        BatchIntake intake;
        try {
            intake = ReadBatch(body);
        } catch (const BadBody& e) {
            return BadRequest(req, res, e.what());
        }
        const size_t repeats = store->Insert(intake.rows);
        // A repeat was taken (it is stored already), so it counts as a success.
        nlohmann::ordered_json reply = {{"successCount", intake.rows.size()},
                                        {"failCount", intake.errors.size()},
                                        {"errors", nlohmann::ordered_json::array()}};
        for (const EnvelopeError& error : intake.errors)
            reply["errors"].push_back({{"exception", error.exception}, {"data", error.data}});
        // A parser's complaint can quote part of a character of the body.
        res.set_content(engine::DumpJson(reply), "application/json");
        Log(req, 200,
            fmt::format("stored {}, repeats {}, errors {}", intake.rows.size() - repeats, repeats,
                        intake.errors.size()));
    }

    void Single(const httplib::Request& req, const std::string& body, httplib::Response& res) {
        nlohmann::json envelope;
        try {
            envelope = ReadSingleBody(body);
        } catch (const BadBody& e) {
            return BadRequest(req, res, e.what());
        }
        std::string problem;
        if (auto row = ReadEnvelope(envelope, &problem)) {
            const size_t repeats = store->Insert({std::move(*row)});
            res.set_content(kSingleAccepted, "text/plain");
            Log(req, 200, repeats ? "repeat 1" : "stored 1");
        } else {
            // Anything but the accepted text tells the game the record was not taken.
            res.set_content("Envelope rejected: " + problem, "text/plain");
            Log(req, 200, "rejected: " + problem);
        }
    }

    void Config(const httplib::Request& req, const std::string& body, httplib::Response& res) {
        nlohmann::ordered_json request;
        try {
            request = ReadConfigRequest(body);
        } catch (const BadBody& e) {
            return BadRequest(req, res, e.what());
        }
        try {
            const nlohmann::ordered_json answer = gateway.Answer(request);
            res.set_content(answer.dump(), "application/json");
            Log(req, 200, "running test \"" + answer.value("runningAbTesting", "") + "\"");
        } catch (const std::exception& e) {
            res.status = 500;
            res.set_content(e.what(), "text/plain");
            Log(req, 500, e.what());
        }
    }

    // A Content-Length that is not a plain number of at most kMaxBody bytes is answered at once,
    // before any body is waited for. True when it answered.
    bool RefuseLength(const httplib::Request& req, httplib::Response& res) {
        if (!req.has_header("Content-Length")) return false;
        const std::string text = req.get_header_value("Content-Length");
        const bool digits = !text.empty() && text.size() <= 19 &&
                            text.find_first_not_of("0123456789") == std::string::npos;
        if (!digits) {
            BadRequest(req, res, "Content-Length is not a number of bytes");
            return true;
        }
        if (std::stoull(text) <= kMaxBody) return false;
        res.status = 413;
        res.set_content(fmt::format("publisher-stub: body over {} bytes", kMaxBody), "text/plain");
        Log(req, 413, "body too large");
        return true;
    }

    void Install(httplib::Server& s) {
        s.set_payload_max_length(kMaxBody);
        // A client that stalls a second between bytes is cut off, so that slow clients cannot
        // hold the workers; every client of ours sends its request at once.
        s.set_read_timeout(std::chrono::seconds(kReadTimeoutSeconds));
        s.set_write_timeout(std::chrono::seconds(5));
        s.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
        // The library's default adds SO_REUSEPORT, which would let a second service share a busy
        // port and split the game's requests between them.
        s.set_socket_options([](socket_t sock) {
            int on = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        });
        // One request per connection: no idle keep-alive connection can hold a worker, so a stop
        // is prompt and a restarted service is reached afresh.
        s.set_keep_alive_max_count(1);
        s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(countMutex);
                ++counts[req.path];
            }
            return RefuseLength(req, res) ? httplib::Server::HandlerResponse::Handled
                                          : httplib::Server::HandlerResponse::Unhandled;
        });
        s.Post(kBatchPath, Endpoint(&State::Batch));
        s.Post(kSinglePath, Endpoint(&State::Single));
        s.Post(kConfigPath, Endpoint(&State::Config));
        s.set_exception_handler(
            [this](const httplib::Request& q, httplib::Response& r, std::exception_ptr ep) {
                std::string what = "unknown error";
                try {
                    std::rethrow_exception(ep);
                } catch (const std::exception& e) {
                    what = e.what();
                } catch (...) {
                }
                r.status = 500;
                r.set_content("publisher-stub: " + what, "text/plain");
                Log(q, 500, what);
            });
        s.set_error_handler([this](const httplib::Request& q, httplib::Response& r) {
            if (!r.body.empty()) return;
            r.set_content(fmt::format("publisher-stub: no endpoint {} {}", q.method, q.path),
                          "text/plain");
            Log(q, r.status, "no endpoint");
        });
    }
};

PublisherStub::PublisherStub(StubOptions options)
    : state_(std::make_unique<State>(std::move(options))) {}

PublisherStub::~PublisherStub() {
    Stop();
}

bool PublisherStub::Start(std::string* error) {
    State& s = *state_;
    const auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    // The thread stays joinable until Stop joins it, so this also refuses a server that has ended
    // by itself but was not stopped.
    if (s.thread.joinable()) return fail("already listening");
    if (!IsLoopback(s.options.host))
        return fail(fmt::format("refusing to listen on {}: loopback only (127.0.0.1, ::1 or "
                                "localhost)",
                                s.options.host));
    if (!s.store) {
        try {
            s.store = std::make_unique<RecordStore>(s.options.database);
        } catch (const std::exception& e) {
            return fail(e.what());
        }
    }
    auto server = std::make_unique<Listener>();
    s.Install(*server);
    // A restart keeps the port the game was pointed at.
    const int wanted = s.boundPort ? s.boundPort.load() : s.options.port;
    // Port 0 lets the system choose. The choice is recorded only after a successful bind, so a
    // failed attempt leaves the earlier port in place.
    if (wanted == 0) {
        const int chosen = server->bind_to_any_port(s.options.host);
        if (chosen <= 0) return fail(fmt::format("cannot listen on {}", s.options.host));
        s.boundPort = chosen;
    } else {
        if (!server->bind_to_port(s.options.host, wanted))
            return fail(fmt::format("cannot listen on {} port {}", s.options.host, wanted));
        s.boundPort = wanted;
    }
    server->WidenBacklog();
    {
        std::lock_guard lock(s.stopMutex);
        // Left over from an earlier Stop, a true value would make Delay return at once. It is
        // cleared before the thread starts, so no request sees the old value.
        s.stopping = false;
    }
    s.server = std::move(server);
    s.listenEnded = false;
    // listenEnded is set after listen_after_bind returns, for whatever reason; the wait below
    // relies on it to avoid spinning forever when the server never gets to run.
    s.thread = std::thread([&s, server = s.server.get()] {
        server->listen_after_bind();
        s.listenEnded = true;
    });
    // A stop before the accept loop runs would be missed by the server.
    while (!s.server->is_running() && !s.listenEnded)
        std::this_thread::yield();
    if (s.listenEnded) {
        // Joins the ended thread and drops the server, so that a later Start is not refused as
        // already listening.
        Stop();
        return fail("the server ended at once");
    }
    return true;
}

// Does nothing when not started or already stopped, so the destructor can call it regardless. The
// flag is set and signalled first: otherwise stopping would have to wait out the delays of pending
// replies.
void PublisherStub::Stop() {
    State& s = *state_;
    if (!s.thread.joinable()) return;
    {
        std::lock_guard lock(s.stopMutex);
        s.stopping = true;
    }
    s.stopSignal.notify_all();
    s.server->stop();
    // The listening thread uses the server through a raw pointer, so it must have finished before
    // the server is destroyed.
    s.thread.join();
    s.server.reset();
}

// Gives 0 before the first successful bind and the last bound port after a Stop.
int PublisherStub::port() const {
    return state_->boundPort;
}

std::string PublisherStub::baseUrl() const {
    const std::string& host = state_->options.host;
    // An IPv6 address needs brackets in a URL, or its colons would run into the one before the
    // port.
    return host == "::1" ? fmt::format("http://[::1]:{}", port())
                         : fmt::format("http://{}:{}", host, port());
}

std::vector<StoredRecord> PublisherStub::Records(std::string_view event) const {
    // There is no store before the first Start, which reads as no records. After a Stop the
    // records can still be read.
    return state_->store ? state_->store->Records(event) : std::vector<StoredRecord>{};
}

int PublisherStub::requests(std::string_view path) const {
    std::lock_guard lock(state_->countMutex);
    const auto it = state_->counts.find(path);
    return it == state_->counts.end() ? 0 : it->second;
}

// Delay reads the value once per request, so a change does not alter a wait already under way.
// Zero or less turns the delay off.
void PublisherStub::SetDelayMs(int ms) {
    state_->delayMs = ms;
}
void PublisherStub::SetFixedStatus(int status) {
    state_->fixedStatus = status;
}
void PublisherStub::SetGarbageReply(bool on) {
    state_->garbage = on;
}

} // namespace stub
