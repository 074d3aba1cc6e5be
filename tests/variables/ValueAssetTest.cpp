// Value assets: each type read from sheet text, from JSON and from SetValue's text, written back
// as JSON, bad input refused with one log line and the value kept; run-time and authored values;
// change callbacks held once.

#include "variables/ColorCA.h"
#include "variables/EmbedCollection.h"
#include "variables/ListAsset.h"
#include "variables/StringVariation.h"
#include "variables/ValueAssets.h"
#include "variables/Variable.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

using namespace Mirelo::VariableAsset;

namespace {

using MakeAsset = std::function<std::shared_ptr<Asset>()>;

// Gives a factory instead of an asset: the rows outlive a single test, and each test has to start
// from a fresh default value. The name tune.value reappears in the expected log lines.
template <class A>
MakeAsset Make() {
    return [] { return std::make_shared<A>("tune.value"); };
}

enum class Via { Text, Json, SetValue };

// One read and its outcome. An empty expectedJson means that the read must leave the value as it
// was, which is how a refused input is stated.
struct ValueCase {
    std::string name;
    MakeAsset make;
    Via via;
    std::string input;
    // The asset's JSON form afterwards.
    std::string expectedJson;
    // A line the read logs (partial match); empty when it logs no warning.
    std::string expectedLog;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueReadTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueReadTest, ReadsOrKeepsTheValueAndNamesTheProblemOnce) {
    const ValueCase& c = GetParam();
    std::shared_ptr<Asset> asset = c.make();
    // Taken before the read, as the value a refused input must keep, and before the log capture,
    // so lines from the asset's first use are not counted.
    const std::string before = asset->ToJson();
    engine::ScopedLogCapture log;
    switch (c.via) {
        case Via::Text:
            asset->FromString(c.input);
            break;
        case Via::Json:
            asset->FromJson(c.input);
            break;
        case Via::SetValue:
            asset->SetValue(c.input);
            break;
    }
    EXPECT_EQ(asset->ToJson(), c.expectedJson.empty() ? before : c.expectedJson);
    // Without an expected line only entries of level Warning fail the test, so other levels may be
    // logged. With one, it must appear exactly once, which catches a problem that is reported
    // twice.
    if (c.expectedLog.empty()) {
        EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0u);
    } else {
        EXPECT_EQ(log->Count(c.expectedLog, true), 1u) << "log lines: " << log->entries().size();
    }
}

// Start of the line a refused sheet text logs; the rows add the text itself and match the line in
// part.
const std::string kFail = "tune.value: Parse fail, value [";

