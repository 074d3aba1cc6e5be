/*
 * Follows log records from the moment they are sent, through the queue of LogSendService, to the
 * stub service that stores them. Records enter the queue through DWHLog or a record's own Send,
 * each wrapped in an envelope; the tests then read the queue directly, or flush it and read back
 * what the service stored. Flushes are either left to the scheduler by pumping frames or forced
 * with FlushQueue, and the requests counted at the two paths tell batches from single posts. Stop,
 * Continue and Restart take the same queue through saving and reloading. The last test swaps the
 * transport for one that holds its exchanges, to show that the main thread does not block on them.
 */
#include "SdkFixture.h"

#include "engine/core/Log.h"
#include "sdk/core/Decimal.h"
#include "sdk/core/FDataPool.h"
#include "sdk/core/HttpRequest.h"
#include "sdk/core/JsonUtil.h"
#include "sdk/core/OrvaneMain.h"
#include "sdk/log/BannerLogStatistic.h"
#include "sdk/log/DWHLog.h"
#include "sdk/log/FAdLog.h"
#include "sdk/log/FInAppLog.h"
#include "sdk/log/FLevelLog.h"
#include "sdk/log/FPlayerInfoRepo.h"
#include "sdk/log/LogSendService.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace Orvane;
using sdktest::SdkFixture;

// Queue contents show what would be sent, and Stored shows what arrived. Both helpers dereference
// the parse result directly, so they are meant for records that are known to be readable.
class EventLogTest : public SdkFixture {
protected:
    // The JSON of every stored record of one event, oldest first.
    std::vector<Json> Stored(std::string_view event) const {
        std::vector<Json> out;
        for (const auto& r : service->Records(event))
            out.push_back(*JsonUtil::Parse(r.record));
        return out;
    }
    // Two parses are needed because the envelope's "data" is a string that itself holds JSON.
    // Index 0 is the oldest record still queued, and an index past the end throws from at().
    Json QueuedRecord(size_t i) const {
        const Json envelope = *JsonUtil::Parse(LogSendService::Instance().Queued().at(i));
        return *JsonUtil::Parse(envelope["data"].get<std::string>());
    }
    LogSendService& Queue() { return LogSendService::Instance(); }
};

// A record whose envelope lacks its event name, which the service reports as an error.
struct NamelessLog : BaseOrvaneLog {
    // The base still gets a name; it is the empty Event() that makes the service object to this
    // record.
    NamelessLog() : BaseOrvaneLog("NamelessLog") {}
    std::string Event() const override { return ""; }
    void WriteFields(Json&) const override {}
};

TEST_F(EventLogTest, RecordsReachTheServiceInOneBatchPerFlush) {
    UseStub();
    DWHLog::Log().LevelLog(1, 30, 0, "easy", LevelStatus::Pass);
    DWHLog::Log().ResourceLog(FlowType::Sink, "booster", "UNDO", "ticket", 5);
    DWHLog::Log().PropertyLog("music", "on", 1);
    // The flush runs on the scheduler as soon as it reaches it.
    ASSERT_TRUE(PumpUntil([&] { return Queue().Count() == 0; }, 10));
    // Three records but one request: this count is what tells a batch from three single posts.
    EXPECT_EQ(service->requests("/batch/event-log-v2"), 1);
    EXPECT_EQ(service->Records().size(), 3u);
    // The next one waits for the interval.
    DWHLog::Log().PropertyLog("sound", "off", 1);
    Pump(60);
    // Still one request, so the fourth record is waiting in the queue although the scheduler has
    // had time to run.
    EXPECT_EQ(service->requests("/batch/event-log-v2"), 1);
    headless->RunFor(15);
    ASSERT_TRUE(PumpUntil([&] { return Queue().Count() == 0; }, 10));
    EXPECT_EQ(service->requests("/batch/event-log-v2"), 2);
}

