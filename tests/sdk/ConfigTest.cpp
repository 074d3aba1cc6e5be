/*
 * Checks how configuration values travel from the gateway's answer into typed classes. An answer,
 * fetched during OrvaneMain::Init or put in place with FConfigRepo::Store, is split into testing
 * and other values, and OrvaneConfig::Instance converts its keys into the fields of the class
 * asked for. Stored values outlive a restart and are sent back in the next ConfigRequest. The
 * tests that store by hand call Invalidate before reading through OrvaneConfig, while those that
 * fetch choose their service first and then run frames until the start has finished.
 */
#include "SdkFixture.h"

#include "engine/core/Log.h"
#include "sdk/config/ConfigClasses.h"
#include "sdk/config/ConfigRequest.h"
#include "sdk/config/FConfigRepo.h"
#include "sdk/config/OrvaneConfig.h"
#include "sdk/core/OrvaneMain.h"

#include <fstream>

namespace {

using namespace Orvane;
using sdktest::SdkFixture;

class ConfigTest : public SdkFixture {
protected:
    // The temporary stream is closed at the end of its statement, so the file is complete before
    // its path is handed to the service.
    std::string WriteTests(const Json& file) {
        const std::string path = dataDir + "/tests.json";
        std::ofstream(path) << file.dump();
        return path;
    }
    // Drives frames until the start leaves Processing, whether it succeeded or not. A failed
    // ASSERT leaves only this helper and not the calling test, so callers check the resulting
    // state themselves. The service and any event handler have to be set up before the call.
    void InitAndWait() {
        OrvaneMain::Init();
        ASSERT_TRUE(PumpUntil([] { return OrvaneMain::InitState() != ExecState::Processing; }));
        Pump(2); // the update event goes through the main-thread dispatcher
    }
};

// The one test offers a single variant, so the value of levelConfig does not depend on which
// variant is picked.
const Json kTests = {
    {"configs", {{"f_ump_consent", 2}, {"fCoreAnalyticActionLogEnable", true}, {"unused", 1}}},
    {"campaignMeta", {{"spring", true}}},
    {"tests", {{{"name", "levels_ab"}, {"variants", {{{"levelConfig", "option1"}}}}}}},
};

TEST_F(ConfigTest, FirstInstallWithoutNetworkUsesDefaultsAndStillInitialises) {
    UseNoService();
    InitAndWait();
    EXPECT_EQ(OrvaneMain::InitState(), ExecState::Succeed);
    // The two states are separate: the fetch failed, yet the start as a whole succeeded.
    EXPECT_EQ(OrvaneConfig::UpdateFromNet(), ExecState::Failed);
    EXPECT_EQ(OrvaneConfig::Instance<OrvaneUMPConfig>()->f_ump_consent, 1);
    EXPECT_EQ(OrvaneConfig::Instance<ABTestingConfig>()->levelConfig, "");
    EXPECT_EQ(OrvaneConfig::AbTestingString(), "");
}

TEST_F(ConfigTest, TheAnswerFillsTypedClassesSurvivesARestartAndAFailedFetchKeepsIt) {
    stub::StubOptions options;
    options.configFile = WriteTests(kTests);
    UseStub(options);
    int told = 0;
    // Added before the start, so the update cannot pass unseen; the count of 1 below also rules
    // out a repeated event.
    OrvaneConfig::OnUpdateFromNet().Add("test", [&] { ++told; });
    InitAndWait();
    EXPECT_EQ(OrvaneConfig::UpdateFromNet(), ExecState::Succeed);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(OrvaneConfig::Instance<OrvaneUMPConfig>()->f_ump_consent, 2);
    EXPECT_FALSE(OrvaneConfig::Instance<OrvaneUMPConfig>()->f_reset_cmp)
        << "no key keeps the default";
    EXPECT_EQ(OrvaneConfig::Instance<ABTestingConfig>()->levelConfig, "option1");
    EXPECT_TRUE(OrvaneConfig::Instance<AnalyticConfig>()->fCoreAnalyticActionLogEnable);
    EXPECT_EQ(OrvaneConfig::RunningAbTesting(), "levels_ab");
    EXPECT_EQ(OrvaneConfig::AbTestingString(), "levelConfig:option1");
    Stop();

    // The next start's gateway answers 500: the stored values stay in force.
    Restart();
    // Set before InitAndWait, because the fetch happens during the start.
    service->SetFixedStatus(500);
    // Built before this run has fetched anything, so the running test, its value and the campaign
    // data can only come from what the previous run stored.
    const Json request = ConfigRequest::Build().ToJson();
    EXPECT_EQ(request["runningAbTesting"], "levels_ab");
    EXPECT_EQ(request["abTestingConfigs"], Json({{"levelConfig", "option1"}}));
    EXPECT_EQ(request["campaignMeta"], Json({{"spring", true}}));
    InitAndWait();
    EXPECT_EQ(OrvaneMain::InitState(), ExecState::Succeed);
    EXPECT_EQ(OrvaneConfig::UpdateFromNet(), ExecState::Failed);
    EXPECT_EQ(OrvaneConfig::Instance<OrvaneUMPConfig>()->f_ump_consent, 2);
    EXPECT_EQ(OrvaneConfig::Instance<ABTestingConfig>()->levelConfig, "option1");
}

TEST_F(ConfigTest, TestingAndNonTestValuesSplitByTheNamedFields) {
    ConfigResponse answer;
    // The field b is named but has no value in the answer, so it appears in neither part.
    answer.abTestingFields = {"a", "b"};
    answer.configs = Json{{"a", 1}, {"c", 2}};
    FConfigRepo::Store(answer);
    // Keep this after Store and before the first read through OrvaneConfig.
    OrvaneConfig::Invalidate();
    EXPECT_EQ(FConfigRepo::TestingConfigs(), Json({{"a", 1}}));
    EXPECT_EQ(FConfigRepo::NonTestConfigs(), Json({{"c", 2}}));
    EXPECT_EQ(OrvaneConfig::AbTestingString(), "a:1");
}

TEST_F(ConfigTest, TestingValuesFollowTheOrderOfTheNamedFields) {
    ConfigResponse answer;
    // Order comes from this list, not from configs, and the repeated b counts once, at its first
    // place. The result is b then a, joined as "b:x_a:1"; c is not named and stays outside the
    // test.
    answer.abTestingFields = {"b", "a", "b"};
    answer.configs = Json{{"a", 1}, {"b", "x"}, {"c", 2}};
    FConfigRepo::Store(answer);
    OrvaneConfig::Invalidate();
    // The dumped text makes the key order part of the check.
    EXPECT_EQ(JsonUtil::Dump(FConfigRepo::TestingConfigs()), R"({"b":"x","a":1})");
    EXPECT_EQ(FConfigRepo::NonTestConfigs(), Json({{"c", 2}}));
    EXPECT_EQ(OrvaneConfig::AbTestingString(), "b:x_a:1");
}

TEST_F(ConfigTest, AValueOfTheWrongTypeKeepsOnlyThatFieldsDefaultWithAnError) {
    ConfigResponse answer;
    answer.configs = Json{{"f_ump_consent", "two"}, {"f_reset_cmp", true}};
    FConfigRepo::Store(answer);
    OrvaneConfig::Invalidate();
    // Capturing starts after the store, so the single error counted below comes from converting
    // the values when the instance is asked for.
    engine::ScopedLogCapture log;
    const auto config = OrvaneConfig::Instance<OrvaneUMPConfig>();
    EXPECT_EQ(config->f_ump_consent, 1);
    EXPECT_TRUE(config->f_reset_cmp);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log->Contains("f_ump_consent"));
}

