// The SDK's start against stored files it did not write, or wrote and then lost half of.

#include "SdkFixture.h"

#include "engine/core/Log.h"
#include "sdk/config/ConfigResponse.h"
#include "sdk/core/FDataPool.h"
#include "sdk/core/FDeviceInfoRepo.h"
#include "sdk/core/JsonUtil.h"
#include "sdk/log/DWHLog.h"
#include "sdk/log/LogSendService.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>

namespace {

using namespace Orvane;
using sdktest::SdkFixture;

constexpr const char* kDeviceId = "dev-1234";

// Nested(3) gives "[[[1]]]". Large depths make text that is valid JSON but would exhaust the stack
// of a parser that recurses without a limit.
std::string Nested(size_t depth, std::string_view inner = "1") {
    return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A saved envelope the way the event log writes it.
Json Envelope(const std::string& uuid, Json clientSendTime) {
    // The record is dumped to a string first, because "data" carries JSON as text. The send time
    // is taken as Json so that tests can pass numbers that do not fit an integer.
    return Json{{"data", Json{{"uuid", uuid}}.dump()},
                {"clientSendTime", std::move(clientSendTime)},
                {"event", "f_sdk_property_data"},
                {"packageName", "tovalinapp"},
                {"platform", "android"},
                {"URL", ""}};
}

// A data file as stored, with the queue under "Request_Queue" as its JSON text.
std::string DataFileWithQueue(const Json& queue) {
    // Values in the data file are themselves JSON text, so the device id is stored with its own
    // quotes inside the outer string.
    return Json{{FDeviceInfoRepo::DeviceIdKey, Json(kDeviceId).dump()},
                {"Request_Queue", queue.dump()}}
        .dump();
}

class HostileDataTest : public SdkFixture {
protected:
    // Writes the data file, then starts a new run with the log captured.
    void StartWith(const std::string& text) {
        WriteFile(DataFile(), text);
        // The capture has to begin before Restart, since the messages of interest are logged while
        // the data file is loaded.
        log = std::make_unique<engine::ScopedLogCapture>();
        Restart();
    }
    // A pointer, because capturing starts on construction and must wait until the test has
    // prepared its file.
    std::unique_ptr<engine::ScopedLogCapture> log;
};

// A data file that does not read whole, and the keys that must survive it.
struct BadDataFile {
    std::string name;
    std::string text;
    bool keepsDeviceId;
};

// GoogleTest prints parameters with this operator. It shows the size and not the text, as some of
// the files run to more than 300,000 bytes.
std::ostream& operator<<(std::ostream& out, const BadDataFile& file) {
    return out << file.name << " (" << file.text.size() << " bytes)";
}

class UnreadableDataFileTest : public HostileDataTest,
                               public ::testing::WithParamInterface<BadDataFile> {};

// Each damaged file must be copied aside unchanged and reported once, and the entries that can
// still be read must be usable in the same run.
TEST_P(UnreadableDataFileTest, IsSetAsideOnceAndWhatReadsIsKept) {
    const BadDataFile& file = GetParam();
    StartWith(file.text);
    const std::string backup = DataFile() + ".bad-1";
    ASSERT_TRUE(std::filesystem::exists(backup)) << "set aside for a person to look at";
    EXPECT_EQ(sdktest::ReadFile(backup), file.text) << "byte for byte";
    EXPECT_EQ((*log)->Count("Data.txt.bad-1", true), 1u) << "named once in the log";
    // The other cases hold no readable entry at all, so there is nothing to compare.
    if (file.keepsDeviceId) {
        EXPECT_EQ(FDeviceInfoRepo::Info().DeviceId, kDeviceId);
        EXPECT_EQ(FDataPool::Instance().Get<std::string>("name"), "ann");
    }
    // The next stop writes a fresh file; the backup stays as it was.
    Stop();
    EXPECT_TRUE(JsonUtil::Parse(sdktest::ReadFile(DataFile())));
    EXPECT_EQ(sdktest::ReadFile(backup), file.text);
}

// head is an object left open on purpose, with two good entries, so each case can add its own
// damage behind them. "BadUtf8Key" drops the opening brace with substr(1) to put the damage in
// front instead. Cases built on head expect both entries to survive; the rest have no object to
// recover them from.
std::vector<BadDataFile> BadDataFiles() {
    const std::string head =
        std::string(R"({"FDeviceInfoRepo_Device_Id":"\")") + kDeviceId + R"(\"","name":"\"ann\"")";
    return {
        {"Truncated", head + R"(,"Request_Queue":"[{\"data\":)", true},
        {"Empty", "", false},
        {"AnArray", R"(["FDeviceInfoRepo_Device_Id", "dev-1234"])", false},
        {"BadUtf8", head + ",\"bad\":\"\xff\xfe\xfd\"}", true},
        {"OverflowingNumber", head + R"(,"big":1e999})", true},
        {"DeepNesting", Nested(150'000), false},
        {"ADeepEntry", head + ",\"deep\":" + Nested(150'000) + "}", true},
        {"BadUtf8Key", "{\"\xff\":\"1\"," + head.substr(1) + "}", true},
    };
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores, so each must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Files, UnreadableDataFileTest, ::testing::ValuesIn(BadDataFiles()),
                         [](const auto& test) { return test.param.name; });

TEST_F(HostileDataTest, AnEarlierBackupIsNeverOverwritten) {
    WriteFile(DataFile() + ".bad-1", "older");
    StartWith("{ not json");
    EXPECT_EQ(sdktest::ReadFile(DataFile() + ".bad-1"), "older");
    // The number after ".bad-" moves on to the first one free, so the older backup keeps its
    // content.
    EXPECT_EQ(sdktest::ReadFile(DataFile() + ".bad-2"), "{ not json");
    EXPECT_EQ((*log)->Count("Data.txt.bad-2", true), 1u);
}

TEST_F(HostileDataTest, AFileTooLargeToReadIsSetAsideUnread) {
    WriteFile(DataFile(), "{");
    // One byte over the limit: 64 << 20 is 67,108,864. Resizing fills the file with zero bytes
    // without the test having to build that text.
    std::filesystem::resize_file(DataFile(), (size_t{64} << 20) + 1);
    log = std::make_unique<engine::ScopedLogCapture>();
    // StartWith is not used because it would write the data file again and lose the size set
    // above.
    Restart();
    EXPECT_EQ(std::filesystem::file_size(DataFile() + ".bad-1"), (size_t{64} << 20) + 1);
    EXPECT_EQ((*log)->Count("more than the 67108864 read", true), 1u);
    EXPECT_FALSE(FDataPool::Instance().HasKey("Request_Queue"));
}

TEST_F(HostileDataTest, AReadableFileIsNotSetAside) {
    StartWith(DataFileWithQueue(Json::array({Envelope("u1", 1)})));
    EXPECT_FALSE(std::filesystem::exists(DataFile() + ".bad-1"));
    EXPECT_EQ(FDeviceInfoRepo::Info().DeviceId, kDeviceId);
    // An intact file must load without a single warning, which guards against reports about files
    // that are fine.
    EXPECT_EQ((*log)->Count(engine::LogLevel::Warning), 0u);
}

TEST_F(HostileDataTest, AHugeSavedQueueComesBackAsItsNewest101) {
    constexpr int saved = 5000;
    Json queue = Json::array();
    for (int i = 0; i < saved; ++i)
        queue.push_back(Envelope("u" + std::to_string(i), i));
    StartWith(DataFileWithQueue(queue));
    UseStub();
    DWHLog::Log().PropertyLog("p", "fresh", 0);
    ASSERT_EQ(LogSendService::Instance().Count(), 101u);
    const Json oldest = *JsonUtil::Parse(LogSendService::Instance().Queued().front());
    // The reload keeps send times 4899 to 4999, which is 101 envelopes. The fresh record pushes
    // out 4899, so the oldest is 5000 - 100 = 4900.
    EXPECT_EQ(oldest["clientSendTime"], saved - 100) << "the newest are kept";
    // 5000 - 101 = 4899 envelopes are dropped by the reload itself; the one pushed out by the
    // fresh record is not in this number.
    EXPECT_EQ((*log)->Count("4899 saved records", true), 1u) << "the drop is named once";
    EXPECT_TRUE(LogSendService::Instance().FlushQueue()) << "the batch is not refused as too large";
    EXPECT_EQ(service->Records().size(), 101u);
}

TEST_F(HostileDataTest, ASendTimeBeyondAnIntegerDropsOnlyThatEnvelope) {
    // 1e30 and -1e300 lie far outside a 64-bit integer, and the last value is the largest unsigned
    // one, beyond the signed range. 1714560000001.0 is written as a floating-point number but is
    // whole and in range, so "u4" stays.
    StartWith(DataFileWithQueue(
        Json::array({Envelope("u1", 1714560000000), Envelope("u2", 1e30), Envelope("u3", -1e300),
                     Envelope("u4", 1714560000001.0), Envelope("u5", 18446744073709551615u)})));
    UseNoService();
    // The flush is expected to fail. It is called to bring the saved queue back, and since a
    // failure removes nothing, the result can be read from the queue.
    EXPECT_FALSE(LogSendService::Instance().FlushQueue());
    std::vector<std::string> kept;
    for (const auto& text : LogSendService::Instance().Queued())
        kept.push_back(JsonUtil::Parse(text)->at("data").get<std::string>());
    EXPECT_EQ(kept, (std::vector<std::string>{R"({"uuid":"u1"})", R"({"uuid":"u4"})"}));
}

TEST(SavedQueueTest, KeepsTheNewestWholeEnvelopesOfAnyText) {
    const std::string a = Envelope("a", 1).dump(), b = Envelope("b", 2).dump();
    const std::string c = Envelope("c", 3).dump();
    const auto texts = [](const SavedQueue& q) { return q.envelopes; };
    // With room for two, the oldest envelope goes and is counted in "over".
    EXPECT_EQ(texts(ReadSavedQueue("[" + a + "," + b + "," + c + "]", 2)),
              (std::vector<std::string>{b, c}));
    EXPECT_EQ(ReadSavedQueue("[" + a + "," + b + "," + c + "]", 2).over, 1u);
    // Cut short inside the last one: the whole ones before it come back.
    EXPECT_EQ(texts(ReadSavedQueue("[" + a + "," + b + "," + c.substr(0, 20), 5)),
              (std::vector<std::string>{a, b}));
    // The number, the deeply nested array and the broken "{]" are each skipped and counted, which
    // makes three. Reading carries on after them, so b is still found.
    const SavedQueue mixed =
        ReadSavedQueue("[" + a + ", 7, " + Nested(100'000) + ", {]," + b + "]", 5);
    EXPECT_EQ(mixed.envelopes, (std::vector<std::string>{a, b}));
    EXPECT_EQ(mixed.unreadable, 3u);
    // Text that is empty, cut off or not an array gives an empty queue and not an error. The third
    // text is a JSON string that merely contains a bracket.
    for (const std::string text : {"", "{}", "\"[\"", "[", "[]", "]"})
        EXPECT_TRUE(ReadSavedQueue(text, 5).envelopes.empty()) << text;
}

TEST_F(HostileDataTest, ADeeplyNestedConfigAnswerIsRefused) {
    EXPECT_FALSE(ConfigResponse::Parse(R"({"configs":{"a":)" + Nested(150'000) + "}}"));
    // Ordinary nesting has to pass, so the refusal above comes from the depth and not from arrays
    // inside a config. The exact limit is not fixed by this test.
    const auto fine = ConfigResponse::Parse(R"({"configs":{"a":)" + Nested(20) + "}}");
    ASSERT_TRUE(fine);
    EXPECT_TRUE(fine->configs.contains("a"));
}

TEST_F(HostileDataTest, TheDataFileIsReadableByItsOwnerOnly) {
    // Something is saved first so that Stop has content to write.
    FDataPool::Instance().Save("x", 1);
    Stop();
    struct stat info {};
    ASSERT_EQ(::stat(DataFile().c_str(), &info), 0);
    // The mask removes the file type bits and leaves the permissions: read and write for the
    // owner, nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600);
}

TEST_F(HostileDataTest, TemporaryFilesOfAKilledSaveAreClearedAtStart) {
    const std::string stale = DataFile() + ".tmp-4242-0";
    // This file shares the data file's prefix but not the ".tmp-" part, so a cleanup that matched
    // too broadly would delete it.
    const std::string other = DataFile() + ".notes";
    WriteFile(stale, "{\"half");
    WriteFile(other, "mine");
    StartWith(DataFileWithQueue(Json::array()));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(other)) << "only our temporary files go";
    EXPECT_EQ(FDeviceInfoRepo::Info().DeviceId, kDeviceId);
}

} // namespace
