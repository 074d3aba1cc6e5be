/*
 * Checks how the player's record is loaded, changed and saved, and how stored text that cannot be
 * read is copied aside. The service runs on a headless engine with a settable clock, in-memory
 * preferences and a temporary data folder. Start() begins the load and Boot() also runs the frame
 * that finishes it; the tests then change the record and look at the stored JSON, the raised
 * events, the backup files and the captured log. Stored text is read by Init(), so a test that
 * needs some must write it under kKey first.
 */
#include "meta/UserDataService.h"

#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;
using engine::PlayerPrefs;
using RArereruza::Json;

// Must equal the key the service stores under; the backup file names and the warnings contain the
// same text.
constexpr const char* kKey = "USER_DATA_PREF";
// 2027-01-01 00:00 UTC.
const engine::DateTime kT{seconds{1798761600}};

// Opened in binary so that the bytes can be compared with the stored text exactly. A file that
// cannot be opened gives an empty string.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh engine, in-memory preferences, a temporary data folder and a log capture per test.
class UserDataServiceTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        // mkdtemp writes the chosen name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/userdata-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dataDir_ = pattern;
        RArereruza::StorageDataBase::SetDataFolder(dataDir_.string());
        PlayerPrefs::Use(std::make_shared<engine::Preferences>(""));
        headless_.clock().SetUtc(kT);
    }
    // The look-up, the data folder and the preferences are set through static calls and would
    // outlast the test, so each is reset here. The folder is deleted last, when the storage no
    // longer points at it.
    void TearDown() override {
        UserDataService::SetPetUnlockLevelLookup({});
        RArereruza::StorageDataBase::SetDataFolder("");
        PlayerPrefs::Use(nullptr);
        std::filesystem::remove_all(dataDir_);
    }

    // Makes the service and starts its load; the record exists at once, IsInited a frame later.
    UserDataService& Start() {
        UserDataService* s = UserDataService::Instance();
        s->StartRoutine(s->Init());
        return *s;
    }
    // Loads and runs the frame that finishes it; the clock is back at kT afterwards.
    UserDataService& Boot() {
        UserDataService& s = Start();
        headless_.Frame();
        EXPECT_TRUE(s.IsInited());
        // Running a frame moves the clock, and later checks compare times with kT exactly, so it
        // is put back.
        SetNow(kT);
        return s;
    }
    // Says only that the key exists, not that a save has just happened. To observe a second save a
    // test must call Forget() first.
    bool Written() const { return PlayerPrefs::HasKey(kKey); }
    Json Stored() const { return Json::parse(PlayerPrefs::GetString(kKey)); }
    void Forget() { PlayerPrefs::DeleteKey(kKey); }
    std::vector<std::filesystem::path> Backups() const {
        std::vector<std::filesystem::path> files;
        // The folder is absent until a backup has been made, and iterating over a missing folder
        // would throw.
        if (std::filesystem::exists(dataDir_ / "backups"))
            for (const auto& entry : std::filesystem::directory_iterator(dataDir_ / "backups"))
                files.push_back(entry.path());
        // Directory order is unspecified, so the list is sorted to make indexes into it
        // repeatable.
        std::sort(files.begin(), files.end());
        return files;
    }
    void SetNow(engine::DateTime utc) { headless_.clock().SetUtc(utc); }

    // Declared before the engine, so it is destroyed after it and still captures what the engine
    // logs while shutting down.
    engine::ScopedLogCapture log_;
    engine::Headless headless_;
    std::filesystem::path dataDir_;
};

// ---- Loading

TEST_F(UserDataServiceTest, FirstLaunchMakesDefaultsAndWritesNothingUntilASave) {
    // Start() is used here and not Boot(), because the state before the finishing frame is part of
    // what is checked.
    UserDataService& s = Start();
    EXPECT_FALSE(s.IsInited());
    headless_.Frame();
    ASSERT_TRUE(s.IsInited());
    EXPECT_TRUE(s.IsNewUser());
    const UserData& d = s.UserData();
    EXPECT_TRUE(d.isNewUser);
    EXPECT_TRUE(s.EnableMusic());
    EXPECT_TRUE(s.EnableSound());
    EXPECT_TRUE(s.EnableHaptic());
    EXPECT_EQ(s.Ticket(), 0);
    EXPECT_EQ(s.boosterUndo() + s.boosterUnscrew() + s.boosterReplay(), 0);
    // The line gives the size of the record's JSON text and not the text itself.
    EXPECT_EQ(log_->Count(fmt::format("-----> Init! {} bytes", d.ToJsonText().size())), 1u);

    // Periodic saves of a clean record write nothing either.
    headless_.RunFor(6);
    // Six seconds is past the five-second save interval, so a periodic save has come due and found
    // nothing to write.
    EXPECT_FALSE(Written());
    s.Save(true);
    ASSERT_TRUE(Written());
    EXPECT_EQ(PlayerPrefs::GetString(kKey), d.ToJsonText());
    EXPECT_EQ(log_->Count(fmt::format("-----> save! {} bytes", d.ToJsonText().size())), 1u);
    EXPECT_EQ(log_->Count(engine::LogLevel::Warning), 0u);
}