TEST_F(ConfigTest, PlainTextNumbersAndBooleansConvertToTheFieldsType) {
    ConfigResponse answer;
    // Text holding a number fits a number field and a 1 fits a boolean. Only text that cannot be
    // read as the field's type, like "two" in the test before, falls back to the default.
    answer.configs = Json{{"f_ump_consent", "2"}, {"f_reset_cmp", 1}};
    FConfigRepo::Store(answer);
    OrvaneConfig::Invalidate();
    engine::ScopedLogCapture log;
    auto config = OrvaneConfig::Instance<OrvaneUMPConfig>();
    EXPECT_EQ(config->f_ump_consent, 2);
    EXPECT_TRUE(config->f_reset_cmp);

    answer.configs = Json{{"f_ump_consent", 0}, {"f_reset_cmp", "true"}};
    FConfigRepo::Store(answer);
    OrvaneConfig::Invalidate();
    // The instance is fetched anew after Invalidate, so that the checks see the second answer.
    config = OrvaneConfig::Instance<OrvaneUMPConfig>();
    EXPECT_EQ(config->f_ump_consent, 0);
    EXPECT_TRUE(config->f_reset_cmp);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

TEST_F(ConfigTest, TheRequestCarriesTheDeviceAndPlayerFactsInOrder) {
    const Json p = ConfigRequest::Build().ToJson()["properties"];
    std::vector<std::string> keys;
    for (const auto& [k, v] : p.items())
        keys.push_back(k);
    const std::vector<std::string> expected = {
        "platform",      "appversion",     "deviceId",   "deviceName", "deviceOs",
        "firstLogin",    "installVersion", "accountId",  "level",      "adLtv",
        "interAdCount",  "rewardAdCount",  "inAppCount", "inAppMax",   "inAppTotal",
        "inAppCurrency", "retentionDay"};
    // Guards the iterator arithmetic below. The 17 there is the length of expected and must change
    // with it; further keys may follow these without failing the test.
    ASSERT_GE(keys.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 17), expected);
    // Without recorded ads the value is null rather than 0.
    EXPECT_TRUE(p["adLtv"].is_null());
    EXPECT_EQ(p["inAppCurrency"], "unknown");
    EXPECT_EQ(p["retentionDay"], 0);
}

} // namespace
