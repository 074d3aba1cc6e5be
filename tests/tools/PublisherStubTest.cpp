// The stand-in service answers and stores the game's event-log posts as the game expects.

#include "StubFixture.h"

#include <chrono>
#include <regex>
#include <thread>

using namespace stubtest;
using nlohmann::json;

// One post is checked from three sides: the counts in the reply, the stored rows and the request
// counters.
TEST(PublisherStubTest, BatchStoresOneRowPerEnvelopeAndAnswersTheCounts) {
    auto service = Started();
    // The advert sits between two level envelopes, so the rows show that order is kept, and the
    // filter's 2 differs from the total of 3.
    const Reply reply = Post(*service, kBatch,
                             Batch({Envelope("f_sdk_level_data", {{"currentLevel$", 3}}),
                                    Envelope("f_sdk_ads_data", {{"adWhere$", "win"}}),
                                    Envelope("f_sdk_level_data", {{"currentLevel$", 4}})}));
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(json::parse(reply.body),
              json({{"successCount", 3}, {"failCount", 0}, {"errors", json::array()}}));

    const auto records = service->Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].event, "f_sdk_level_data");
    EXPECT_EQ(records[0].package, "tovalinapp");
    EXPECT_EQ(records[0].record, R"({"currentLevel$":3})");
    EXPECT_EQ(records[1].event, "f_sdk_ads_data");
    EXPECT_EQ(records[2].record, R"({"currentLevel$":4})");
    // Ids grow in the order of storing, so they can serve to sort records.
    EXPECT_LT(records[0].id, records[2].id);
    EXPECT_TRUE(
        std::regex_match(records[0].time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
        << records[0].time;
    EXPECT_EQ(service->Records("f_sdk_level_data").size(), 2u);
    // The counters run per path and count posts, not envelopes: three envelopes in one batch make
    // one request.
    EXPECT_EQ(service->requests(kBatch), 1);
    EXPECT_EQ(service->requests(kSingle), 0);
}

TEST(PublisherStubTest, EmptyBatchIsAnsweredWithZeroCounts) {
    auto service = Started();
    // An empty array is a valid batch and gets 200, unlike a body of the wrong shape, which gets
    // 400.
    const Reply reply = Post(*service, kBatch, "[]");
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(json::parse(reply.body)["successCount"], 0);
    EXPECT_EQ(json::parse(reply.body)["failCount"], 0);
}

TEST(PublisherStubTest, EnvelopesLackingAFieldComeBackAsErrorsAndAreNotStored) {
    struct Case {
        std::string text;    // the batch element's envelope text
        std::string problem; // part of the reported exception
    };
    // Both helpers start from a complete envelope and spoil one field, so the reported problem can
    // only come from that field.
    const auto without = [](const char* key) {
        json e = Envelope("f_sdk_level_data");
        e.erase(key);
        return e.dump();
    };
    const auto with = [](const char* key, json value) {
        json e = Envelope("f_sdk_level_data");
        e[key] = std::move(value);
        return e.dump();
    };
    // The data field has to be a text that itself parses to a JSON object, so an array, a cut-off
    // text and a directly nested object all fail. The send time must not be a string. The last
    // case cannot be parsed at all, so its message names no field.
    const std::vector<Case> cases = {
        {without("data"), "\"data\""},
        {without("event"), "\"event\""},
        {without("packageName"), "\"packageName\""},
        {without("platform"), "\"platform\""},
        {without("clientSendTime"), "\"clientSendTime\""},
        {with("event", ""), "\"event\""},
        {with("packageName", nullptr), "\"packageName\""},
        {with("data", "not a record"), "\"data\""},
        {with("data", "[1, 2]"), "\"data\""},
        {with("data", "{\"a\": 1"), "\"data\""},
        {with("data", json({{"a", 1}})), "\"data\""},
        {with("clientSendTime", "1714560000000"), "\"clientSendTime\""},
        {"{\"data\":", "not valid JSON"},
    };
    // The good envelope goes first, ahead of the bad ones, to show that failures later in the
    // batch do not undo it.
    json body = json::array({Envelope("kept").dump()});
    for (const Case& c : cases)
        body.push_back(c.text);
    body.push_back(5); // an element that is not an envelope's text

    auto service = Started();
    const Reply reply = Post(*service, kBatch, body.dump());
    ASSERT_EQ(reply.status, 200) << reply.body;
    const json answer = json::parse(reply.body);
    EXPECT_EQ(answer["successCount"], 1);
    // The 13 cases and the bare number make 14 failures out of 15 elements.
    EXPECT_EQ(answer["failCount"], cases.size() + 1);
    ASSERT_EQ(answer["errors"].size(), cases.size() + 1);
    // Errors keep the order of the batch and leave out what succeeded, so errors[0] belongs to the
    // second element of the body.
    for (size_t i = 0; i < cases.size(); ++i) {
        const json& error = answer["errors"][i];
        // The element comes back as it was sent, even when it could not be parsed, so the sender
        // can tell which one failed.
        EXPECT_EQ(error["data"], cases[i].text);
        EXPECT_NE(error["exception"].get<std::string>().find(cases[i].problem), std::string::npos)
            << cases[i].text << " -> " << error["exception"];
    }
    // An element that is not a string is reported as its JSON text, so the number 5 becomes "5".
    EXPECT_EQ(answer["errors"].back()["data"], "5");
    const auto records = service->Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].event, "kept");
}