TEST_F(EventLogTest, EnvelopesAndRecordsCarryTheMarkedKeys) {
    UseStub();
    FLevelLog(3, "hard", LevelStatus::Pass, 42, 0).Send();
    const Json envelope = *JsonUtil::Parse(Queue().Queued().at(0));
    std::vector<std::string> keys;
    for (const auto& [k, v] : envelope.items())
        keys.push_back(k);
    // Comparing vectors pins the order of the keys as well as their names. The order is not
    // alphabetical, so it holds only while Json keeps keys in the order they were inserted.
    EXPECT_EQ(keys, (std::vector<std::string>{"data", "clientSendTime", "event", "packageName",
                                              "platform", "URL"}));
    EXPECT_EQ(envelope["event"], "f_sdk_level_data");
    EXPECT_EQ(envelope["URL"], service->baseUrl() + "/event-log-v2");
    const Json record = QueuedRecord(0);
    // The envelope's send time is the record's creation time, not the time of the flush, so it
    // stays the same however long the record waits.
    EXPECT_EQ(envelope["clientSendTime"], record["clientCreateDate"]);
    for (const char* key : {"uuid",
                            "appVersion$",
                            "abTestingValue$",
                            "abTestingVariable$",
                            "accountId$$",
                            "installVersion$",
                            "installDay$",
                            "retentionDay$",
                            "deviceId",
                            "gameId",
                            "sdkVersion",
                            "apiId",
                            "idFv",
                            "screenDpi",
                            "appsflyerIsRetargeting",
                            "adjustCostCurrency",
                            "currentLevel$",
                            "difficulty$",
                            "status$",
                            "duration",
                            "wave",
                            "failCount",
                            "playCount"})
        EXPECT_TRUE(record.contains(key)) << key;
    // A marked key replaces the plain name; it is not written twice.
    for (const char* key :
         {"appVersion", "abTestingValue", "abTestingVariable", "accountId", "accountId$",
          "installVersion", "installDay", "retentionDay", "currentLevel", "difficulty", "status"})
        EXPECT_FALSE(record.contains(key)) << key;
    EXPECT_EQ(record["sdkVersion"], "2.3.0");
    EXPECT_EQ(record["platform"], "android");
    EXPECT_EQ(record["gameId"], "tovalinapp");
    EXPECT_TRUE(record["idFv"].is_null());
    // The test sets no account id, and the record then carries the device id in its place.
    EXPECT_EQ(record["accountId$$"], record["deviceId"]);
    EXPECT_EQ(record["duration"], 42);
    ASSERT_TRUE(LogSendService::Instance().FlushQueue());
    ASSERT_EQ(Stored("f_sdk_level_data").size(), 1u);
    // Comparing the whole record shows that neither the envelope nor the batch changed a field on
    // the way to the service.
    EXPECT_EQ(Stored("f_sdk_level_data")[0], record);
    EXPECT_EQ(service->Records()[0].package, "tovalinapp");
}

TEST_F(EventLogTest, AwkwardTextSurvivesTheEnvelopeAndTheBatch) {
    UseStub();
    // Quotes, a backslash, control characters and a two-byte UTF-8 letter each need care in one of
    // the nested JSON layers. The space after \x01 also ends the hex escape; without it the
    // following "caf" would be read as more hex digits.
    const std::string awkward = "say \"hi\"\\ \n\t\x01 caf\xc3\xa9";
    DWHLog::Log().PropertyLog(awkward, "bad \xff byte", 0);
    const std::string text = Queue().Queued().at(0);
    const auto envelope = JsonUtil::Parse(text);
    ASSERT_TRUE(envelope);
    DataWrapper expected = *DataWrapper::FromJson(*envelope);
    // The queued text must match, byte for byte, what DataWrapper writes for the same envelope, so
    // a change to either way of producing it shows up here.
    EXPECT_EQ(text, expected.ToJsonText());
    EXPECT_EQ(*envelope, expected.ToJson());
    EXPECT_EQ(QueuedRecord(0)["pName$"], awkward);
    // The byte 0xff cannot occur in UTF-8. It is replaced by U+FFFD, whose bytes are ef bf bd, and
    // the text around it is kept.
    EXPECT_EQ(QueuedRecord(0)["pValue$"], "bad \xef\xbf\xbd byte");
    ASSERT_TRUE(Queue().FlushQueue());
    ASSERT_EQ(Stored("f_sdk_property_data").size(), 1u);
    EXPECT_EQ(Stored("f_sdk_property_data")[0]["pName$"], awkward);
}