TEST_F(UserDataServiceTest, StoredRecordIsLoadedNotReplaced) {
    // Leaves out EnableSound on purpose: a missing field must take its default, true, while
    // EnableMusic keeps the stored false.
    PlayerPrefs::SetString(kKey, R"({"isNewUser":false,"ticket":40,"EnableMusic":false})");
    UserDataService& s = Boot();
    EXPECT_FALSE(s.IsNewUser());
    EXPECT_FALSE(s.UserData().isNewUser);
    EXPECT_EQ(s.Ticket(), 40);
    EXPECT_FALSE(s.EnableMusic());
    EXPECT_TRUE(s.EnableSound());
    // Loading must not rewrite the record, so the stored text is still the short one and has not
    // been filled up with defaults.
    EXPECT_EQ(PlayerPrefs::GetString(kKey),
              R"({"isNewUser":false,"ticket":40,"EnableMusic":false})");
    EXPECT_TRUE(Backups().empty());
}

TEST_F(UserDataServiceTest, UnreadableRecordStartsFreshAndIsKeptAside) {
    // The first text is broken JSON; the other two are valid JSON but not objects. All three must
    // be treated alike.
    for (const std::string text : {"{\"ticket\": 50, oops", "[1,2,3]", "\"just text\""}) {
        SCOPED_TRACE(text);
        log_->Clear();
        // Removes the previous pass's file, which has the same time stamp; otherwise this pass
        // would find two files or a name with a suffix.
        for (const auto& file : Backups())
            std::filesystem::remove(file);
        PlayerPrefs::SetString(kKey, text);
        UserDataService& s = Boot();
        EXPECT_TRUE(s.IsNewUser());
        EXPECT_TRUE(s.UserData().isNewUser);
        EXPECT_EQ(s.Ticket(), 0);

        const auto files = Backups();
        ASSERT_EQ(files.size(), 1u);
        // The stamp is the clock's UTC time, which is kT at the time of the load.
        EXPECT_EQ(files[0].filename(), "USER_DATA_PREF-20270101T000000Z.txt");
        EXPECT_EQ(ReadText(files[0]), text);
        ASSERT_EQ(log_->Count(engine::LogLevel::Warning), 1u);
        for (const auto& entry : log_->entries())
            if (entry.level == engine::LogLevel::Warning) {
                EXPECT_EQ(entry.text.rfind("[UserDataService] The stored record \"USER_DATA_PREF\" "
                                           "could not be read (",
                                           0),
                          0u)
                    << entry.text;
                // The warning must say where the copy went but must not quote the player's text,
                // which the next check makes sure of.
                EXPECT_NE(entry.text.find(files[0].string()), std::string::npos) << entry.text;
                EXPECT_EQ(entry.text.find(text), std::string::npos) << entry.text;
            }
        // The first save replaces the unreadable text; the backup stays.
        s.Save(true);
        EXPECT_EQ(Stored()["isNewUser"], true);
        EXPECT_EQ(ReadText(files[0]), text);
    }
}

TEST_F(UserDataServiceTest, AnEarlierBackupIsNeverReplaced) {
    PlayerPrefs::SetString(kKey, "first {");
    Boot();
    PlayerPrefs::SetString(kKey, "second {");
    // Loads again on the same service with the clock back at kT, so both backups want the same
    // file name. The second has to take the suffix -2 instead of overwriting the first.
    UserDataService::Instance()->StartRoutine(UserDataService::Instance()->Init());
    headless_.Frame();
    const auto files = Backups();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(ReadText(dataDir_ / "backups" / "USER_DATA_PREF-20270101T000000Z.txt"), "first {");
    EXPECT_EQ(ReadText(dataDir_ / "backups" / "USER_DATA_PREF-20270101T000000Z-2.txt"), "second {");
}