TEST(PublisherStubTest, BodyIsReadWhateverItsContentType) {
    // Over the HTTP library's own limit for form bodies.
    const std::string batch = Batch(std::vector<json>(
        101, Envelope("f_sdk_level_data", {{"difficulty$", std::string(200, 'x')}})));
    // Guards the premise of the test: the filler alone is 101 * 200 = 20200 characters, and a
    // batch below the limit would prove nothing.
    ASSERT_GT(batch.size(), 8192u);
    auto service = Started();
    httplib::Client client("127.0.0.1", service->port());
    // The post goes through the HTTP client directly because the content type has to be chosen
    // here.
    const auto reply = client.Post(kBatch, batch, "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200) << reply->body;
    EXPECT_EQ(service->Records().size(), 101u);

    const auto form = client.Post(kBatch, httplib::MultipartFormDataItems{{"data", batch, "", ""}});
    ASSERT_TRUE(form);
    // A multipart form is the exception. It is refused as a whole, and the count below stays at
    // 101.
    EXPECT_EQ(form->status, 400);
    EXPECT_EQ(service->Records().size(), 101u);
}

TEST(PublisherStubTest, EnvelopeWithoutItsAddressIsStored) {
    json envelope = Envelope("f_sdk_session_data");
    // Unlike the five fields that the error cases remove one by one, this one may be missing.
    envelope.erase("URL");
    auto service = Started();
    EXPECT_EQ(json::parse(Post(*service, kBatch, Batch({envelope})).body)["successCount"], 1);
}

TEST(PublisherStubTest, SingleEndpointAcceptsOneEnvelope) {
    auto service = Started();
    const Reply accepted =
        Post(*service, kSingle, Envelope("f_sdk_action_data", {{"aTo$", "GameStop"}}).dump());
    EXPECT_EQ(accepted.status, 200);
    EXPECT_EQ(accepted.body, "Request processed successfully.");

    json lacking = Envelope("f_sdk_action_data");
    lacking.erase("packageName");
    const Reply rejected = Post(*service, kSingle, lacking.dump());
    // A rejected envelope also gets status 200, so only the text of the body tells a caller
    // whether it was stored.
    EXPECT_EQ(rejected.status, 200);
    EXPECT_NE(rejected.body, "Request processed successfully.");
    EXPECT_NE(rejected.body.find("packageName"), std::string::npos) << rejected.body;

    const auto records = service->Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].record, R"({"aTo$":"GameStop"})");
    // The rejected post counts as a request as well, which gives 2 requests for 1 record.
    EXPECT_EQ(service->requests(kSingle), 2);
}

TEST(PublisherStubTest, MalformedBodiesAnswer400WithAMessage) {
    // The bodies are either broken JSON or valid JSON of the wrong shape: an object where a batch
    // is due, an array where a single envelope or a config request is due.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {kBatch, "not json"},
        {kBatch, "[\"unterminated"},
        {kBatch, Envelope("e").dump()}, // one envelope where a batch belongs
        {kSingle, "{\"data\""},
        {kSingle, Batch({Envelope("e")})},
        {kConfig, "{"},
        {kConfig, "[]"},
    };
    auto service = Started();
    for (const auto& [path, body] : cases) {
        const Reply reply = Post(*service, path, body);
        EXPECT_EQ(reply.status, 400) << path << " " << body;
        EXPECT_FALSE(reply.body.empty()) << path << " " << body;
    }
    EXPECT_TRUE(service->Records().empty());
}