// The three ways in differ on bad input. Sheet text abc sets an int to 0 and logs a line, while a
// bad bool, colour or enum name keeps the value. In JSON a bad int keeps the value too, but a bool
// given yes reads False with no line. SetValue turns x into 0 without a line. An enum goes by name
// in sheet text and SetValue but by number in JSON: Complete is written as 6. The 200 nested
// brackets must end in a logged refusal.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueReadTest,
    ::testing::Values(
        // Sheet text, as the config sheet gives it.
        ValueCase{"TextIntTrimmed", Make<IntAsset>(), Via::Text, " 42\r", "42", ""},
        ValueCase{"TextIntNotANumberIsZero", Make<IntAsset>(), Via::Text, "abc", "0",
                  "Parse int fail: val abc"},
        ValueCase{"TextFloatPointDecimal", Make<FloatAsset>(), Via::Text, "1.5", "1.5", ""},
        ValueCase{"TextBoolOne", Make<BoolAsset>(), Via::Text, "1", "True", ""},
        ValueCase{"TextBoolWordRefused", Make<BoolAsset>(), Via::Text, "true", "",
                  kFail + "true] name [tune.value] value length [4]: "},
        ValueCase{"TextStringTrimmed", Make<StringAsset>(), Via::Text, "  hello ", "\"hello\"", ""},
        ValueCase{"TextVector3", Make<Vector3Asset>(), Via::Text, "1,2,3",
                  R"({"x":1.0,"y":2.0,"z":3.0})", ""},
        ValueCase{"TextColorRefused", Make<ColorAsset>(), Via::Text, "#ffffff", "",
                  kFail + "#ffffff]"},
        ValueCase{"TextEnumByName", Make<LoaderStateAsset>(), Via::Text, "Complete", "6", ""},
        ValueCase{"TextEnumUnknownName", Make<LoaderStateAsset>(), Via::Text, "Done", "",
                  kFail + "Done]"},
        ValueCase{"TextEmpty", Make<IntAsset>(), Via::Text, "", "",
                  "tune.value: Invalid value - should not be null or empty!"},
        // JSON.
        ValueCase{"JsonInt", Make<IntAsset>(), Via::Json, "5", "5", ""},
        ValueCase{"JsonIntFraction", Make<IntAsset>(), Via::Json, "5.5", "",
                  "parse json error: not an integer"},
        ValueCase{"JsonIntOutOfRange", Make<IntAsset>(), Via::Json, "99999999999", "",
                  "parse json error: integer out of range"},
        ValueCase{"JsonBroken", Make<IntAsset>(), Via::Json, "{", "", "parse json error: "},
        ValueCase{"JsonEmpty", Make<IntAsset>(), Via::Json, "", "",
                  "Invalid json - should not be null or empty!"},
        ValueCase{"JsonTooDeep", Make<ListIntAsset>(), Via::Json,
                  std::string(200, '[') + std::string(200, ']'), "", "parse json error: "},
        ValueCase{"JsonFloat", Make<FloatAsset>(), Via::Json, "2.25", "2.25", ""},
        ValueCase{"JsonFloatNotANumber", Make<FloatAsset>(), Via::Json, "abc", "",
                  "Parse error: abc"},
        ValueCase{"JsonBoolTrue", Make<BoolAsset>(), Via::Json, "True", "True", ""},
        ValueCase{"JsonBoolAnyCase", Make<BoolAsset>(), Via::Json, "TRUE", "True", ""},
        ValueCase{"JsonBoolQuoted", Make<BoolAsset>(), Via::Json, "\"True\"", "True", ""},
        ValueCase{"JsonBoolOtherTextIgnored", Make<BoolAsset>(), Via::Json, "yes", "False", ""},
        ValueCase{"JsonString", Make<StringAsset>(), Via::Json, R"("x y")", R"("x y")", ""},
        ValueCase{"JsonStringGivenANumber", Make<StringAsset>(), Via::Json, "5", "",
                  "parse json error: not a text"},
        ValueCase{"JsonColor", Make<ColorAsset>(), Via::Json, R"({"r":0.5,"g":0.25,"b":0,"a":1})",
                  R"({"a":1.0,"b":0.0,"g":0.25,"r":0.5})", ""},
        ValueCase{"JsonColorChannelText", Make<ColorAsset>(), Via::Json, R"({"r":"red"})", "",
                  "parse json error: r not a number"},
        ValueCase{"JsonVector2", Make<Vector2Asset>(), Via::Json, R"({"x":1,"y":-2})",
                  R"({"x":1.0,"y":-2.0})", ""},
        ValueCase{"JsonColor2", Make<Color2Asset>(), Via::Json,
                  R"({"Top":{"r":0,"g":0,"b":0,"a":1},"Bottom":{"r":1,"g":1,"b":1,"a":0}})",
                  R"({"Bottom":{"a":0.0,"b":1.0,"g":1.0,"r":1.0},)"
                  R"("Top":{"a":1.0,"b":0.0,"g":0.0,"r":0.0}})",
                  ""},
        ValueCase{"JsonIntList", Make<ListIntAsset>(), Via::Json, "[1,2,3]", "[1,2,3]", ""},
        ValueCase{"JsonIntListBadElement", Make<ListIntAsset>(), Via::Json, R"([1,"a"])", "",
                  "parse json error: [1] not an integer"},
        ValueCase{"JsonEnumNumber", Make<LoaderStateAsset>(), Via::Json, "3", "3", ""},
        ValueCase{"JsonEnumNoMember", Make<LoaderStateAsset>(), Via::Json, "42", "",
                  "parse json error: no member of LoaderState has that number"},
        ValueCase{"JsonLoaderInfo", Make<LoaderAsset>(), Via::Json, R"({"status":6,"error":"x"})",
                  R"({"error":"x","progress":null,"status":6})", ""},
        ValueCase{"JsonLoaderInfoBadStatus", Make<LoaderAsset>(), Via::Json, R"({"status":"6"})",
                  "", "parse json error: status not an integer"},
        ValueCase{"JsonAudioClipNotRead", Make<AudioClipAsset>(), Via::Json, R"({"name":"pop"})",
                  "null", "parse json error: a sound clip is not read from text"},
        // SetValue's text.
        ValueCase{"SetInt", Make<IntAsset>(), Via::SetValue, "12", "12", ""},
        ValueCase{"SetIntLenient", Make<IntAsset>(), Via::SetValue, "x", "0", ""},
        ValueCase{"SetIntEmpty", Make<IntAsset>(), Via::SetValue, "", "", "Value cannot be empty"},
        ValueCase{"SetFloat", Make<FloatAsset>(), Via::SetValue, "2.5", "2.5", ""},
        ValueCase{"SetStringKeepsSpaces", Make<StringAsset>(), Via::SetValue, " a ", R"(" a ")",
                  ""},
        ValueCase{"SetBoolUnsupported", Make<BoolAsset>(), Via::SetValue, "1", "",
                  "Unsupported value with type: Boolean"},
        ValueCase{"SetColorUnsupported", Make<ColorAsset>(), Via::SetValue, "1", "",
                  "Unsupported value with type: Color"},
        ValueCase{"SetEnumByName", Make<LoaderStateAsset>(), Via::SetValue, "Error", "3", ""},
        ValueCase{"SetEnumUnknownKept", Make<LoaderStateAsset>(), Via::SetValue, "Nope", "", ""},
        ValueCase{"SetListAsJson", Make<ListIntAsset>(), Via::SetValue, "[4,5]", "[4,5]", ""},
        ValueCase{"SetListBrokenKept", Make<ListIntAsset>(), Via::SetValue, "[x", "", ""}),
    [](const ::testing::TestParamInfo<ValueCase>& i) { return i.param.name; });