TEST_F(EventLogTest, LevelRecordsCorrectTheStatusAndCountFailsAndPlays) {
    // One record sent, with the status it should end up with and the counters it should report
    // afterwards.
    struct Step {
        int level;
        std::string difficulty;
        LevelStatus sent, expected;
        int failCount, playCount, passedLevel;
    };
    // The rows build on each other, so their order matters. On level 4 "easy", a fail and a pass
    // give 1 fail and 2 plays; from then on a pass becomes ReplayPass and a fail becomes
    // ReplayFail, ending at 2 fails and 4 plays. "hard" starts again at 1 and 1, so counts belong
    // to a level and its difficulty together. Skipping level 2 counts as a play but not as a fail,
    // and leaves the passed level at 4.
    const std::vector<Step> steps = {
        {4, "easy", LevelStatus::Fail, LevelStatus::Fail, 1, 1, 0},
        {4, "easy", LevelStatus::Pass, LevelStatus::Pass, 1, 2, 4},
        {4, "easy", LevelStatus::Pass, LevelStatus::ReplayPass, 1, 3, 4},
        {4, "easy", LevelStatus::Fail, LevelStatus::ReplayFail, 2, 4, 4},
        {4, "hard", LevelStatus::Fail, LevelStatus::Fail, 1, 1, 4},
        {2, "easy", LevelStatus::Skip, LevelStatus::Skip, 0, 1, 4},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        // No frames are pumped in this loop, so the scheduler does not flush and index i stays the
        // record of step i.
        FLevelLog(s.level, s.difficulty, s.sent, 10, 0).Send();
        const Json r = QueuedRecord(i);
        EXPECT_EQ(r["status$"], static_cast<int>(s.expected)) << i;
        EXPECT_EQ(r["failCount"], s.failCount) << i;
        EXPECT_EQ(r["playCount"], s.playCount) << i;
        EXPECT_EQ(r["level"], s.passedLevel) << i;
    }
}

TEST_F(EventLogTest, EachRecordClassHasItsOwnApiIdSequence) {
    DWHLog::Log().LevelLog(1, 1, 0, "easy", LevelStatus::Fail);
    DWHLog::Log().AdsLog(AdType::Interstitial, "win");
    DWHLog::Log().LevelLog(1, 1, 0, "easy", LevelStatus::Fail);
    EXPECT_EQ(QueuedRecord(0)["apiId"], 0);
    // The ad record starts at 0 although a level record came before it, and the next level record
    // gets 1, not 2.
    EXPECT_EQ(QueuedRecord(1)["apiId"], 0);
    EXPECT_EQ(QueuedRecord(2)["apiId"], 1);
    Stop();
    Restart();
    DWHLog::Log().LevelLog(1, 1, 0, "easy", LevelStatus::Fail);
    // The last index is used because the queue may also hold records from before the restart.
    // Numbers 0 and 1 were used up by then, so the next level record gets 2.
    EXPECT_EQ(QueuedRecord(Queue().Count() - 1)["apiId"], 2) << "the sequence survives a restart";
}

TEST_F(EventLogTest, OutOfOrderAndRepeatedFunnelStepsAreLoggedAndStillSent) {
    engine::ScopedLogCapture log;
    DWHLog::Log().FunnelLog("tutorial", "open", 0);
    // Priority 1 was never logged, so going from 0 to 2 is out of order.
    DWHLog::Log().FunnelLog("tutorial", "tap", 2);
    EXPECT_EQ(log->Count("Dwh Log invalid logic : Funnel tutorial not created in order in this "
                         "device instance"),
              1u);
    DWHLog::Log().FunnelLog("tutorial", "tap", 2);
    EXPECT_EQ(log->Count("Dwh Log invalid logic : This device already joined the funnel tutorial "
                         "of the priority 2"),
              1u);
    // The warnings are only warnings: all three records are queued, the repeated one included.
    ASSERT_EQ(Queue().Count(), 3u);
    EXPECT_EQ(QueuedRecord(1)["priority$"], 2);
    EXPECT_EQ(QueuedRecord(1)["funnelDay$"], QueuedRecord(0)["funnelDay$"]);
}

