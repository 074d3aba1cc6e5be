/*
 * Checks how a player record turns into JSON text and is read back. Filled supplies a record
 * unlike a fresh one, KeysOf and kFieldOrder test the order of the written keys, and
 * ExpectDefaults compares a read record with a fresh one. Reading has three outcomes: a good text
 * gives an empty list of problems, a wrong field gives a list that names it, and a text that is no
 * record fails and changes nothing. Tables of cases drive the last two. The final test covers the
 * conversion between clock times and the file time in the VIP record.
 */
#include "meta/UserData.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using RArereruza::Json;

// Keys come back in the order in which the object iterates them, so comparing the result with a
// list tests order as well as presence.
std::vector<std::string> KeysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

// The whole list is compared, so a field added, moved or dropped in the stored record needs the
// same change here. The two optional members are listed too; the fresh-record check takes them out
// of a copy.
const std::vector<std::string> kFieldOrder = {"isNewUser",
                                              "boughtStarterPack",
                                              "IsNoAds",
                                              "UserOpenAppSession",
                                              "UserPlayedCount",
                                              "IsFinishTutorial",
                                              "EnableMusic",
                                              "GraphicQuality",
                                              "EnableSound",
                                              "EnableHaptic",
                                              "EnableDynamicController",
                                              "EnableDynamicBooster",
                                              "EnableSwapControllerBooster",
                                              "boosterUndo",
                                              "boosterUnscrew",
                                              "boosterReplay",
                                              "ticket",
                                              "unClaimedTicket",
                                              "boosterUseTimes",
                                              "progressionClaimed",
                                              "trackingBuyIAPs",
                                              "vipSubscriptionData",
                                              "petUnlockedIds"};