// Every value written as JSON reads back to the same JSON.
class ValueRoundTripTest : public ::testing::TestWithParam<ValueCase> {};

// Writes a value out, reads it into a second, fresh asset and compares the two texts. The capture
// starts after the first read, so only the reading back has to be free of warnings.
TEST_P(ValueRoundTripTest, JsonReadsBackTheSame) {
    const ValueCase& c = GetParam();
    std::shared_ptr<Asset> written = c.make();
    written->FromJson(c.input);
    std::shared_ptr<Asset> read = c.make();
    engine::ScopedLogCapture log;
    read->FromJson(written->ToJson());
    EXPECT_EQ(read->ToJson(), written->ToJson());
    // Needed beside the comparison above: if both reads failed, both assets would hold the default
    // and still match each other.
    EXPECT_EQ(written->ToJson(), c.expectedJson);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ValueRoundTripTest,
    ::testing::Values(
        ValueCase{"Int", Make<IntAsset>(), Via::Json, "-17", "-17", ""},
        ValueCase{"Float", Make<FloatAsset>(), Via::Json, "0.125", "0.125", ""},
        ValueCase{"Bool", Make<BoolAsset>(), Via::Json, "True", "True", ""},
        ValueCase{"String", Make<StringAsset>(), Via::Json, R"("a\"b")", R"("a\"b")", ""},
        ValueCase{"Vector3", Make<Vector3Asset>(), Via::Json, R"({"x":1,"y":2,"z":3})",
                  R"({"x":1.0,"y":2.0,"z":3.0})", ""},
        ValueCase{"StringList", Make<ListStringAsset>(), Via::Json, R"(["a","b"])", R"(["a","b"])",
                  ""},
        ValueCase{"ColorList", Make<ListColorAsset>(), Via::Json, R"([{"r":1,"g":0,"b":0,"a":1}])",
                  R"([{"a":1.0,"b":0.0,"g":0.0,"r":1.0}])", ""}),
    [](const ::testing::TestParamInfo<ValueCase>& i) { return i.param.name; });

struct NameCase {
    std::string name;
    std::string assetName;
    std::string variableName;
    std::string cacheName;
};
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class VariableNameTest : public ::testing::TestWithParam<NameCase> {};