TEST_F(EventLogTest, PurchasesReportTotalsOfTheMostUsedCurrency) {
    engine::ScopedLogCapture log;
    // An empty currency code is taken as USD and a price of -1 is reported as "0.00", yet the
    // purchase still counts.
    DWHLog::Log().InAppLog("tovalinapp.starter", "", -1, "t1", "p1", "shop");
    EXPECT_TRUE(log->Contains("considering it as USD"));
    Json r = QueuedRecord(0);
    EXPECT_EQ(r["currencyCode"], "USD");
    EXPECT_EQ(r["price"], "0.00");
    EXPECT_EQ(r["inAppCount"], 1);
    DWHLog::Log().InAppLog("tovalinapp.vip", "EUR", 4.5, "t2", "p2", "shop");
    DWHLog::Log().InAppLog("tovalinapp.vip", "EUR", 2.25, "t3", "p3", "shop");
    r = QueuedRecord(2);
    EXPECT_EQ(r["price"], "2.25");
    // EUR now has two purchases against one in USD, so its totals are reported: 4.5 + 2.25 = 6.75,
    // with 4.5 the largest. The purchase count stays at 3 because it spans all currencies.
    EXPECT_EQ(r["ltvIsoCurrencyCode"], "EUR");
    EXPECT_DOUBLE_EQ(r["inAppLtv"].get<double>(), 6.75);
    EXPECT_DOUBLE_EQ(r["maxInApp"].get<double>(), 4.5);
    EXPECT_EQ(r["inAppCount"], 3);
    // This makes two purchases in each currency. USD was used first, so it wins the tie.
    DWHLog::Log().InAppLog("tovalinapp.vip", "USD", 1, "t4", "p4", "shop");
    EXPECT_EQ(QueuedRecord(3)["ltvIsoCurrencyCode"], "USD") << "a tie goes to the first currency";
}

TEST_F(EventLogTest, PurchaseTotalsAreExactAndThePriceRoundsHalvesAwayFromZero) {
    DWHLog::Log().InAppLog("tovalinapp.a", "EUR", 0.1, "t1", "p1", "shop");
    DWHLog::Log().InAppLog("tovalinapp.b", "EUR", 0.2, "t2", "p2", "shop");
    Json r = QueuedRecord(1);
    // Exact comparison is intended here. Adding 0.1 and 0.2 as doubles gives 0.30000000000000004,
    // so the total has to be kept in Decimal to come out as 0.3.
    EXPECT_EQ(r["inAppLtv"].get<double>(), 0.3) << "not 0.30000000000000004";
    EXPECT_EQ(r["maxInApp"].get<double>(), 0.2);
    EXPECT_EQ(r["price"], "0.20");
    // 0.3 is 3000 units, so one unit of Decimal is a ten-thousandth.
    EXPECT_EQ(FPlayerInfoRepo::ReportedTotals().total, Decimal::FromUnits(3000));
    // The double nearest to 2.675 lies slightly below it, and formatting it directly with two
    // places would give "2.67". Going through Decimal restores the half, which then rounds up to
    // "2.68".
    DWHLog::Log().InAppLog("tovalinapp.c", "EUR", 2.675, "t3", "p3", "shop");
    r = QueuedRecord(2);
    EXPECT_EQ(r["price"], "2.68");
    EXPECT_EQ(r["localizedPrice"].get<double>(), 2.675);
    // The total adds the unrounded price: 0.3 + 2.675 = 2.975. Rounding applies only to the
    // "price" text.
    EXPECT_EQ(r["inAppLtv"].get<double>(), 2.975);
    DWHLog::Log().InAppLog("tovalinapp.d", "EUR", 0.005, "t4", "p4", "shop");
    EXPECT_EQ(QueuedRecord(3)["price"], "0.01");
    EXPECT_EQ(Decimal::FromDouble(-2.675).ToFixed2(), "-2.68");
    // A negative amount that rounds to zero must lose its sign; "-0.00" would be wrong.
    EXPECT_EQ(Decimal::FromDouble(-0.004).ToFixed2(), "0.00");
}

TEST_F(EventLogTest, AdRecordsCountPerTypeAndIncludeThemselves) {
    FAdLog(AdType::Reward, "booster", 3, "exact", "de", "net", "IronSrc", -2, 0.75).Send();
    const Json r = QueuedRecord(0);
    EXPECT_EQ(r["typeCount"], 1);
    EXPECT_EQ(r["adCount"], 1);
    // The revenue passed in was -2, and a negative value is reported as 0. The lifetime value of
    // 0.75 passes through unchanged.
    EXPECT_EQ(r["adRev"], 0);
    EXPECT_EQ(r["adLtv"], 0.75);
    EXPECT_EQ(r["type$"], 2);
}