TEST(PublisherStubTest, SqlInRequestTextIsStoredVerbatim) {
    // The quote would end a string literal if the text were pasted into a statement, so the name
    // survives unchanged only when it is passed as a value.
    const std::string event = "f'); DROP TABLE records; --";
    const json record = {{"pName$", "x' OR '1'='1"}, {"pValue$", "\"; DELETE FROM records; --"}};
    auto service = Started();
    Post(*service, kBatch, Batch({Envelope(event, record)}));
    // This second post would fail to be stored if the first had dropped the table.
    Post(*service, kSingle, Envelope("after").dump());

    const auto records = service->Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].event, event);
    EXPECT_EQ(records[0].record, record.dump());
    EXPECT_EQ(service->Records(event).size(), 1u);
    // Used as a filter, this text would match all rows if it became part of the condition. As a
    // plain value it matches none.
    EXPECT_EQ(service->Records("' OR '1'='1").size(), 0u);
}

TEST(PublisherStubTest, FixedStatusAndGarbageRepliesStoreNothing) {
    auto service = Started();
    const std::string batch = Batch({Envelope("f_sdk_level_data")});
    // The fixed status applies to all three paths and comes before the body is acted on, since
    // even a valid batch is not stored.
    service->SetFixedStatus(503);
    for (const char* path : {kBatch, kSingle, kConfig})
        EXPECT_EQ(Post(*service, path, batch).status, 503) << path;

    // 0 turns the fixed status off again, so the garbage replies are tested on their own.
    service->SetFixedStatus(0);
    service->SetGarbageReply(true);
    for (const char* path : {kBatch, kSingle, kConfig}) {
        const Reply reply = Post(*service, path, batch);
        EXPECT_EQ(reply.status, 200) << path;
        // With exceptions turned off, parse returns a discarded value for invalid text, which is
        // the result wanted here.
        EXPECT_TRUE(json::parse(reply.body, nullptr, false).is_discarded()) << reply.body;
        EXPECT_NE(reply.body, "Request processed successfully.");
    }
    EXPECT_TRUE(service->Records().empty());
    // Requests are counted even when the reply is spoiled: one batch post got 503 and one got
    // garbage.
    EXPECT_EQ(service->requests(kBatch), 2);

    service->SetGarbageReply(false);
    // Both switches work on a running service, and after they are reset the same batch is stored
    // normally.
    EXPECT_EQ(json::parse(Post(*service, kBatch, batch).body)["successCount"], 1);
    EXPECT_EQ(service->Records().size(), 1u);
}

namespace {

// Which of `count` batch posts were answered 500.
std::vector<bool> FailurePattern(double rate, uint64_t seed, int count, size_t* stored = nullptr) {
    // A fresh service per call starts the random sequence from the seed again. The posts run one
    // after another, so entry i belongs to request i and two patterns can be compared directly.
    auto service = Started({.failureRate = rate, .seed = seed});
    std::vector<bool> failed;
    for (int i = 0; i < count; ++i) {
        const int status = Post(*service, kBatch, Batch({Envelope("e")})).status;
        EXPECT_TRUE(status == 200 || status == 500) << status;
        failed.push_back(status == 500);
    }
    if (stored) *stored = service->Records().size();
    return failed;
}

} // namespace

TEST(PublisherStubTest, FailureRateIsASeededShareOfRequests) {
    size_t stored = 0;
    const std::vector<bool> pattern = FailurePattern(0.5, 7, 40, &stored);
    const auto failures = static_cast<size_t>(std::count(pattern.begin(), pattern.end(), true));
    // Half of 40 is 20, and the bounds leave wide room around it. The seed is fixed, so the count
    // does not vary between runs.
    EXPECT_GT(failures, 8u);
    EXPECT_LT(failures, 32u);
    // A failed request must leave no row, so 18 failures, for example, would go with 22 records.
    EXPECT_EQ(stored, pattern.size() - failures) << "a failed request stores nothing";
    EXPECT_EQ(FailurePattern(0.5, 7, 40), pattern) << "the same seed, the same failures";
    EXPECT_NE(FailurePattern(0.5, 8, 40), pattern);
    // The ends of the range are exact: rate 1 fails all five posts and rate 0 fails none.
    EXPECT_EQ(FailurePattern(1, 7, 5), std::vector<bool>(5, true));
    EXPECT_EQ(FailurePattern(0, 7, 5), std::vector<bool>(5, false));
}