// The variable name drops each dot and raises the letter after it, so level.max.count gives
// levelMaxCount; a run of dots raises one letter and a trailing dot just goes. The cache name
// swaps dots one for one for underscores, so a..b keeps its length as a__b but shortens to aB as a
// variable name.
TEST_P(VariableNameTest, DotsDropAndTheNextLetterIsUpperCased) {
    const NameCase& c = GetParam();
    IntAsset asset(c.assetName);
    EXPECT_EQ(asset.getAssetVariableName(), c.variableName);
    EXPECT_EQ(asset.CacheName(), c.cacheName);
}

INSTANTIATE_TEST_SUITE_P(Names, VariableNameTest,
                         ::testing::Values(NameCase{"Dotted", "level.max.count", "levelMaxCount",
                                                    "level_max_count"},
                                           NameCase{"Plain", "speed", "speed", "speed"},
                                           NameCase{"DoubleDot", "a..b", "aB", "a__b"},
                                           NameCase{"TrailingDot", "x.", "x", "x_"}),
                         [](const ::testing::TestParamInfo<NameCase>& i) { return i.param.name; });

// A name set by hand replaces the derived one, which would be levelMax here.
TEST(VariableName, ASetVariableNameWins) {
    IntAsset asset("level.max");
    asset._variableName = "custom";
    EXPECT_EQ(asset.getAssetVariableName(), "custom");
}

// The first write of 4 differs from the default 0 and notifies in both rounds; the second is
// dropped only while ShouldCheckChange is true. That makes one call when checking and two when
// not.
TEST(AssetWrite, TheSameValueTwiceNotifiesOnceWhileCheckingChanges) {
    for (bool check : {true, false}) {
        IntAsset asset("n");
        asset.ShouldCheckChange = check;
        int calls = 0, events = 0;
        // The two ways to listen differ in the callback: AddListener passes the new value,
        // AddListenner passes nothing. Each counter's address serves as the listener's key.
        asset.AddListener(&calls, [&calls](const int&) { ++calls; });
        asset.AddListenner(&events, [&events] { ++events; });
        asset.Value(4);
        asset.Value(4);
        EXPECT_EQ(calls, check ? 1 : 2) << "checking changes: " << check;
        EXPECT_EQ(events, calls);
    }
}

// A runtime asset keeps the authored _value apart from the _current it plays with. The 9 acts as a
// leftover: the first read replaces it with the default 0, the later write goes to the runtime
// value, and the authored 5 stays.
TEST(AssetWrite, ARuntimeValueStartsAtTheDefaultAndLeavesTheAuthoredOne) {
    IntAsset asset("n");
    asset.mode = AssetMode::Runtime;
    asset._value = 5;
    asset._current = 9;
    EXPECT_EQ(asset.Value(), 0);
    asset.Value(3);
    EXPECT_EQ(asset.Value(), 3);
    EXPECT_EQ(asset._value, 5);
    EXPECT_EQ(asset.ToJson(), "3");
}

// ToJson has to start the asset up just as a read does; otherwise the leftover 9 or true would be
// written out. The bool goes through the same check with its own text form, False.
TEST(AssetWrite, ARuntimeValueIsWrittenAsTheDefaultBeforeItsFirstRead) {
    IntAsset number("n");
    number.mode = AssetMode::Runtime;
    number._current = 9;
    EXPECT_EQ(number.ToJson(), "0");
    BoolAsset flag("b");
    flag.mode = AssetMode::Runtime;
    flag._current = true;
    EXPECT_EQ(flag.ToJson(), "False");
}

// A parent that counts how often its children ask it to connect them.
class CountingParent : public Asset, public IParentAsset {
public:
    using Asset::Asset;
    void ConnectChildren() override { ++connects; }
    int connects = 0;
};

TEST(AssetWrite, TheFirstUseAsksTheParentToConnectItsChildren) {
    auto parent = std::make_shared<CountingParent>("parent");
    IntAsset child("child");
    // The link does not keep the parent alive, as its use through lock() further down shows, so
    // the local shared_ptr has to last for the test.
    child.parentAsset = parent;
    // The write is the first use and triggers the request; the read after it must not ask again.
    child.Value(2);
    (void)child.Value();
    EXPECT_EQ(parent->connects, 1);
}