TEST_F(EventLogTest, WithTheServiceDownTheNewest101AreKeptSavedAndSentByTheNextProcess) {
    UseNoService();
    for (int i = 0; i < 150; ++i)
        DWHLog::Log().PropertyLog("p", std::to_string(i), 0);
    Pump(3);
    ASSERT_EQ(Queue().Count(), 101u);
    // Of the values 0 to 149 the newest 101 remain, so the oldest one left is 150 - 101 = 49.
    EXPECT_EQ(QueuedRecord(0)["pValue$"], "49");
    Stop();
    // Stop moves the queue out of memory and into the data file, which is where the next process
    // finds it.
    EXPECT_EQ(Queue().Count(), 0u);
    EXPECT_NE(sdktest::ReadFile(DataFile()).find("Request_Queue"), std::string::npos);

    Restart();
    UseStub();
    // The saved queue comes back with the queue's first record (which, over the limit, drops
    // the oldest), and goes out in its first flush.
    DWHLog::Log().PropertyLog("p", "fresh", 0);
    EXPECT_EQ(Queue().Count(), 101u);
    ASSERT_TRUE(PumpUntil([&] { return Queue().Count() == 0; }, 10));
    const auto stored = Stored("f_sdk_property_data");
    ASSERT_EQ(stored.size(), 101u);
    // The reload brings back 49 to 149, which is already 101 records. "fresh" makes 102, so 49 is
    // dropped and 50 becomes the oldest.
    EXPECT_EQ(stored.front()["pValue$"], "50");
    EXPECT_EQ(stored.back()["pValue$"], "fresh");
}

TEST_F(EventLogTest, AContinueReloadsTheSavedQueue) {
    UseNoService();
    DWHLog::Log().PropertyLog("p", "1", 0);
    Stop();
    EXPECT_EQ(Queue().Count(), 0u);
    Continue();
    EXPECT_EQ(Queue().Count(), 1u);
    // Reloading takes the saved copy out of the pool, so the same records do not exist both there
    // and in memory.
    EXPECT_FALSE(FDataPool::Instance().HasKey("Request_Queue"));
}