TEST(PublisherStubTest, DelayHoldsEveryReply) {
    using Clock = std::chrono::steady_clock;
    auto service = Started();
    service->SetDelayMs(60);
    const auto start = Clock::now();
    const Reply reply = Post(*service, kSingle, Envelope("e").dump());
    // Only a lower bound is checked, since a busy machine may take longer. The steady clock is not
    // moved by changes to the system time.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(60));
    EXPECT_EQ(reply.body, "Request processed successfully.");
}

TEST(PublisherStubTest, StopDoesNotWaitOutADelayedReply) {
    using Clock = std::chrono::steady_clock;
    // The delay is a full minute and the limit below is ten seconds, so the test passes only if
    // Stop cuts the wait short.
    auto service = Started({.delayMs = 60000});
    // The post blocks until it is answered or cut off, so it needs a thread of its own.
    std::thread client([&] { Post(*service, kSingle, Envelope("e").dump()); });
    // Waits until the service has counted the request. Stopping earlier could come before the post
    // arrived, and then no delayed reply would be pending.
    while (service->requests(kSingle) == 0)
        std::this_thread::yield();
    const auto start = Clock::now();
    service->Stop();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    // The thread has to be joined before its object is destroyed, or the program would be
    // terminated.
    client.join();
}

TEST(PublisherStubTest, RestartListensOnTheSamePortAndKeepsRecords) {
    auto service = Started();
    const int port = service->port();
    ASSERT_GT(port, 0);
    EXPECT_EQ(service->baseUrl(), "http://127.0.0.1:" + std::to_string(port));
    Post(*service, kSingle, Envelope("before").dump());
    service->Stop();
    // -1 is what Post gives when no HTTP answer came back, which shows that the port is really
    // closed.
    EXPECT_EQ(Post(*service, kSingle, Envelope("while down").dump()).status, -1);
    std::string error;
    // The same object is started again, so it has to keep its port and its records across the
    // stop.
    ASSERT_TRUE(service->Start(&error)) << error;
    EXPECT_EQ(service->port(), port);
    Post(*service, kSingle, Envelope("after").dump());
    const auto records = service->Records();
    // The two records are the posts before and after the pause. The one sent in between was lost
    // and is not delivered later.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].event, "after");
}

TEST(PublisherStubTest, RefusesToListenBeyondLoopback) {
    for (const char* host : {"0.0.0.0", "::", "192.168.1.10", "example.com"}) {
        // The object is built directly, not through Started, because here Start is expected to
        // fail and its error text is examined.
        stub::PublisherStub service({.host = host});
        std::string error;
        EXPECT_FALSE(service.Start(&error)) << host;
        EXPECT_NE(error.find("loopback"), std::string::npos) << error;
    }
}

TEST(PublisherStubTest, ADatabaseThatCannotBeOpenedFailsTheStart) {
    stub::PublisherStub service({.database = "/nonexistent-folder/stub.db"});
    std::string error;
    EXPECT_FALSE(service.Start(&error));
    EXPECT_NE(error.find("/nonexistent-folder/stub.db"), std::string::npos) << error;
}

TEST(PublisherStubTest, ABusyPortIsNotShared) {
    auto first = Started();
    // The first service is still running and holds the port, so the second has to report the
    // conflict by its number.
    stub::PublisherStub second({.port = first->port()});
    std::string error;
    EXPECT_FALSE(second.Start(&error));
    EXPECT_NE(error.find(std::to_string(first->port())), std::string::npos) << error;
}

TEST(PublisherStubTest, ConcurrentBatchesAreAllStored) {
    // The totals follow from these: 8 * 10 * 5 = 400 records, 10 * 5 = 50 for one thread and 8 *
    // 10 = 80 requests.
    constexpr int kThreads = 8, kBatches = 10, kPerBatch = 5;
    auto service = Started();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // The thread number is captured by value because the loop variable goes on changing.
            // The service is captured by reference and outlives the threads, which are joined
            // below.
            for (int b = 0; b < kBatches; ++b) {
                std::vector<json> envelopes;
                for (int i = 0; i < kPerBatch; ++i)
                    envelopes.push_back(Envelope("thread" + std::to_string(t)));
                Post(*service, kBatch, Batch(envelopes));
            }
        });
    // Counting starts only after all threads have ended, since an earlier count could miss batches
    // still on their way.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(service->Records().size(), size_t{kThreads * kBatches * kPerBatch});
    EXPECT_EQ(service->Records("thread3").size(), size_t{kBatches * kPerBatch});
    EXPECT_EQ(service->requests(kBatch), kThreads * kBatches);
}