TEST(AssetWrite, WhileAuthoringBothValuesTakeTheWrite) {
    // SetPlaying is static and so acts on all assets in the process; it is set back to true before
    // the checks, because the other tests count on play mode, where a runtime write leaves _value
    // alone.
    Asset::SetPlaying(false);
    IntAsset asset("n");
    asset.mode = AssetMode::Runtime;
    asset.Value(7);
    Asset::SetPlaying(true);
    EXPECT_EQ(asset._value, 7);
    EXPECT_EQ(asset._current, 7);
}

TEST(AssetWrite, AnUnknownModeChangesNothingAndSaysSo) {
    IntAsset asset("n");
    asset._value = 2;
    // 7 is no supported mode; the cast forces it in. _value is set directly beforehand, because a
    // write in this mode is refused.
    asset.mode = static_cast<AssetMode>(7);
    engine::ScopedLogCapture log;
    asset.Value(3);
    EXPECT_EQ(asset._value, 2);
    EXPECT_EQ(log->Count("Something wrong - unsupported mode: 7"), 1u);
}

TEST(AssetWrite, InitTwiceWarnsByName) {
    IntAsset asset("speed.max");
    (void)asset.Value();
    engine::ScopedLogCapture log;
    // The read above has already initialised the asset, so this second, explicit call is the one
    // that warns.
    asset.Init();
    EXPECT_EQ(log->Count("speed.max ---> Inited before"), 1u);
}

// A listener is known by the address given as its key, so adding under the same key twice leaves
// one callback. A null callback must do no harm when the value is written or when its key is
// removed.
TEST(AssetListeners, ACallbackIsHeldOnceAndLeavesWhenRemoved) {
    FloatAsset asset("f");
    int calls = 0;
    const int key = 0;
    asset.AddListener(&key, [&calls](const float&) { ++calls; });
    asset.AddListener(&key, [&calls](const float&) { ++calls; });
    asset.AddListener(&calls, nullptr);
    asset.Value(1.f);
    EXPECT_EQ(calls, 1);
    asset.RemoveListener(&key);
    asset.RemoveListener(&calls);
    asset.Value(2.f);
    EXPECT_EQ(calls, 1);
}

// The callback changes the listener list while the asset is still notifying. The notification has
// to stand this, and the second write must find nobody to call.
TEST(AssetListeners, ACallbackThatRemovesItselfRunsOnce) {
    IntAsset asset("i");
    int calls = 0;
    asset.AddListener(&calls, [&](const int&) {
        ++calls;
        asset.RemoveListener(&calls);
    });
    asset.Value(1);
    asset.Value(2);
    EXPECT_EQ(calls, 1);
}

TEST(AssetOther, FromOtherAssetTakesItsValue) {
    IntAsset from("a"), to("b");
    from.Value(11);
    to.FromOtherAsset(from);
    EXPECT_EQ(to.Value(), 11);
    engine::ScopedLogCapture log;
    Asset plain("plain");
    plain.FromJson("{}");
    plain.FromOtherAsset(from);
    EXPECT_EQ(log->Count("Child class of Asset should override FromJson()"), 1u);
    EXPECT_EQ(log->Count("Child class of Asset should override FromOtherAsset()"), 1u);
}

TEST(AssetOther, AMissingAssetReadsAsTheDefault) {
    std::shared_ptr<IntAsset> none;
    EXPECT_EQ(ValueOf(none), 0);
    // V::Int holds either a constant or an asset. A null asset reads as the default 0 instead of
    // failing, just as ValueOf does for a null pointer.
    V::Int constant(4);
    EXPECT_EQ(constant.Value(), 4);
    auto asset = std::make_shared<IntAsset>("i");
    asset->Value(6);
    V::Int bound(asset);
    EXPECT_EQ(static_cast<int>(bound), 6);
    V::Int missing(std::shared_ptr<IntAsset>{});
    EXPECT_EQ(missing.Value(), 0);
}

// The value goes 0, 1, 2, 1, and each step is a write that notifies, which makes three calls.
TEST(AssetOther, IncrementAndDecrementWriteTheValue) {
    IntAsset asset("i");
    int calls = 0;
    asset.AddListener(&calls, [&calls](const int&) { ++calls; });
    ++asset;
    ++asset;
    --asset;
    EXPECT_EQ(asset.Value(), 1);
    EXPECT_EQ(calls, 3);
}