// A ticket count of the wrong type, or a number no double holds, costs only that field.
TEST_F(UserDataServiceTest, AnUnreadableFieldKeepsTheRestAndTheTextIsKept) {
    struct Case {
        std::string text;
        std::string reason;
    };
    // In the first case ticket is a text, in the second a number too large for a double.
    // boosterUndo comes after it, so reading 3 shows that the load went on past the bad field. The
    // second reason is just the field's name, which leaves the rest of the wording open.
    const Case cases[] = {
        {R"({"isNewUser":false,"ticket":"lots","boosterUndo":3})", "ticket is not a whole number"},
        {R"({"isNewUser":false,"ticket":1e400,"boosterUndo":3})", "ticket "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log_->Clear();
        for (const auto& file : Backups())
            std::filesystem::remove(file);
        PlayerPrefs::SetString(kKey, c.text);
        UserDataService& s = Boot();
        // Unlike a record that cannot be read at all, one with a single bad field still belongs to
        // a returning player.
        EXPECT_FALSE(s.IsNewUser());
        EXPECT_FALSE(s.UserData().isNewUser);
        EXPECT_EQ(s.boosterUndo(), 3);
        EXPECT_EQ(s.Ticket(), 0);
        const auto files = Backups();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(ReadText(files[0]), c.text);
        ASSERT_EQ(log_->Count(engine::LogLevel::Warning), 1u);
        EXPECT_EQ(log_->Count("[UserDataService] Some fields of the stored record "
                              "\"USER_DATA_PREF\" could not be read (" +
                                  c.reason,
                              true),
                  1u);
    }
}

TEST_F(UserDataServiceTest, ARecordStillUnreadableAtTheNextStartIsNotKeptAgain) {
    for (const std::string text : {"first {", R"({"ticket":"lots"})"}) {
        SCOPED_TRACE(text);
        for (const auto& file : Backups())
            std::filesystem::remove(file);
        PlayerPrefs::SetString(kKey, text);
        Boot();
        // Drops the first load's warning, so the counts below are about the second load alone.
        log_->Clear();
        // Nothing was saved in between, so the same text is found again.
        SetNow(kT + hours{1});
        // The clock is an hour further on, so a new backup would get a different name. Finding one
        // file therefore shows that the kept text was recognised, not that two names happened to
        // collide.
        UserDataService::Instance()->StartRoutine(UserDataService::Instance()->Init());
        headless_.Frame();
        const auto files = Backups();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(ReadText(files[0]), text);
        // The player's record is still unreadable, so the warning is repeated, but it now points
        // to the existing copy.
        EXPECT_EQ(log_->Count(engine::LogLevel::Warning), 1u);
        EXPECT_EQ(log_->Count("; its text is already kept in " + files[0].string(), true), 1u);
    }
}

TEST_F(UserDataServiceTest, ABackupThatCannotBeWrittenIsSaidInTheSameOneWarning) {
    // The data folder is a file, so no backups folder can be made in it.
    const std::filesystem::path notAFolder = dataDir_ / "file";
    // The temporary stream is closed at the end of this statement, so the file exists before it is
    // named as the data folder.
    std::ofstream(notAFolder) << "x";
    RArereruza::StorageDataBase::SetDataFolder(notAFolder.string());
    PlayerPrefs::SetString(kKey, "broken {");
    UserDataService& s = Boot();
    // Failing to keep the old text must not stop the load: the player still gets a fresh record.
    EXPECT_TRUE(s.IsNewUser());
    ASSERT_EQ(log_->Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(log_->Count("; its text could not be kept: " + (notAFolder / "backups").string() +
                              ": cannot create the folder",
                          true),
              1u);
}

TEST_F(UserDataServiceTest, TheLogNeverHoldsTheWholeRecord) {
    PlayerPrefs::SetString(kKey, R"({"isNewUser":false,"petUnlockedIds":["owl-of-the-night"]})");
    UserDataService& s = Boot();
    s.AddTicket(5);
    s.Save(true);
    // Makes sure a save line was logged at all; without it the loop below could pass on a log that
    // has no such line.
    ASSERT_GE(log_->Count("-----> save! ", true), 1u);
    for (const auto& entry : log_->entries())
        EXPECT_EQ(entry.text.find("owl-of-the-night"), std::string::npos) << entry.text;
}

// ---- Save policy

TEST_F(UserDataServiceTest, SaveWritesOnlyAnExistingRecordWhenDirtyOrForced) {
    // Before Init there is no record, so even a dirty mark together with a forced save must write
    // nothing, and no empty text may appear under the key.
    UserDataService* s = UserDataService::Instance();
    s->SetDirty();
    s->Save(true);
    EXPECT_FALSE(Written()) << "no record before Init";

    Boot();
    // The four combinations follow in turn: clean and unforced writes nothing, dirty and unforced
    // writes and clears the mark, clean and unforced again writes nothing, and clean but forced
    // writes. Forget() separates the last two from the write before them.
    s->Save(false);
    EXPECT_FALSE(Written());
    s->SetDirty();
    s->Save(false);
    EXPECT_TRUE(Written());
    EXPECT_FALSE(s->IsDirty());
    Forget();
    s->Save(false);
    EXPECT_FALSE(Written());
    s->Save(true);
    EXPECT_TRUE(Written());
}

// deltas are the times in seconds passed to Step one after the other; saves says whether the
// record must be written by the end.
struct StepCase {
    std::vector<float> deltas;
    bool saves;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << "deltas " << testing::PrintToString(c.deltas);
}

class UserDataServiceStepTest : public UserDataServiceTest,
                                public testing::WithParamInterface<StepCase> {};

// The periodic save fires once the timer is strictly past 5 s.
TEST_P(UserDataServiceStepTest, SavesOnlyPastTheInterval) {
    // No frame is run here, so the timer holds nothing except the deltas given below.
    UserDataService& s = Start();
    s.SetDirty();
    for (float dt : GetParam().deltas)
        s.Step(dt);
    EXPECT_EQ(Written(), GetParam().saves);
}

INSTANTIATE_TEST_SUITE_P(Intervals, UserDataServiceStepTest,
                         testing::Values(StepCase{{5.0f}, false}, StepCase{{2.5f, 2.5f}, false},
                                         StepCase{{5.0f, 0.001f}, true},
                                         StepCase{{4.0f, 1.5f}, true}, StepCase{{5.5f}, true}));

TEST_F(UserDataServiceTest, PeriodicSaveRunsEveryFiveSecondsOfFrames) {
    UserDataService& s = Boot(); // one frame run
    s.SetDirty();
    // With the frame run by Boot() this makes 290 frames, about 4.83 s at 60 frames a second.
    // Twelve more make 302, about 5.03 s, just past the interval.
    headless_.Frames(289);
    EXPECT_FALSE(Written());
    headless_.Frames(12);
    ASSERT_TRUE(Written());

    // The timer starts again after each save.
    Forget();
    s.SetDirty();
    headless_.Frames(290);
    EXPECT_FALSE(Written());
    headless_.Frames(12);
    EXPECT_TRUE(Written());
}

TEST_F(UserDataServiceTest, PeriodicTimerRestartsEvenWhenNothingWasWritten) {
    UserDataService& s = Boot();
    headless_.Frames(310); // one clean periodic save near frame 300
    // If the timer had not restarted after the clean save, it would already be past its limit and
    // this mark would be written on the next frame.
    s.SetDirty();
    headless_.Frames(250); // frame 561: 4.3 s since that save
    EXPECT_FALSE(Written());
    headless_.Frames(60);
    EXPECT_TRUE(Written());
}

TEST_F(UserDataServiceTest, PauseSavesADirtyRecord) {
    UserDataService& s = Boot();
    s.SetDirty();
    // The false call is the return from a pause, which must not save; only going into a pause
    // does.
    headless_.engine().ApplicationPause(false);
    EXPECT_FALSE(Written());
    headless_.engine().ApplicationPause(true);
    EXPECT_TRUE(Written());
    Forget();
    headless_.engine().ApplicationPause(true);
    EXPECT_FALSE(Written()) << "clean record";
}

// ---- Tickets

TEST_F(UserDataServiceTest, TicketWriteOfTheSameValueDoesNothing) {
    UserDataService& s = Boot();
    std::vector<int> events;
    s.OnTicketChanged.Add([&](int v) { events.push_back(v); });
    // A fresh record already holds 0, so this is a write of the same value and must neither raise
    // the event nor save.
    s.SetTicket(0);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(Written());

    s.SetTicket(10);
    EXPECT_EQ(events, std::vector<int>{10});
    EXPECT_EQ(Stored()["ticket"], 10);
}

TEST_F(UserDataServiceTest, UseTicketNeedsTheWholeAmount) {
    UserDataService& s = Boot();
    // Set directly in the record, which raises no event and saves nothing, so everything seen
    // below comes from UseTicket.
    s.UserData().ticket = 4;
    std::vector<int> events;
    s.OnTicketChanged.Add([&](int v) { events.push_back(v); });

    // One ticket short: the call is refused whole, with no partial payment, no event and no save.
    EXPECT_FALSE(s.UseTicket(5));
    EXPECT_EQ(s.Ticket(), 4);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(Written());

    EXPECT_TRUE(s.UseTicket(4));
    EXPECT_EQ(s.Ticket(), 0);
    EXPECT_EQ(events, std::vector<int>{0});
    EXPECT_EQ(Stored()["ticket"], 0);
}

TEST_F(UserDataServiceTest, AddTicketRaisesAndForcesASave) {
    UserDataService& s = Boot();
    std::vector<int> events;
    s.OnTicketChanged.Add([&](int v) { events.push_back(v); });
    s.SetUnClaimedTicket(7); // no save of its own; goes with the next one
    EXPECT_FALSE(Written());
    s.AddTicket(3);
    // Adding nothing leaves the value as it is, so the event list keeps its single entry.
    s.AddTicket(0);
    EXPECT_EQ(events, std::vector<int>{3});
    EXPECT_EQ(Stored()["ticket"], 3);
    EXPECT_EQ(Stored()["unClaimedTicket"], 7);
    // The stock is 3, so a plain int sum would overflow; the result must stop at 2147483647.
    s.AddTicket(2147483647);
    EXPECT_EQ(s.Ticket(), 2147483647) << "stays at the top of the range";
}

// ---- Boosters

struct BoosterCase {
    const char* id;
    int amount;
    // The stocks expected after the call, in the order they are compared. RETRY is the id that
    // fills the replay stock.
    int undo, unscrew, replay;
    bool logged;
};

void PrintTo(const BoosterCase& c, std::ostream* os) {
    *os << c.id << " x" << c.amount;
}

class UserDataServiceBoosterTest : public UserDataServiceTest,
                                   public testing::WithParamInterface<BoosterCase> {};

TEST_P(UserDataServiceBoosterTest, AddBoosterReachesOnlyTheStockOfItsId) {
    const BoosterCase& c = GetParam();
    UserDataService& s = Boot();
    int changes = 0;
    s.OnBoosterchanged.Add([&] { ++changes; });
    s.AddBooster(c.id, c.amount);
    EXPECT_EQ(s.boosterUndo(), c.undo);
    EXPECT_EQ(s.boosterUnscrew(), c.unscrew);
    EXPECT_EQ(s.boosterReplay(), c.replay);
    // All stocks start at 0, so a positive sum means one of them changed. The event and the save
    // must then happen, and otherwise neither may.
    const bool changed = c.undo + c.unscrew + c.replay > 0;
    EXPECT_EQ(changes, changed ? 1 : 0);
    EXPECT_EQ(Written(), changed);
    EXPECT_EQ(log_->Count(fmt::format("AddBooster: {}, amount: {}", c.id, c.amount)),
              c.logged ? 1u : 0u);
}

// The ids with no stock here, and "undo" in lower case, are logged but change nothing. An amount
// of 0 or less is dropped before the log line.
INSTANTIATE_TEST_SUITE_P(Ids, UserDataServiceBoosterTest,
                         testing::Values(BoosterCase{"UNDO", 2, 2, 0, 0, true},
                                         BoosterCase{"UNSCREW", 1, 0, 1, 0, true},
                                         BoosterCase{"RETRY", 3, 0, 0, 3, true},
                                         BoosterCase{"BONUS_60S", 2, 0, 0, 0, true},
                                         BoosterCase{"UNLOCK_HOLE", 1, 0, 0, 0, true},
                                         BoosterCase{"undo", 1, 0, 0, 0, true},
                                         BoosterCase{"UNDO", 0, 0, 0, 0, false},
                                         BoosterCase{"RETRY", -4, 0, 0, 0, false}));

TEST_F(UserDataServiceTest, BoosterStockWriteOfTheSameValueRaisesNothing) {
    UserDataService& s = Boot();
    int changes = 0;
    s.OnBoosterchanged.Add([&] { ++changes; });
    s.SetBoosterUnscrew(0);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(Written());
    s.SetBoosterUnscrew(2);
    // Repeats the value just set, so the change count has to stay at 1.
    s.SetBoosterUnscrew(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Stored()["boosterUnscrew"], 2);
}

TEST_F(UserDataServiceTest, BoosterUseCountsWaitForTheListToExist) {
    UserDataService& s = Boot();
    // With no list in the record yet, the set is dropped and 0 is returned in place of the 3 asked
    // for; the list must not be created by it.
    EXPECT_EQ(s.SetBoosterUsedTime("UNDO", 3), 0);
    EXPECT_EQ(s.GetBoosterUsedTime("UNDO"), 0);
    EXPECT_FALSE(s.UserData().boosterUseTimes.has_value());

    // Adding a use is what creates the list, and it saves as well, which the stored JSON below
    // confirms.
    s.AddBoosterUsedTime("UNDO");
    s.AddBoosterUsedTime("UNDO");
    EXPECT_EQ(s.GetBoosterUsedTime("UNDO"), 2);
    EXPECT_EQ(Stored()["boosterUseTimes"], Json::parse(R"([{"id":"UNDO","usedTimes":2}])"));

    // The per-level reset now takes effect, and a new id gets an entry; neither saves.
    Forget();
    EXPECT_EQ(s.SetBoosterUsedTime("UNDO", 0), 0);
    EXPECT_EQ(s.SetBoosterUsedTime("BONUS_60S", 4), 4);
    EXPECT_EQ(s.GetBoosterUsedTime("UNDO"), 0);
    EXPECT_EQ(s.GetBoosterUsedTime("BONUS_60S"), 4);
    // An id without an entry reads as 0, even when the list exists.
    EXPECT_EQ(s.GetBoosterUsedTime("RETRY"), 0);
    EXPECT_FALSE(Written());
}

// ---- Purchases, flags and settings

TEST_F(UserDataServiceTest, PurchaseCountsArePerProductAndSaved) {
    UserDataService& s = Boot();
    EXPECT_EQ(s.GetPurchaseCount("tovalinapp.vip_week"), 0);
    // Raises the product's count and returns the new value, so a first purchase gives 1.
    // AddPackagePurchared then adds to the same entry.
    EXPECT_EQ(s.CountPurchaseTrackingData("tovalinapp.vip_week"), 1);
    s.AddPackagePurchared("tovalinapp.vip_week");
    EXPECT_EQ(s.CountPurchaseTrackingData("tovalinapp.noads"), 1);
    EXPECT_EQ(s.GetPurchaseCount("tovalinapp.vip_week"), 2);
    // Entries stand in the order in which the products were first bought.
    EXPECT_EQ(Stored()["trackingBuyIAPs"],
              Json::parse(R"([{"productId":"tovalinapp.vip_week","buyTimes":2},)"
                          R"({"productId":"tovalinapp.noads","buyTimes":1}])"));
}

TEST_F(UserDataServiceTest, SwitchesWriteOnChangeAndOnlyMusicAndAdsRaise) {
    UserDataService& s = Boot();
    std::vector<bool> music, ads;
    s.OnMusicChanged.Add([&](bool v) { music.push_back(v); });
    s.OnRemoveAdsChanged.Add([&](bool v) { ads.push_back(v); });

    // These five values are the defaults of a fresh record, so none of the setters may save or
    // raise an event.
    s.SetEnableMusic(true);
    s.SetEnableSound(true);
    s.SetEnableHaptic(true);
    s.SetIsRemovedAds(false);
    s.SetIsBoughtStarterPack(false);
    EXPECT_FALSE(Written());
    EXPECT_TRUE(music.empty());
    EXPECT_TRUE(ads.empty());

    s.SetEnableMusic(false);
    s.SetEnableSound(false);
    s.SetEnableHaptic(false);
    s.SetIsRemovedAds(true);
    s.SetIsBoughtStarterPack(true);
    const Json stored = Stored();
    EXPECT_EQ(stored["EnableMusic"], false);
    EXPECT_EQ(stored["EnableSound"], false);
    EXPECT_EQ(stored["EnableHaptic"], false);
    // The stored field names are not all the same as the setters' names; renaming one of them
    // would lose that setting for existing players.
    EXPECT_EQ(stored["IsNoAds"], true);
    EXPECT_EQ(stored["boughtStarterPack"], true);
    EXPECT_EQ(music, std::vector<bool>{false});
    EXPECT_EQ(ads, std::vector<bool>{true});

    // Taking the removal back is announced as well, with false, so listeners hear both directions.
    s.ClearRemoveAds();
    EXPECT_EQ(ads, (std::vector<bool>{true, false}));
    EXPECT_FALSE(s.IsRemovedAds());
}

// ---- VIP

TEST_F(UserDataServiceTest, SevenDaysAreActiveUntilTheEndExclusive) {
    UserDataService& s = Boot();
    EXPECT_FALSE(s.IsVipSubscription());
    EXPECT_FALSE(s.WasActiveVip());
    std::vector<bool> ads;
    s.OnRemoveAdsChanged.Add([&](bool v) { ads.push_back(v); });

    s.AddVipDays(7, "tovalinapp.vip_week");
    // VIP also removes the ads, so the start of a period is announced through the ads event.
    EXPECT_EQ(ads, std::vector<bool>{true});
    EXPECT_FALSE(Written()) << "the purchase flow saves";
    // A reference into the live record, so the checks further down see the changes that later
    // calls make to it.
    const VipSubscriptionData& vip = *s.UserData().vipSubscriptionData;
    EXPECT_EQ(vip.FiletimeUtcTimeBuyVip, VipSubscriptionData::ToFileTime(kT));
    EXPECT_EQ(vip.lastVipBundleId, "tovalinapp.vip_week");

    // File times count in steps of 100 nanoseconds, so this is the last instant before the end,
    // and the next check is the end itself.
    SetNow(kT + hours{7 * 24} - nanoseconds{100});
    EXPECT_TRUE(s.IsVipSubscription());
    EXPECT_TRUE(s.IsRemovedAds());
    SetNow(kT + hours{7 * 24});
    // Asking is what closes the period: the call that finds it over sets wasExpire and logs the
    // line, once.
    EXPECT_FALSE(s.IsVipSubscription());
    EXPECT_TRUE(vip.wasExpire);
    EXPECT_EQ(log_->Count("set expried false"), 1u);

    // Once found over it is not computed again, even if the clock goes back.
    SetNow(kT + hours{24});
    EXPECT_FALSE(s.IsVipSubscription());
    EXPECT_FALSE(s.IsRemovedAds());
    EXPECT_EQ(log_->Count("set expried false"), 1u);
    EXPECT_TRUE(s.WasActiveVip());
}

TEST_F(UserDataServiceTest, PurchaseInsideThePeriodExtendsItAndOneAfterStartsAnew) {
    UserDataService& s = Boot();
    s.AddVipDays(7, "vip7");
    SetNow(kT + hours{3 * 24});
    s.AddVipDays(7, "vip7b");
    const VipSubscriptionData& vip = *s.UserData().vipSubscriptionData;
    // The second purchase comes on day 3, while the first is still running, so the days add up to
    // 14 and the start stays at kT. The end is therefore kT plus 14 days, and the four days left
    // over are not lost.
    EXPECT_EQ(vip.VipDays, 14);
    EXPECT_EQ(vip.FiletimeUtcTimeBuyVip, VipSubscriptionData::ToFileTime(kT));
    EXPECT_EQ(vip.lastVipBundleId, "vip7b");
    SetNow(kT + hours{14 * 24} - seconds{1});
    EXPECT_TRUE(s.IsVipSubscription());
    SetNow(kT + hours{14 * 24});
    EXPECT_FALSE(s.IsVipSubscription());

    const auto later = kT + hours{20 * 24};
    SetNow(later);
    // The period ended on day 14, so this purchase on day 20 replaces the days and the start
    // instead of adding to them, and clears both expiry flags.
    s.AddVipDays(7, "vip7c");
    EXPECT_EQ(vip.VipDays, 7);
    EXPECT_EQ(vip.FiletimeUtcTimeBuyVip, VipSubscriptionData::ToFileTime(later));
    EXPECT_FALSE(vip.wasExpire);
    EXPECT_FALSE(vip.wasNotifyExpire);
    SetNow(later + hours{7 * 24} - seconds{1});
    EXPECT_TRUE(s.IsVipSubscription());
}

TEST_F(UserDataServiceTest, VipStartIsTheUtcInstantWhateverTheLocalOffset) {
    // Offsets of -5 h, none and +9.5 h. If local time were stored, the first and the last pass
    // would be off by those amounts.
    for (const minutes offset : {minutes{-300}, minutes{0}, minutes{570}}) {
        SCOPED_TRACE(offset.count());
        headless_.clock().SetLocalOffset(offset);
        UserDataService& s = Boot();
        s.AddVipDays(1, "vip1");
        EXPECT_EQ(s.UserData().vipSubscriptionData->FiletimeUtcTimeBuyVip,
                  VipSubscriptionData::ToFileTime(kT));
        SetNow(kT + hours{24} - seconds{1});
        EXPECT_TRUE(s.IsVipSubscription());
    }
}

TEST_F(UserDataServiceTest, ExpireVipPutsThePeriodInThePast) {
    UserDataService& s = Boot();
    // Without any VIP data there is nothing to expire, and the call must not create an entry.
    s.ExpireVip();
    EXPECT_FALSE(s.UserData().vipSubscriptionData.has_value());
    s.AddVipDays(30, "vip30");
    // Set by hand so that the reset made by ExpireVip can be seen.
    s.UserData().vipSubscriptionData->wasNotifyExpire = true;
    s.ExpireVip();
    const VipSubscriptionData& vip = *s.UserData().vipSubscriptionData;
    EXPECT_EQ(vip.VipDays, 1);
    // One day that began 72 hours ago ended 48 hours ago, so the period is over but the player
    // still counts as having had VIP.
    EXPECT_EQ(vip.FiletimeUtcTimeBuyVip, VipSubscriptionData::ToFileTime(kT - hours{72}));
    EXPECT_FALSE(vip.wasNotifyExpire);
    EXPECT_FALSE(s.IsVipSubscription());
    EXPECT_TRUE(s.WasActiveVip());
}

TEST_F(UserDataServiceTest, StoredVipOfZeroDaysOrFarFutureIsHandled) {
    // The largest 64-bit start together with the largest 32-bit number of days: adding them
    // without a limit would overflow and could put the end in the past.
    PlayerPrefs::SetString(kKey,
                           R"({"vipSubscriptionData":{"FiletimeUtcTimeBuyVip":9223372036854775807,)"
                           R"("VipDays":2147483647}})");
    UserDataService& s = Boot();
    EXPECT_TRUE(s.IsVipSubscription()) << "an end past the clock's range is still ahead";
    // Zero days means no period at all, so the player is neither active now nor counted as having
    // been.
    s.UserData().vipSubscriptionData->VipDays = 0;
    EXPECT_FALSE(s.IsVipSubscription());
    EXPECT_FALSE(s.WasActiveVip());
}

// ---- Pets

struct PetCase {
    // The number stored under CurrentLevel, which is a stage index and not the level number
    // compared with the pet's unlock level.
    int storedIndex;
    bool unlocked;
};

void PrintTo(const PetCase& c, std::ostream* os) {
    *os << "CurrentLevel " << c.storedIndex;
}

class UserDataServicePetTest : public UserDataServiceTest,
                               public testing::WithParamInterface<PetCase> {};

// A pet whose unlock level is 5 is the player's from level number 6 (stage index 10).
TEST_P(UserDataServicePetTest, PetIsUnlockedPastItsLevel) {
    UserDataService::SetPetUnlockLevelLookup([](std::string_view id) -> std::optional<int> {
        if (id == "cat") return 5;
        return std::nullopt;
    });
    UserDataService& s = Boot();
    // Written after the load, so the answer has to come from the preferences at the moment of
    // asking and not from a value read at start.
    PlayerPrefs::SetInt("CurrentLevel", GetParam().storedIndex);
    EXPECT_EQ(s.IsPetUnlocked("cat"), GetParam().unlocked);
}

// 9 is the last index at which the pet is still locked and 10 the first at which it is not, so
// reaching the unlock level is not enough.
INSTANTIATE_TEST_SUITE_P(Levels, UserDataServicePetTest,
                         testing::Values(PetCase{0, false}, PetCase{8, false}, PetCase{9, false},
                                         PetCase{10, true}, PetCase{11, true}, PetCase{40, true}));

TEST_F(UserDataServiceTest, UnlockedIdsCountOnlyForPetsWithAnEntry) {
    UserDataService& s = Boot();
    s.UnlockPet("cat");
    EXPECT_FALSE(s.IsPetUnlocked("cat")) << "no catalogue registered";

    UserDataService::SetPetUnlockLevelLookup([](std::string_view id) -> std::optional<int> {
        if (id == "cat") return 5;
        return std::nullopt;
    });
    // No level is set in this test, so the answer comes from the id unlocked earlier, which was
    // kept although no look-up existed at the time.
    EXPECT_TRUE(s.IsPetUnlocked("cat"));
    // The id is stored like any other, but the look-up has no entry for it, so it never counts as
    // unlocked.
    s.UnlockPet("ghost");
    EXPECT_FALSE(s.IsPetUnlocked("ghost"));
    EXPECT_EQ(Stored()["petUnlockedIds"], Json::parse(R"(["cat","ghost"])"));

    Forget();
    // Unlocking twice adds no second id and causes no save; Forget() above makes a save visible if
    // there were one.
    s.UnlockPet("cat");
    EXPECT_FALSE(Written()) << "already unlocked";
}

} // namespace
