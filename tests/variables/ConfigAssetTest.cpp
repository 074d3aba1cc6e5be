// The config asset filled from a designer sheet: good rows set their assets, bad rows are set
// aside and named once, comments and repeated keys, the cached sheet, and the download with its
// retries.

#include "variables/ConfigAsset.h"
#include "variables/ValueAssets.h"

#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "sdk/core/HttpRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <ostream>
#include <string>

using namespace Mirelo::VariableAsset;

namespace {

// A memory-only preference store, installed for one test.
struct FreshPrefs {
    // Starting from an empty store keeps a sheet cached by one test out of the next.
    FreshPrefs() { engine::PlayerPrefs::Use(std::make_shared<engine::Preferences>("")); }
    ~FreshPrefs() { engine::PlayerPrefs::Use(nullptr); }
};

// A config of an int, a float, a bool and a text, named as designers name them.
struct Config {
    // The member initializers have already made the assets when this body runs. The starting state
    // is 1|9.5|False|Boltwood, which the sheet cases fall back on wherever no good row applies.
    Config() {
        // The null slot is deliberate: the config must log it and carry on with the other assets.
        config->_value = {speed, gravity, hard, title, nullptr};
        speed->Value(1);
        gravity->Value(9.5f);
        title->Value(std::string("Boltwood"));
    }
    // A sheet addresses this asset as barSpeed, the dotted name joined in camel case. The dotted
    // name itself is not a valid key in a sheet.
    std::shared_ptr<IntAsset> speed = std::make_shared<IntAsset>("bar.speed");
    std::shared_ptr<FloatAsset> gravity = std::make_shared<FloatAsset>("world.gravity");
    std::shared_ptr<BoolAsset> hard = std::make_shared<BoolAsset>("hard");
    std::shared_ptr<StringAsset> title = std::make_shared<StringAsset>("title");
    std::shared_ptr<ConfigAsset> config = std::make_shared<ConfigAsset>("game.config");

    // Uses ToJson for the float because std::to_string would give 9.500000 instead of 9.5.
    std::string Values() {
        return std::to_string(speed->Value()) + "|" + gravity->ToJson() + "|" + hard->ToJson() +
               "|" + title->Value();
    }
};

// The expected text covers all four assets, so a row that changes the wrong one shows up too.
struct SheetCase {
    std::string name;
    std::string tsv;
    // speed|gravity|hard|title afterwards.
    std::string expected;
    // Lines naming what was set aside, each expected once.
    std::vector<std::string> warnings;
};
void PrintTo(const SheetCase& c, std::ostream* os) {
    *os << c.name;
}

class ConfigSheetTest : public ::testing::TestWithParam<SheetCase> {};

// Each case gets its own Config, so nothing applied by one sheet is left for another.
TEST_P(ConfigSheetTest, GoodRowsApplyAndBadRowsAreNamedOnce) {
    const SheetCase& c = GetParam();
    Config cfg;
    engine::ScopedLogCapture log;
    cfg.config->FromTSV(c.tsv);
    EXPECT_EQ(cfg.Values(), c.expected);
    for (const std::string& warning : c.warnings)
        EXPECT_EQ(log->Count(warning, true), 1u) << warning;
    // "Asset null" for the empty slot in the list, plus the expected ones.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), c.warnings.size() + 1);
}

// A bad row does not stop the sheet: in BadRowsSetAside the title after two bad rows still
// applies, and the rejected assets keep their values. Further tabs in a value are taken out and
// the pieces joined, so "Bol", tab, "ts" becomes "Bolts". BinaryNoise passes the length 16
// explicitly, because a plain C string would end at the zero byte after the first 11 bytes.
INSTANTIATE_TEST_SUITE_P(
    Sheets, ConfigSheetTest,
    ::testing::Values(
        SheetCase{"AllGood",
                  "barSpeed\t3\nworldGravity\t2.5\nhard\t1\ntitle\tBolts\n",
                  "3|2.5|True|Bolts",
                  {}},
        SheetCase{"WindowsLineEnds", "barSpeed\t4\r\ntitle\tBolts\r\n", "4|9.5|False|Bolts", {}},
        SheetCase{"NoLastLineEnd", "barSpeed\t5", "5|9.5|False|Boltwood", {}},
        SheetCase{"LaterKeyWins", "barSpeed\t3\nbarSpeed\t8\n", "8|9.5|False|Boltwood", {}},
        SheetCase{"CommentedKeySkipped", "//barSpeed\t3\n// note\tx\n", "1|9.5|False|Boltwood", {}},
        SheetCase{"UnknownKeysIgnored", "nobody\t3\nbar.speed\t4\n", "1|9.5|False|Boltwood", {}},
        SheetCase{"FurtherTabsDropped", "title\tBol\tts\n", "1|9.5|False|Bolts", {}},
        SheetCase{"BadRowsSetAside",
                  "barSpeed\t6\nhard\tyes\nworldGravity\t\ntitle\tNew\n",
                  "6|9.5|False|New",
                  {"hard: Parse fail, value [yes] name [hard] value length [3]: ",
                   "world.gravity: Invalid value - should not be null or empty!"}},
        SheetCase{"BinaryNoise",
                  std::string("barSpeed\t7\n\0\xff\t\x01\n", 16),
                  "7|9.5|False|Boltwood",
                  {}},
        SheetCase{"Empty", "", "1|9.5|False|Boltwood", {}}),
    [](const ::testing::TestParamInfo<SheetCase>& i) { return i.param.name; });

// Of three assets only one is indexed: the second "dup" loses to the first and the empty name is
// left out. Values are applied through that index, so 4 reaches the first asset and the second
// stays at 0.
TEST(ConfigAsset, TheIndexSkipsEmptyNamesAndKeepsTheFirstOfAName) {
    auto first = std::make_shared<IntAsset>("dup");
    auto second = std::make_shared<IntAsset>("dup");
    auto unnamed = std::make_shared<IntAsset>("");
    ConfigAsset config("c");
    config._value = {first, second, unnamed};
    const auto& index = config.DictConfig();
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index.at("dup"), first);
    config.FromDictionary({{"dup", "4"}});
    EXPECT_EQ(first->Value(), 4);
    EXPECT_EQ(second->Value(), 0);
}