TEST_F(EventLogTest, AReplyForABatchSentBeforeAStopAcknowledgesTheReloadedEnvelopes) {
    UseStub();
    DWHLog::Log().PropertyLog("p", "1", 0);
    DWHLog::Log().PropertyLog("p", "2", 0);
    // The delay must outlast the Stop and Continue below, or the reply would arrive before the
    // queue has been saved and reloaded.
    service->SetDelayMs(1000);
    // FlushQueue blocks until the reply comes, so it needs a thread of its own while the test
    // stops and continues the SDK.
    std::jthread flush([&] { EXPECT_TRUE(Queue().FlushQueue()); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Queue().FlushInFlight() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    // Stopping before the batch is really out would test an ordinary save, so the test waits for
    // this state, with a bound so that a flush that never starts fails instead of hanging.
    ASSERT_TRUE(Queue().FlushInFlight());
    Stop();
    EXPECT_EQ(Queue().Count(), 0u) << "saved away";
    Continue();
    EXPECT_EQ(Queue().Count(), 2u) << "reloaded while the batch is still out";
    // The count below means something only once the flush has returned, which is after it handled
    // the reply.
    flush.join();
    EXPECT_EQ(Queue().Count(), 0u) << "the reply acknowledged the reloaded envelopes";
    service->SetDelayMs(0);
    DWHLog::Log().PropertyLog("p", "3", 0);
    EXPECT_TRUE(Queue().FlushQueue());
    ASSERT_TRUE(WaitIdle());
    std::vector<std::string> values;
    for (const auto& r : Stored("f_sdk_property_data"))
        values.push_back(r["pValue$"].get<std::string>());
    // Each value appears once and in order: the reloaded copies of "1" and "2" were recognised as
    // already delivered and did not go out again.
    EXPECT_EQ(values, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(EventLogTest, AReplyArrivingWhileTheQueueIsSavedAwayDropsItFromTheSavedQueue) {
    UseStub();
    DWHLog::Log().PropertyLog("p", "1", 0);
    service->SetDelayMs(1000);
    std::jthread flush([&] { EXPECT_TRUE(Queue().FlushQueue()); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Queue().FlushInFlight() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(Queue().FlushInFlight());
    Stop();
    // Here the reply comes after Stop and before any Continue, so the records to acknowledge exist
    // only in the saved copy.
    flush.join();
    EXPECT_FALSE(FDataPool::Instance().HasKey("Request_Queue")) << "the saved queue was emptied";
    service->SetDelayMs(0);
    Continue();
    EXPECT_EQ(Queue().Count(), 0u) << "nothing acknowledged comes back";
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Stored("f_sdk_property_data").size(), 1u);
}

TEST_F(EventLogTest, AFailedFlushRemovesNothingAndTheNextOneResends) {
    stub::StubOptions options;
    options.fixedStatus = 500;
    UseStub(options);
    DWHLog::Log().PropertyLog("p", "1", 0);
    DWHLog::Log().PropertyLog("p", "2", 0);
    EXPECT_FALSE(Queue().FlushQueue());
    EXPECT_EQ(Queue().Count(), 2u);
    service->SetFixedStatus(0);
    service->SetGarbageReply(true);
    // The fixed status is lifted first, so that only the unreadable body can make this flush fail.
    // A success status alone is not enough to remove records.
    EXPECT_FALSE(Queue().FlushQueue()) << "an unreadable reply is a failure";
    EXPECT_EQ(Queue().Count(), 2u);
    service->SetGarbageReply(false);
    EXPECT_TRUE(Queue().FlushQueue());
    EXPECT_EQ(Queue().Count(), 0u);
    // One request for the 500, one for the unreadable reply and one that was accepted.
    EXPECT_EQ(service->requests("/batch/event-log-v2"), 3);
}

TEST_F(EventLogTest, ErrorsInAReplyAreLoggedOneLineEachAndTheBatchStillLeaves) {
    UseStub();
    DWHLog::Log().PropertyLog("p", "1", 0);
    // The faulty record sits between two good ones, which shows that it does not hold back those
    // around it.
    NamelessLog().Send();
    DWHLog::Log().PropertyLog("p", "2", 0);
    engine::ScopedLogCapture log;
    EXPECT_TRUE(Queue().FlushQueue());
    EXPECT_EQ(log->Count(" has been sent failed with the response of: ", true), 1u);
    // The rejected record leaves the queue too. Were it kept, every later batch would carry it and
    // be told about the same error again.
    EXPECT_EQ(Queue().Count(), 0u);
    EXPECT_EQ(service->Records().size(), 2u);
}

TEST_F(EventLogTest, StopTimeRecordsGoOutOnTheirOwnAndTheBannerBatchAtEveryLaterStop) {
    UseStub();
    BannerLogStatistic::Instance().Log("bottom", "exact", "de", 0.25, "net", "IronSrc", 1.0);
    BannerLogStatistic::Instance().Log("bottom", "exact", "de", 0.5, "net", "IronSrc", 1.5);
    Stop();
    // The stop's sends can still be running when Stop returns, so the requests are counted only
    // after they have finished.
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(service->requests("/event-log-v2"), 2) << "the stop action and the play time";
    EXPECT_EQ(Stored("f_sdk_session_data").at(0)["gameMode$"], "USER_TOTAL_TIME");
    EXPECT_EQ(Stored("f_sdk_action_data").at(0)["aTo$"], "GameStop");
    const auto banners = Stored("f_sdk_ads_data");
    ASSERT_EQ(banners.size(), 1u);
    // The two banner records become one. Revenue is summed, 0.25 + 0.5 = 0.75, while the lifetime
    // value is the latest one passed, 1.5, and not a sum.
    EXPECT_DOUBLE_EQ(banners[0]["adRev"].get<double>(), 0.75);
    EXPECT_EQ(banners[0]["adLtv"], 1.5);
    EXPECT_EQ(banners[0]["type$"], 0);
    EXPECT_EQ(service->requests("/batch/event-log-v2"), 1);
    // Nothing accumulated since: the next stop still posts an (empty) banner batch.
    Continue();
    Stop();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(service->requests("/batch/event-log-v2"), 2);
    // The empty batch raised the request count but stored no new ad record.
    EXPECT_EQ(Stored("f_sdk_ads_data").size(), 1u);
}

TEST_F(EventLogTest, RemoteSwitchesGateActionRecordsAndStopTimeSingles) {
    UseStub();
    // Action records off by default: no "GameContinue" queued, but "GameStop" still posted.
    Stop();
    Continue();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Queue().Count(), 0u);
    EXPECT_EQ(Stored("f_sdk_action_data").size(), 1u);

    FDataPool::Instance().Save("ORVANE_CONFIG_VER_2_",
                               Json{{"configs",
                                     {{"fCoreAnalyticShouldNotSendLogToServer", true},
                                      {"fCoreAnalyticActionLogEnable", true}}}});
    // The switches must reach the data file before the restart, because the new run reads its
    // configuration from there.
    ASSERT_TRUE(FDataPool::Instance().SaveData());
    Restart();
    UseStub();
    Stop();
    Continue();
    ASSERT_TRUE(WaitIdle());
    // With sending switched off, the stop's single records are not posted at all.
    EXPECT_EQ(service->requests("/event-log-v2"), 0);
    ASSERT_GT(Queue().Count(), 0u);
    EXPECT_EQ(QueuedRecord(Queue().Count() - 1)["aTo$"], "GameContinue");
}

// A network that holds every exchange until released, noting who called it and with what.
class HeldNetwork {
public:
    // The lambda keeps a pointer to this object, which is why copying is disabled and the
    // destructor takes the transport away again. Construct it on the main thread, since main_ is
    // taken from the constructing thread.
    HeldNetwork() {
        HttpRequest::UseTransport([this](const HttpRequest& r) { return Hold(r); });
    }
    ~HeldNetwork() {
        // Held workers are woken before the transport is replaced, so they do not have to sit out
        // the full wait.
        Release();
        HttpRequest::UseTransport({});
    }
    HeldNetwork(const HeldNetwork&) = delete;
    HeldNetwork& operator=(const HeldNetwork&) = delete;

    void Release() {
        std::lock_guard lock(mutex_);
        // The flag stays set, so exchanges that arrive later are not held at all.
        released_ = true;
        wake_.notify_all();
    }
    // True while every exchange that came is still held (the bound below has not run out).
    bool Holding() const {
        std::lock_guard lock(mutex_);
        return !released_ && !gaveUp_;
    }
    int entered() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(bodies_.size());
    }
    int fromMainThread() const {
        std::lock_guard lock(mutex_);
        return fromMainThread_;
    }
    std::vector<std::string> batches() const {
        std::lock_guard lock(mutex_);
        return batches_;
    }

private:
    HttpRequest::Reply Hold(const HttpRequest& request) {
        // What came in is noted before the wait, so the test can see a batch while it is held. The
        // wait gives up the mutex, which lets the accessors and Release run meanwhile.
        std::unique_lock lock(mutex_);
        bodies_.push_back(request.JsonBody);
        if (request.URL.ends_with(DataWrapper::BatchPath)) batches_.push_back(request.JsonBody);
        if (std::this_thread::get_id() == main_) ++fromMainThread_;
        // Generous: only a main thread stuck on this exchange would make it run out.
        if (!wake_.wait_for(lock, std::chrono::seconds(60), [&] { return released_; }))
            gaveUp_ = true;
        // Both a released and a timed-out exchange end as a 503, so nothing sent through this
        // network counts as delivered.
        return {503, "held", {}};
    }

    const std::thread::id main_ = std::this_thread::get_id();
    // Mutable because the const accessors have to lock it too.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
    bool gaveUp_ = false;
    int fromMainThread_ = 0;
    std::vector<std::string> bodies_;
    std::vector<std::string> batches_;
};

TEST_F(EventLogTest, TheMainThreadNeverWaitsOnTheNetwork) {
    HeldNetwork network;
    UseNoService();
    for (int i = 0; i < 20; ++i)
        DWHLog::Log().LevelLog(i, 10, 0, "easy", LevelStatus::Pass);
    Orvane::OrvaneMain::Init();
    // Frames until the first batch is out and held on a worker.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (network.batches().empty() && std::chrono::steady_clock::now() < deadline) {
        headless->Frame();
        std::this_thread::yield();
    }
    // One batch only: no second one goes out while the first is unanswered.
    ASSERT_EQ(network.batches().size(), 1u);
    // Every frame and every record returns while that send is held.
    int returnedWhileHeld = 0;
    for (int i = 0; i < 120; ++i) {
        headless->Frame();
        DWHLog::Log().PropertyLog("frame", std::to_string(i), 0);
        // A frame stuck on the network would return only after the 60 second hold had run out.
        // Holding() is false by then, so the count would fall short of 120.
        if (network.Holding()) ++returnedWhileHeld;
    }
    EXPECT_EQ(returnedWhileHeld, 120);
    network.Release();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(network.fromMainThread(), 0);
    // The first batch holds just the 20 level records. The "frame" records were queued after it
    // had gone out and are not part of it.
    EXPECT_EQ(JsonUtil::Parse(network.batches().front())->size(), 20u);
}

} // namespace