// Every field away from its default, the file time beyond what a double holds exactly.
UserData Filled() {
    UserData d;
    d.isNewUser = false;
    d.boughtStarterPack = true;
    d.IsNoAds = true;
    d.UserOpenAppSession = 3;
    d.UserPlayedCount = 4;
    d.IsFinishTutorial = true;
    d.EnableMusic = false;
    d.GraphicQuality = 2;
    d.EnableSound = false;
    d.EnableHaptic = false;
    d.EnableDynamicController = false;
    d.EnableDynamicBooster = false;
    d.EnableSwapControllerBooster = true;
    d.boosterUndo = 5;
    d.boosterUnscrew = 6;
    d.boosterReplay = 7;
    // The largest 32-bit signed value, so the round trip covers the upper edge; the wrong-field
    // table tries 3000000000, which lies beyond it.
    d.ticket = 2147483647;
    // A negative number has to survive as it is: clamping to zero on writing or reading would fail
    // the round trip.
    d.unClaimedTicket = -8;
    d.boosterUseTimes = std::vector<BoosterUseTimes>{{"UNDO", 2}, {"BONUS_60S", 1}};
    d.progressionClaimed = {1, 11, 21};
    d.trackingBuyIAPs = {{"tovalinapp.ticket_100", 2}};
    // Doubles of this size are 16 apart, so a detour through one would turn the final 1 into 0.
    d.vipSubscriptionData = VipSubscriptionData{134'000'000'000'000'001, 7, true, true, "vip7"};
    d.petUnlockedIds = {"cat", "fox"};
    return d;
}

// Both texts come from the same code, so a changed default would alter them alike and go
// unnoticed. The direct checks therefore fix the true flags, the zero ticket and the two absent
// optionals by value.
void ExpectDefaults(const UserData& d) {
    const UserData fresh;
    EXPECT_EQ(d.ToJsonText(), fresh.ToJsonText());
    EXPECT_TRUE(d.isNewUser);
    EXPECT_TRUE(d.EnableMusic);
    EXPECT_TRUE(d.EnableSound);
    EXPECT_TRUE(d.EnableHaptic);
    EXPECT_EQ(d.ticket, 0);
    EXPECT_FALSE(d.boosterUseTimes.has_value());
    EXPECT_FALSE(d.vipSubscriptionData.has_value());
}

TEST(UserDataTest, StoredKeysFollowDeclarationOrder) {
    const Json full = Filled().ToJson();
    EXPECT_EQ(KeysOf(full), kFieldOrder);
    // Nested records have a key order of their own, read here from the first entry; Filled puts at
    // least one entry in each list, so index 0 exists.
    EXPECT_EQ(KeysOf(full["boosterUseTimes"][0]), (std::vector<std::string>{"id", "usedTimes"}));
    EXPECT_EQ(KeysOf(full["trackingBuyIAPs"][0]),
              (std::vector<std::string>{"productId", "buyTimes"}));
    EXPECT_EQ(KeysOf(full["vipSubscriptionData"]),
              (std::vector<std::string>{"FiletimeUtcTimeBuyVip", "VipDays", "wasExpire",
                                        "wasNotifyExpire", "lastVipBundleId"}));

    // A fresh record leaves out the absent booster-use list and VIP record, nothing else.
    std::vector<std::string> withoutAbsent = kFieldOrder;
    // Erasing by value keeps the remaining keys in their relative order, so the last comparison
    // still tests order.
    std::erase(withoutAbsent, "boosterUseTimes");
    std::erase(withoutAbsent, "vipSubscriptionData");
    EXPECT_EQ(KeysOf(UserData().ToJson()), withoutAbsent);
}

TEST(UserDataTest, FreshRecordHasTheDocumentedDefaults) {
    const Json j = UserData().ToJson();
    // The adjacent literals join into one compact text, so a changed default, key or order fails.
    // Plain list members are written as [] when empty, whereas an absent optional has no key at
    // all.
    EXPECT_EQ(j.dump(), R"({"isNewUser":true,"boughtStarterPack":false,"IsNoAds":false,)"
                        R"("UserOpenAppSession":0,"UserPlayedCount":0,"IsFinishTutorial":false,)"
                        R"("EnableMusic":true,"GraphicQuality":0,"EnableSound":true,)"
                        R"("EnableHaptic":true,"EnableDynamicController":true,)"
                        R"("EnableDynamicBooster":true,"EnableSwapControllerBooster":false,)"
                        R"("boosterUndo":0,"boosterUnscrew":0,"boosterReplay":0,"ticket":0,)"
                        R"("unClaimedTicket":0,"progressionClaimed":[],"trackingBuyIAPs":[],)"
                        R"("petUnlockedIds":[]})");
}

// Equal texts alone would miss a field that the writer leaves out, since both would lack it. The
// later checks look at the read record itself: the exact file time, the second list entry and a
// negative number.
TEST(UserDataTest, RoundTripKeepsEveryField) {
    const UserData original = Filled();
    const std::string text = original.ToJsonText();
    UserData read;
    const auto result = read.FromJsonText(text);
    // Ends the test on failure, because the next line dereferences the result.
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result->empty());
    EXPECT_EQ(read.ToJsonText(), text);
    EXPECT_EQ(read.vipSubscriptionData->FiletimeUtcTimeBuyVip, 134'000'000'000'000'001);
    ASSERT_TRUE(read.boosterUseTimes.has_value());
    EXPECT_EQ((*read.boosterUseTimes)[1].id, "BONUS_60S");
    EXPECT_EQ(read.unClaimedTicket, -8);
}

TEST(UserDataTest, AbsentKeysKeepDefaultsAndOrderDoesNotMatter) {
    UserData empty;
    ASSERT_TRUE(empty.FromJsonText("{}").ok());
    ExpectDefaults(empty);

    UserData nulls;
    // An explicit null for an optional member counts as absent and is no problem, so the record
    // still equals a fresh one.
    ASSERT_TRUE(nulls.FromJsonText(R"({"boosterUseTimes":null,"vipSubscriptionData":null})").ok());
    ExpectDefaults(nulls);

    // Keys in reverse order, some left out.
    UserData partial;
    // The two flags are false where the default is true, which tells a value that was read from a
    // default. The VIP object holds just VipDays, yet the optional becomes present and its other
    // members take their own defaults, such as 0 for the file time.
    const auto result = partial.FromJsonText(
        R"({"petUnlockedIds":["owl"],"vipSubscriptionData":{"VipDays":3},"ticket":12,)"
        R"("EnableSound":false,"isNewUser":false})");
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result->empty());
    EXPECT_FALSE(partial.isNewUser);
    EXPECT_FALSE(partial.EnableSound);
    EXPECT_TRUE(partial.EnableMusic);
    EXPECT_EQ(partial.ticket, 12);
    EXPECT_EQ(partial.boosterUndo, 0);
    EXPECT_EQ(partial.petUnlockedIds, std::vector<std::string>{"owl"});
    ASSERT_TRUE(partial.vipSubscriptionData.has_value());
    EXPECT_EQ(partial.vipSubscriptionData->VipDays, 3);
    EXPECT_EQ(partial.vipSubscriptionData->FiletimeUtcTimeBuyVip, 0);
    EXPECT_EQ(partial.vipSubscriptionData->lastVipBundleId, "");
    EXPECT_FALSE(partial.boosterUseTimes.has_value());
}