// The keys come out in alphabetical order, not list order. Numbers are written bare, while a bool
// is written as the text "True" or "False" and must be read back from it. A key without an asset
// is ignored on reading.
TEST(ConfigAsset, JsonNamesEachAssetByVariableName) {
    Config cfg;
    const std::string json = cfg.config->ToJson();
    EXPECT_EQ(json, R"({"barSpeed":1,"hard":"False","title":"Boltwood","worldGravity":9.5})");
    Config other;
    other.config->FromJson(R"({"barSpeed":12,"hard":"True","title":"Other","unknown":1})");
    EXPECT_EQ(other.Values(), "12|9.5|True|Other");
}

// The sheet's address doubles as its preference key. The first InitCache finds no entry and must
// leave the speed at 1; the second finds the stored row and sets 9.
TEST(ConfigAsset, TheCachedSheetIsAppliedAtStart) {
    FreshPrefs prefs;
    Config cfg;
    cfg.config->TSV_configUrl = "http://127.0.0.1/sheet.tsv";
    cfg.config->InitCache();
    EXPECT_EQ(cfg.speed->Value(), 1) << "nothing cached yet";
    engine::PlayerPrefs::SetString(cfg.config->TSV_configUrl, "barSpeed\t9\n");
    cfg.config->InitCache();
    EXPECT_EQ(cfg.speed->Value(), 9);
}

// The stand-in network for one test: answers from `reply`, counting the exchanges.
class ConfigDownloadTest : public ::testing::Test {
protected:
    // The counter goes up before the reply is asked for, so reply gets 1 for the first exchange.
    // The handler captures the fixture and has to be taken out again before the fixture is gone.
    void SetUp() override {
        Orvane::HttpRequest::UseTransport([this](const Orvane::HttpRequest& request) {
            ++calls;
            lastMethod = request.RequestType;
            return reply(calls.load());
        });
        cfg.config->TSV_configUrl = "http://127.0.0.1:9/sheet.tsv";
        // Raised for each attempt and not once per download, as the six-failure test shows.
        cfg.config->OnBeginLoad = [this] { ++begun; };
        cfg.config->OnLoadError = [this] { ++errors; };
        cfg.config->OnLoadComplete = [this] { ++completed; };
    }
    void TearDown() override { Orvane::HttpRequest::UseTransport(nullptr); }
    // True on either outcome, so a wait also ends when the download fails. The tests then check
    // which of the two counters moved.
    bool Finished() { return errors + completed > 0; }

