// The configuration gateway answers from the file of running tests, as the file says now.

#include "ConfigGateway.h"
#include "StubFixture.h"

#include <fstream>

using namespace stubtest;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// The temporary stream closes at the end of the statement, so the new text has replaced the old
// before the next request reads the file.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::trunc) << text;
}

// The body of a configuration request. The defaults describe a device that is in no test and holds
// no test values.
ordered_json Request(const std::string& device, const std::string& running = "",
                     ordered_json held = ordered_json::object()) {
    return {{"runningAbTesting", running},
            {"packageName", "tovalinapp"},
            {"abTestingConfigs", std::move(held)},
            {"campaignMeta", ordered_json::object()},
            {"properties", {{"platform", "linux"}, {"deviceId", device}}}};
}

// The shared value of f_ump_consent is 1 and the variants set 0 and 2, so a 1 in an answer would
// show that no variant was applied.
const char* kTwoVariants = R"({
  "configs": { "fCoreAnalyticActionLogEnable": true, "f_ump_consent": 1 },
  "campaignMeta": { "spring": true },
  "tests": [ { "name": "consent_test",
               "variants": [ { "f_ump_consent": 0, "a": "x" }, { "f_ump_consent": 2, "a": "y" } ] } ]
})";

} // namespace

// One service stays up for the whole test while the file changes under it, so each answer has to
// come from the file's current text.
TEST(ConfigGatewayTest, AnswersTheRunningTestFromTheFileOverHttp) {
    TempDir dir;
    const auto file = dir.path / "tests.json";
    Write(file, R"({"configs": {"fCoreAnalyticShouldNotSendLogToServer": false, "c": 2},
                    "campaignMeta": {"m": true},
                    "tests": [{"name": "t1", "variants": [{"a": 1}]}]})");
    auto service = Started({.configFile = file.string()});

    const Reply reply = Post(*service, kConfig, Request("device-1").dump());
    ASSERT_EQ(reply.status, 200) << reply.body;
    // Comparing parsed JSON ignores the order of object keys. The expected configs are the shared
    // values plus the variant's "a", and abTestingFields names what the variant set.
    EXPECT_EQ(json::parse(reply.body), json::parse(R"({
        "runningAbTesting": "t1", "abTestingFields": ["a"], "campaignMeta": {"m": true},
        "configs": {"fCoreAnalyticShouldNotSendLogToServer": false, "c": 2, "a": 1}})"));
    EXPECT_EQ(service->requests(kConfig), 1);

    // An edit applies to the next request.
    Write(file, R"({"configs": {"c": 3}})");
    // A file without tests gives an empty test name and no fields, and nothing from the earlier
    // answer is left over.
    EXPECT_EQ(json::parse(Post(*service, kConfig, Request("device-1").dump()).body),
              json::parse(R"({"runningAbTesting": "", "abTestingFields": [],
                              "campaignMeta": {}, "configs": {"c": 3}})"));

    // A broken file is the service's fault: 500, which the game treats as a failed fetch.
    Write(file, "{ not json");
    const Reply broken = Post(*service, kConfig, Request("device-1").dump());
    EXPECT_EQ(broken.status, 500);
    // The reply must name the file, so that whoever reads the error knows what to mend.
    EXPECT_NE(broken.body.find("tests.json"), std::string::npos) << broken.body;
}

// With no configFile set, the service still answers 200 with each field present but empty.
TEST(ConfigGatewayTest, WithoutAFileEveryAnswerIsEmpty) {
    auto service = Started();
    const Reply reply = Post(*service, kConfig, Request("d").dump());
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(json::parse(reply.body), json::parse(R"({"runningAbTesting": "",
        "abTestingFields": [], "campaignMeta": {}, "configs": {}})"));
}

// Covers both ways a device gets its variant: from its id when it reports no test, and from the
// values it holds when it does.
TEST(ConfigGatewayTest, DevicesSplitAcrossVariantsAndKeepTheirs) {
    TempDir dir;
    Write(dir.path / "tests.json", kTwoVariants);
    const stub::ConfigGateway gateway((dir.path / "tests.json").string());

    std::set<int> seen;
    for (int i = 0; i < 16; ++i) {
        const std::string device = "device-" + std::to_string(i);
        const ordered_json answer = gateway.Answer(Request(device));
        EXPECT_EQ(answer["runningAbTesting"], "consent_test");
        // Arrays compare in order, so this also checks that the fields follow the order in which
        // the variant lists them.
        EXPECT_EQ(answer["abTestingFields"], ordered_json::parse(R"(["f_ump_consent", "a"])"));
        EXPECT_EQ(answer["configs"]["fCoreAnalyticActionLogEnable"], true);
        EXPECT_EQ(answer["campaignMeta"]["spring"], true);
        EXPECT_EQ(answer, gateway.Answer(Request(device))) << "the same device, the same variant";
        seen.insert(answer["configs"]["f_ump_consent"].get<int>());
    }
    // The ids are distinct but fixed, and the sixteen together must reach both variants.
    EXPECT_EQ(seen, (std::set<int>{0, 2})) << "both variants are handed out";

    // A device reporting a variant's values keeps that variant whatever its id says.
    for (const char* held :
         {R"({"a": "x", "f_ump_consent": 0})", R"({"f_ump_consent": 2, "a": "y"})"}) {
        // Four ids are tried per variant, so the held values have to decide and not the id. The
        // first set lists its keys in another order than the file does, so matching must not
        // depend on key order.
        for (int i = 0; i < 4; ++i) {
            const ordered_json answer = gateway.Answer(
                Request("device-" + std::to_string(i), "consent_test", ordered_json::parse(held)));
            EXPECT_EQ(json(answer["configs"]["a"]), json::parse(held)["a"]) << held;
        }
    }
}

// Calls the gateway directly, without HTTP, to see the exception itself. The gateway is made
// before the file exists, so construction must succeed and the error must come from Answer.
TEST(ConfigGatewayTest, AFileOfTheWrongShapeIsReported) {
    TempDir dir;
    const auto file = dir.path / "tests.json";
    const stub::ConfigGateway gateway(file.string());
    for (const char* text :
         {"", "[]", R"({"configs": []})", R"({"tests": {}})", R"({"tests": [{"variants": [{}]}]})",
          R"({"tests": [{"name": "t", "variants": [1]}]})"}) {
        // The cases are, in turn: empty text, a top-level array, configs as an array, tests as an
        // object, a test without a name, and a variant that is not an object.
        Write(file, text);
        EXPECT_THROW(gateway.Answer(Request("d")), std::runtime_error) << text;
    }
    // The same gateway has to notice that its file has gone, and must throw where a gateway with
    // no file configured gives an empty answer.
    std::filesystem::remove(file);
    EXPECT_THROW(gateway.Answer(Request("d")), std::runtime_error) << "missing file";
}
