// The stand-in service against bodies and clients that try to bring it down.

#include "Dump.h"
#include "StubFixture.h"

#include <sqlite3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>

namespace {

using namespace stubtest;

// Starts the service inside the test program, sends it awkward requests over real connections and
// checks the reply, the stored records or the dumped database. A body that is bad as a whole must
// get status 400, while a bad envelope within a good batch only adds to the failure count of a 200
// reply. A record sent again under the same uuid must raise the repeats of its row and add no new
// one. Tests that need control over the header bytes or their timing write to a plain socket
// through Connect, and the others use Post or an HTTP client.
std::string Nested(size_t depth, char open = '[', char close = ']') {
    return std::string(depth, open) + std::string(depth, close);
}

// A body and the endpoint it goes to.
struct HostileBody {
    std::string name;
    std::string path;
    std::string body;
};

// Prints the size in place of the body. The object made in DeepBodies is 5 + 200,000 + 1 = 200,006
// bytes, which would bury the rest of a failure message.
std::ostream& operator<<(std::ostream& out, const HostileBody& b) {
    return out << b.name << " to " << b.path << " (" << b.body.size() << " bytes)";
}

class DeepBodyTest : public ::testing::TestWithParam<HostileBody> {};

TEST_P(DeepBodyTest, IsRefusedAndTheServiceStaysUp) {
    auto service = Started();
    const Reply reply = Post(*service, GetParam().path, GetParam().body);
    EXPECT_EQ(reply.status, 400) << reply.body;
    // The ordinary batch afterwards shows that the service still works, which the 400 alone would
    // not prove.
    EXPECT_EQ(Post(*service, kBatch, Batch({Envelope("e")})).status, 200);
}

std::vector<HostileBody> DeepBodies() {
    // The deep part sits under a key, so the outermost value is an object and the body cannot be
    // refused merely for being an array.
    const std::string deepObject = R"({"a":)" + Nested(100'000) + "}";
    return {
        {"NestedBatch", kBatch, Nested(100'000)},
        {"NestedSingle", kSingle, deepObject},
        {"NestedConfig", kConfig, deepObject},
        {"NestedObjects", kConfig, Nested(100'000, '{', '}')},
    };
}

INSTANTIATE_TEST_SUITE_P(Bodies, DeepBodyTest, ::testing::ValuesIn(DeepBodies()),
                         [](const auto& test) { return test.param.name; });

TEST(StubHostileTest, ADeepEnvelopeInABatchIsOneError) {
    auto service = Started();
    nlohmann::json deep = Envelope("e");
    // An envelope carries its data as a string, so the deep text is hidden from the parse of the
    // batch and of the envelope. It is met only when the data itself is parsed.
    deep["data"] = R"({"a":)" + Nested(100'000) + "}";
    // A batch holds envelopes as strings, so each is dumped once to become text and once more to
    // be quoted. The three are an envelope with deep data, a text that is deep itself and a good
    // envelope, which gives two failures and one success.
    const std::string body = "[" + nlohmann::json(deep.dump()).dump() + "," +
                             nlohmann::json(Nested(100'000)).dump() + "," +
                             nlohmann::json(Envelope("e", {{"uuid", "fine"}}).dump()).dump() + "]";
    const Reply reply = Post(*service, kBatch, body);
    ASSERT_EQ(reply.status, 200) << reply.body;
    const auto answer = nlohmann::json::parse(reply.body);
    EXPECT_EQ(answer["successCount"], 1);
    EXPECT_EQ(answer["failCount"], 2);
    EXPECT_EQ(service->Records().size(), 1u);
}

TEST(StubHostileTest, AnEnvelopeStartingWithAWideCharacterIsOneErrorInAReadableReply) {
    auto service = Started();
    // Not JSON from its first character, a three-byte one: the parser's complaint quotes only
    // its first byte.
    const std::string cut = "\xef\xae\xbbx";
    const std::string body =
        "[" + nlohmann::json(cut).dump() + "," + nlohmann::json(Envelope("e").dump()).dump() + "]";
    const Reply reply = Post(*service, kBatch, body);
    ASSERT_EQ(reply.status, 200) << reply.body;
    // Parsing throws on text that is not valid UTF-8, so a reply that quoted only part of the wide
    // character would fail here.
    const auto answer = nlohmann::json::parse(reply.body);
    EXPECT_EQ(answer["successCount"], 1);
    EXPECT_EQ(answer["failCount"], 1);
    EXPECT_EQ(answer["errors"][0]["data"], cut);
}

TEST(StubHostileTest, AnEnvelopeSentAgainIsStoredOnce) {
    auto service = Started();
    // The batch sends a, b, a. After the first post a has 1 repeat and b has 0; the second adds
    // two to a and one to b, giving 3 and 1.
    const std::string body = Batch({Envelope("e", {{"uuid", "a"}}), Envelope("e", {{"uuid", "b"}}),
                                    Envelope("e", {{"uuid", "a"}})});
    ASSERT_EQ(Post(*service, kBatch, body).status, 200);
    const Reply again = Post(*service, kBatch, body);
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(nlohmann::json::parse(again.body)["successCount"], 3) << "a repeat is accepted";
    const auto rows = service->Records();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].repeats, 3) << "a: once more in the first batch, twice in the second";
    EXPECT_EQ(rows[1].repeats, 1);
    // The single endpoint must know records stored by the batch one, so b goes from 1 repeat to 2
    // and the number of rows stays at two.
    ASSERT_EQ(Post(*service, kSingle, Envelope("e", {{"uuid", "b"}}).dump()).body,
              "Request processed successfully.");
    EXPECT_EQ(service->Records().size(), 2u);
    EXPECT_EQ(service->Records()[1].repeats, 2);
}

TEST(StubHostileTest, ADatabaseOfTheFirstLayoutIsMigratedAndStillDumps) {
    TempDir dir;
    const std::string database = (dir.path / "old.db").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    // This table has no column for repeats, and its second record is not JSON, so no uuid can be
    // read from it. Migration must cope with both.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE records (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "received_at TEXT NOT NULL, event TEXT NOT NULL, package TEXT NOT NULL, "
                           "record TEXT NOT NULL);"
                           "INSERT INTO records (received_at, event, package, record) VALUES "
                           "('2024-05-01T12:00:00.000Z', 'e', 'p', '{\"uuid\":\"old\"}'),"
                           "('2024-05-01T12:00:00.000Z', 'e', 'p', 'not json');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closes the test's own handle before the dump and the service open the same file.
    sqlite3_close(db);

    std::ostringstream before, err;
    // The dump must read the old layout without the service having touched it, and report 0 for
    // the count that is not stored.
    ASSERT_EQ(stub::DumpRecords({database, "", true}, before, err), 0) << err.str();
    EXPECT_EQ(nlohmann::json::parse(before.str()).at(0)["repeats"], 0) << "read as it is";
    {
        // The inner block destroys the service before the second dump, so the file is read after
        // the service is done with it.
        auto service = Started({.database = database});
        ASSERT_EQ(Post(*service, kBatch,
                       Batch({Envelope("e", {{"uuid", "old"}}), Envelope("e", {{"uuid", "new"}})}))
                      .status,
                  200);
    }
    std::ostringstream after;
    ASSERT_EQ(stub::DumpRecords({database, "", true}, after, err), 0) << err.str();
    const auto rows = nlohmann::json::parse(after.str());
    // Two old rows and one new one: the record with the uuid old is counted as a repeat of the
    // first row instead of becoming a fourth.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["repeats"], 1) << "the old row is known by its uuid";
    // A record that does not parse comes out as a plain string, while one that does comes out as
    // an object, as the next line shows.
    EXPECT_EQ(rows[1]["record"], "not json");
    EXPECT_EQ(rows[2]["record"], nlohmann::json({{"uuid", "new"}}));
}

// Connects to the service on loopback; -1 when it cannot.
int Connect(int port) {
    // The caller owns the returned descriptor and must close it. When connecting fails it is
    // closed here, so -1 leaves nothing to clean up.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

// What arrives on `fd` until the peer closes it or `limit` passes.
std::string ReadUntilClosed(int fd, std::chrono::milliseconds limit) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The time left is worked out afresh in each round, so a peer that sends little by little
        // cannot stretch the limit. With a limit of 10 seconds and data after 4, the next wait
        // lasts at most about 6.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // Zero means that the peer closed and a negative value is an error. Both end the reading
        // and keep what has arrived so far.
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

// A Content-Length header value and the status it must get at once.
struct LengthCase {
    std::string name;
    std::string value;
    int status;
};

std::ostream& operator<<(std::ostream& out, const LengthCase& c) {
    return out << c.name << " '" << c.value << "'";
}

class ContentLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ContentLengthTest, IsAnsweredAtOnce) {
    auto service = Started();
    const int fd = Connect(service->port());
    ASSERT_GE(fd, 0);
    // The header is written by hand because an HTTP client would work out the length from the
    // body. No body follows the blank line, so a service that waited for one would answer late.
    const std::string head = "POST /batch/event-log-v2 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                             "Content-Type: application/json\r\nContent-Length: " +
                             GetParam().value + "\r\n\r\n";
    // The flag makes a connection that is already closed show up as a failed send instead of a
    // signal that ends the test program.
    ASSERT_EQ(::send(fd, head.data(), head.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(head.size()));
    const auto start = std::chrono::steady_clock::now();
    // Reading stops only when the service closes the connection, so the measured time covers the
    // close as well as the answer.
    const std::string reply = ReadUntilClosed(fd, std::chrono::seconds(10));
    const auto took = std::chrono::steady_clock::now() - start;
    ::close(fd);
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 " + std::to_string(GetParam().status))) << reply;
    // The body is never waited for: no read time-out passes first.
    EXPECT_LT(took, std::chrono::milliseconds(900));
}

// The first three values are no usable length: one is negative, one is too large for 64 bits and
// one has letters after its digits. The last is a proper number, so it gets 413 for its size
// instead of 400.
INSTANTIATE_TEST_SUITE_P(Lengths, ContentLengthTest,
                         ::testing::Values(LengthCase{"Negative", "-1", 400},
                                           LengthCase{"Overflowing", "99999999999999999999999",
                                                      400},
                                           LengthCase{"NotANumber", "12abc", 400},
                                           LengthCase{"OverTheLimit", "17000000", 413}),
                         [](const auto& test) { return test.param.name; });

TEST(StubHostileTest, SlowClientsDoNotStopItAnsweringOthers) {
    auto service = Started();
    // More than the library's default pool of workers on this machine.
    constexpr int slowClients = 24;
    std::mutex mutex;
    std::condition_variable wake;
    int connected = 0;
    bool done = false;
    // Declared after the service, the mutex, the condition and the flags, so it is destroyed
    // before them. Each jthread joins on destruction, so no thread can touch those once they are
    // gone.
    std::vector<std::jthread> slow;
    for (int i = 0; i < slowClients; ++i)
        slow.emplace_back([&, port = service->port()] {
            const int fd = Connect(port);
            const std::string head = "POST /batch/event-log-v2 HTTP/1.1\r\nHost: 127.0.0.1\r\n";
            // One byte of the header every two seconds, for as long as the test runs.
            for (size_t sent = 0; fd >= 0 && sent < head.size(); ++sent) {
                if (::send(fd, &head[sent], 1, MSG_NOSIGNAL) != 1) break;
                std::unique_lock lock(mutex);
                // A client counts itself once, after its first byte is sent, so the count stands
                // for connections that have really begun a request.
                if (sent == 0) {
                    ++connected;
                    wake.notify_all();
                }
                // Waits two seconds before the next byte, but returns true as soon as done is set,
                // so the threads end promptly when the test is over.
                if (wake.wait_for(lock, std::chrono::seconds(2), [&] { return done; })) break;
            }
            if (fd >= 0) ::close(fd);
        });
    {
        // Every slow client is ahead of the request in the service's queue.
        std::unique_lock lock(mutex);
        // The condition is checked before sleeping, so clients that reported earlier are not
        // missed. If some cannot connect, the test fails after 20 seconds.
        ASSERT_TRUE(wake.wait_for(lock, std::chrono::seconds(20),
                                  [&] { return connected == slowClients; }));
    }
    httplib::Client client("127.0.0.1", service->port());
    // With these limits a service whose workers are all held gives a failed result instead of a
    // test that hangs.
    client.set_connection_timeout(std::chrono::seconds(5));
    client.set_read_timeout(std::chrono::seconds(5));
    const auto result = client.Post(kBatch, Batch({Envelope("e")}), "application/json");
    {
        std::lock_guard lock(mutex);
        // Set under the mutex, so no thread can check the flag and then fall asleep past the
        // wake-up. It comes before the checks on the result, because a failed one returns at once
        // and the joins would then wait for slow clients that were never told to stop.
        done = true;
    }
    wake.notify_all();
    ASSERT_TRUE(result) << "no answer while the slow clients hold their connections";
    EXPECT_EQ(result->status, 200);
}

} // namespace