    // Declared first and so destroyed last, which keeps the preference store installed while the
    // engine and the config are torn down.
    FreshPrefs prefs;
    engine::Headless headless;
    Config cfg;
    // Must be set before Download, since calling an empty std::function throws.
    std::function<Orvane::HttpRequest::Reply(int)> reply;
    std::atomic<int> calls{0};
    std::string lastMethod;
    int begun = 0, errors = 0, completed = 0;
};

// Follows a sheet from the reply to the assets and into the preferences, where the text is kept
// unchanged under the address that InitCache reads.
TEST_F(ConfigDownloadTest, ASheetDownloadedIsAppliedAndKept) {
    reply = [](int) { return Orvane::HttpRequest::Reply{200, "barSpeed\t21\ntitle\tFresh\n", ""}; };
    engine::ScopedLogCapture log;
    cfg.config->Download();
    // The limit of 36000 ends the wait if neither outcome arrives, and the assertion then skips
    // checks that would mean nothing.
    ASSERT_TRUE(headless.RunUntil([this] { return Finished(); }, 60 * 60 * 10));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(lastMethod, "GET");
    EXPECT_EQ(cfg.Values(), "21|9.5|False|Fresh");
    EXPECT_EQ(engine::PlayerPrefs::GetString(cfg.config->TSV_configUrl),
              "barSpeed\t21\ntitle\tFresh\n");
    EXPECT_EQ(log->Count("Begin download config"), 1u);
}

// Failures are retried silently until the sixth, and only then is the error raised, once. Nothing
// is applied or cached, so the speed stays at 1 and the preference key is absent.
TEST_F(ConfigDownloadTest, SixFailuresInARowRaiseTheError) {
    reply = [](int) { return Orvane::HttpRequest::Reply{0, "", "connection refused"}; };
    cfg.config->Download();
    ASSERT_TRUE(headless.RunUntil([this] { return Finished(); }, 60 * 60 * 10));
    EXPECT_EQ(calls.load(), 6);
    EXPECT_EQ(begun, 6);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(cfg.speed->Value(), 1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(cfg.config->TSV_configUrl));
}

// Calls 1 and 2 answer 503 and call 3 answers 200. The body "busy" of a failed answer must not be
// taken for a sheet, and the earlier failures must not raise the error.
TEST_F(ConfigDownloadTest, ARetryThatSucceedsCompletes) {
    reply = [](int call) {
        return call < 3 ? Orvane::HttpRequest::Reply{503, "busy", ""}
                        : Orvane::HttpRequest::Reply{200, "barSpeed\t2\n", ""};
    };
    cfg.config->Download();
    ASSERT_TRUE(headless.RunUntil([this] { return Finished(); }, 60 * 60 * 10));
    EXPECT_EQ(calls.load(), 3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(cfg.config->RetryCount, 3);
    EXPECT_EQ(cfg.speed->Value(), 2);
}

} // namespace

namespace {

TEST_F(ConfigDownloadTest, AnOversizedSheetIsAppliedAndKeptCut) {
    std::string sheet = "barSpeed\t5\n";
    // The first row takes 11 bytes and the filler 4,194,393, which makes 4,194,404 in all, 100
    // more than the limit of 4,194,304. The cut falls in the filler, so the speed row stays whole,
    // and the filler has no tab that could make it a row with a value.
    sheet += std::string((size_t{4} << 20) + 100 - sheet.size(), '#');
    reply = [sheet](int) { return Orvane::HttpRequest::Reply{200, sheet, ""}; };
    engine::ScopedLogCapture log;
    cfg.config->Download();
    ASSERT_TRUE(headless.RunUntil([this] { return Finished(); }, 60 * 60 * 10));
    EXPECT_EQ(cfg.speed->Value(), 5);
    // The cache holds the shortened sheet, not the full reply.
    EXPECT_EQ(engine::PlayerPrefs::GetString(cfg.config->TSV_configUrl).size(), size_t{4} << 20);
    EXPECT_EQ(log->Count("game.config: sheet longer than 4194304 bytes, the rest set aside"), 1u);
}

} // namespace