// A stored text that is no record at all.
struct NotARecord {
    // Also serves as the suffix of the test name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Owns its characters, since the TooDeep case joins its text at run time.
    std::string text;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// NotARecord.
void PrintTo(const NotARecord& c, std::ostream* os) {
    *os << c.name;
}

class UserDataNotARecordTest : public testing::TestWithParam<NotARecord> {};

TEST_P(UserDataNotARecordTest, IsAProblemThatLeavesTheRecordUntouchedAndQuotesNothing) {
    // Starting from a filled record exposes a read that resets fields, or writes some of them
    // before it fails; on a fresh record a reset would not show.
    UserData d = Filled();
    const auto result = d.FromJsonText(GetParam().text);
    ASSERT_FALSE(result.ok());
    EXPECT_FALSE(result.problem().what.empty());
    EXPECT_EQ(result.problem().what.find("last read"), std::string::npos) << result.problem().what;
    EXPECT_EQ(d.ToJsonText(), Filled().ToJsonText());
}

// Valid JSON is still no record unless its top level is an object, hence the list, string, number
// and null. A number beyond double is tolerated in the wrong-field table, but here a missing comma
// comes before it, and that tolerance must not hide the broken syntax. TooDeep nests 100 lists
// inside the object and has to fail as a whole instead of merely naming ticket.
INSTANTIATE_TEST_SUITE_P(
    Texts, UserDataNotARecordTest,
    testing::Values(NotARecord{"Empty", ""}, NotARecord{"NotJson", "not json {"},
                    NotARecord{"List", "[1,2]"}, NotARecord{"Text", "\"text\""},
                    NotARecord{"Number", "42"}, NotARecord{"Null", "null"},
                    NotARecord{"Truncated", "{\"a\":"},
                    NotARecord{"MissingCommaBeforeABadNumber",
                               "{\"ticket\":5 \"boosterUndo\":1e400}"},
                    NotARecord{"TooDeep", R"({"ticket":)" + std::string(100, '[') +
                                              std::string(100, ']') + "}"}),
    [](const testing::TestParamInfo<NotARecord>& p) { return p.param.name; });

struct WrongField {
    // One member, key and value, without outer braces; the test puts it behind a good field and
    // closes the object.
    const char* text;
    // The path of the field and a space. The space ends the path, so the prefix for
    // progressionClaimed cannot match a message about progressionClaimed[1].
    const char* problemStartsWith;
};

// The text with bytes outside printable ASCII as \xNN, so that test listings stay plain text.
void PrintTo(const WrongField& c, std::ostream* os) {
    for (const char ch : std::string_view(c.text)) {
        // std::isprint needs a value that fits an unsigned char. Where char is signed, the byte
        // 0xff would arrive as -1; the cast makes it 255, which is written as ff.
        const auto byte = static_cast<unsigned char>(ch);
        if (std::isprint(byte))
            *os << ch;
        else
            *os << fmt::format("\\x{:02x}", byte);
    }
}

class UserDataWrongFieldTest : public testing::TestWithParam<WrongField> {};

// A field of the wrong type keeps its default and is named; the other fields are read.
TEST_P(UserDataWrongFieldTest, KeepsDefaultAndNamesTheField) {
    UserData d;
    // The good field comes first with 9, away from its default 0, so the last check shows it was
    // read despite the bad one. The first case reads {"boosterUnscrew":9,"ticket":"5"}.
    const auto result =
        d.FromJsonText(std::string(R"({"boosterUnscrew":9,)") + GetParam().text + "}");
    ASSERT_TRUE(result.ok()) << result.problem().Text();
    // A bad value inside a list or nested record is reported once, not again for its parent. The
    // assertion also guards the index 0 below.
    ASSERT_EQ(result->size(), 1u);
    // A backward search from position 0 can match only at the very start, which makes this a
    // starts-with test.
    EXPECT_EQ((*result)[0].rfind(GetParam().problemStartsWith, 0), 0u) << (*result)[0];
    EXPECT_EQ(d.boosterUnscrew, 9);
}

// The expected paths show how narrowly a problem is located. Inside a list the zero-based index is
// named, so "x" in [1,"x"] is progressionClaimed[1]; inside a record the name is dotted. 1e300
// fits a double but no 64-bit integer, so the file time alone is named, while 1e400 exceeds a
// double and costs the whole vipSubscriptionData. The byte 0xff cannot occur in UTF-8 and costs
// its whole member too.
INSTANTIATE_TEST_SUITE_P(
    Fields, UserDataWrongFieldTest,
    testing::Values(
        WrongField{R"("ticket":"5")", "ticket "}, WrongField{R"("ticket":3000000000)", "ticket "},
        WrongField{R"("ticket":1.5)", "ticket "}, WrongField{R"("EnableMusic":1)", "EnableMusic "},
        WrongField{R"("progressionClaimed":[1,"x"])", "progressionClaimed[1] "},
        WrongField{R"("petUnlockedIds":"cat")", "petUnlockedIds "},
        WrongField{R"("boosterUseTimes":[{"id":"UNDO","usedTimes":2},5])", "boosterUseTimes[1] "},
        WrongField{R"("vipSubscriptionData":{"FiletimeUtcTimeBuyVip":"soon"})",
                   "vipSubscriptionData.FiletimeUtcTimeBuyVip "},
        WrongField{R"("vipSubscriptionData":{"FiletimeUtcTimeBuyVip":1e300})",
                   "vipSubscriptionData.FiletimeUtcTimeBuyVip "},
        // Numbers beyond double do not parse at all: their whole member keeps its default.
        WrongField{R"("ticket":1e400)", "ticket "}, WrongField{R"("ticket":-1e400)", "ticket "},
        WrongField{R"("progressionClaimed":[1,2e999])", "progressionClaimed "},
        WrongField{R"("vipSubscriptionData":{"VipDays":1e400})", "vipSubscriptionData "},
        WrongField{"\"petUnlockedIds\":[\"\xff\"]", "petUnlockedIds "}),
    [](const testing::TestParamInfo<WrongField>& p) {
        // The index keeps names unique and stands first so that the cut to 40 characters cannot
        // remove it. Filtering drops the minus sign, so 1e400 and -1e400 both leave ticket1e400;
        // the index makes them 9_ticket1e400 and 10_ticket1e400.
        std::string name = std::to_string(p.index) + "_";
        for (const char c : std::string_view(p.param.text))
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return name.substr(0, 40);
    });

TEST(UserDataTest, ListEntriesBesideAWrongOneAreKept) {
    UserData d;
    ASSERT_TRUE(
        d.FromJsonText(R"({"boosterUseTimes":[{"id":"UNDO","usedTimes":2},5,{"id":"RETRY"}]})"));
    ASSERT_TRUE(d.boosterUseTimes.has_value());
    // The wrong entry is dropped, not replaced by a default one, so RETRY moves from index 2 in
    // the text to index 1 in the list. Its missing usedTimes reads as 0.
    ASSERT_EQ(d.boosterUseTimes->size(), 2u);
    EXPECT_EQ((*d.boosterUseTimes)[0].usedTimes, 2);
    EXPECT_EQ((*d.boosterUseTimes)[1].id, "RETRY");
    EXPECT_EQ((*d.boosterUseTimes)[1].usedTimes, 0);
}

TEST(UserDataTest, FileTimeCountsHundredNanosecondsFrom1601) {
    using namespace std::chrono;
    // A default time point is 1970, which lies 11,644,473,600 seconds after 1601; at 10,000,000
    // units a second that gives the number expected below.
    const engine::DateTime unixEpoch{};
    EXPECT_EQ(VipSubscriptionData::ToFileTime(unixEpoch), 116'444'736'000'000'000);
    // 2027-01-01 00:00 UTC.
    const engine::DateTime t{seconds{1798761600}};
    EXPECT_EQ(VipSubscriptionData::ToFileTime(t), 116'444'736'000'000'000 + 17'987'616'000'000'000);
    // 123,456,700 ns are 1,234,567 whole units of 100 ns, so the round trip is exact; a finer
    // remainder could not be stored.
    const engine::DateTime fine = t + nanoseconds{123'456'700};
    EXPECT_EQ(VipSubscriptionData::FromFileTime(VipSubscriptionData::ToFileTime(fine)), fine);
    // Values past what the clock holds read as its far ends, in the right direction.
    EXPECT_GT(VipSubscriptionData::FromFileTime(std::numeric_limits<int64_t>::max()),
              t + hours{24 * 365 * 200});
    // The 64-bit limits lie about 29,000 years away, more than 64-bit nanoseconds can span, so an
    // unchecked multiplication would overflow. The bound of 200 years tests the direction without
    // fixing the exact end.
    EXPECT_LT(VipSubscriptionData::FromFileTime(std::numeric_limits<int64_t>::min()),
              unixEpoch - hours{24 * 365 * 200});
}

} // namespace