TEST(AssetOther, AClampedFloatStaysInItsRange) {
    FloatClampAsset asset("f");
    asset.min = -1;
    asset.max = 2;
    asset.Value(5.f);
    EXPECT_EQ(asset.Value(), 2.f);
    asset.Value(-3.f);
    EXPECT_EQ(asset.Value(), -1.f);
}

TEST(AssetOther, APlatformTextReadsThePlatformsOwn) {
    PlatformStringAsset asset("store.url");
    asset.default_Value = "desktop";
    asset.android_Value = "play";
    asset.iOS_Value = "appstore";
    EXPECT_EQ(asset.Value(), "desktop");
    // The platform is a field of the asset, so the test can switch it at run time. Reads and
    // writes both go to the chosen platform's text, and the default text stays as it was.
    asset.platform = BuildPlatform::Android;
    EXPECT_EQ(asset.Value(), "play");
    asset.Value(std::string("play2"));
    EXPECT_EQ(asset.android_Value, "play2");
    EXPECT_EQ(asset.default_Value, "desktop");
}

TEST(AssetOther, AVariationFollowsItsControl) {
    auto control = std::make_shared<BoolAsset>("hard");
    auto easy = std::make_shared<StringAsset>("easy");
    auto hard = std::make_shared<StringAsset>("hard");
    easy->Value(std::string("Easy"));
    hard->Value(std::string("Hard"));
    StringVariation variation("title");
    variation.variation.control = control;
    // The bool control picks by position: false takes the first option, true the second. A change
    // of the control shows at the next read.
    variation.variation.listOptions = {easy, hard};
    EXPECT_EQ(variation.Value(), "Easy");
    control->Value(true);
    EXPECT_EQ(variation.Value(), "Hard");
    variation.variation.control = nullptr;
    engine::ScopedLogCapture log;
    variation.variation.Value();
    EXPECT_EQ(log->Count("ControlVI should not be null: null"), 1u);
}

TEST(AssetOther, AChannelColourFollowsItsChannels) {
    ColorCA colour("tint");
    colour.r = std::make_shared<FloatAsset>("r");
    colour.a = std::make_shared<FloatAsset>("a");
    colour.a->Value(1.f);
    // Connect comes after the channels are assigned and also picks up what they already hold: the
    // alpha of 1 was written before it. g and b have no asset and read as 0. Writing the colour
    // goes the other way, into the channel assets that exist.
    colour.Connect();
    colour.r->Value(0.5f);
    EXPECT_EQ(colour.Value(), engine::Color(0.5f, 0, 0, 1));
    colour.Value(engine::Color(0.25f, 0, 0, 0.5f));
    EXPECT_EQ(colour.r->Value(), 0.25f);
    EXPECT_EQ(colour.a->Value(), 0.5f);
}

} // namespace

namespace {

// The collection keys assets by variable name, so bar.count is found as barCount and all three
// assets compete for one place. Only a higher version takes it: after 2, both 1 and 2 are refused
// and 3 replaces. A refused asset leaves the entry as it was.
TEST(EmbedCollection, ANewerVersionReplacesTheAssetHeld) {
    auto collection = std::make_shared<EmbedCollection>("embedded");
    auto first = std::make_shared<IntAsset>("bar.count");
    auto older = std::make_shared<IntAsset>("bar.count");
    auto newer = std::make_shared<IntAsset>("bar.count");
    EXPECT_TRUE(collection->Embed(first, 2));
    EXPECT_FALSE(collection->Embed(older, 1));
    EXPECT_FALSE(collection->Embed(older, 2));
    EXPECT_EQ(collection->Find("barCount"), first);
    EXPECT_TRUE(collection->Embed(newer, 3));
    EXPECT_EQ(collection->Find("barCount"), newer);
    EXPECT_EQ(collection->Value().size(), 1u);
    EXPECT_EQ(collection->versions.at("barCount"), 3);
    collection->ConnectChildren();
    EXPECT_EQ(newer->parentAsset.lock(), collection);
    EXPECT_EQ(collection->Find("none"), nullptr);
}

} // namespace
