/*
 * Checks a key-value store by driving it through real files in a fresh temporary folder. The usual
 * path is that one store sets values and saves, then a second store opened on the same path shows
 * what reached the disk, while a log capture counts the messages raised in between. Damaged files
 * are planted by hand to see what is kept, dropped or moved aside. Later tests cover the static
 * front end, whose installed store is global state that the fixture resets, and the choice of data
 * folder. The last test kills a saving child process again and again and expects a whole file each
 * time.
 */
#include "engine/core/Preferences.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace {

using engine::DataFolder;
using engine::LogLevel;
using engine::PlayerPrefs;
using engine::Preferences;
using engine::ScopedLogCapture;

// Binary mode keeps every byte as it is on disk, so a backup can be compared exactly with the text
// that was planted. A file that cannot be opened reads as an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// line of a test can already open the complete file.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// Looks at one level only. The set removes the order of directory iteration, which is unspecified,
// so a whole folder can be compared with an expected list.
std::set<std::string> FileNames(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

using Value = std::variant<int, float, std::string>;

// The alternative held by the variant decides the type under which the key is stored, so int 3 and
// float 3.f are different entries.
struct Entry {
    std::string key;
    Value value;
};

void Set(Preferences& prefs, const Entry& e) {
    if (const int* i = std::get_if<int>(&e.value))
        prefs.SetInt(e.key, *i);
    else if (const float* f = std::get_if<float>(&e.value))
        prefs.SetFloat(e.key, *f);
    else
        prefs.SetString(e.key, std::get<std::string>(e.value));
}

// The key holds exactly this value and type: each default differs from the expected value.
bool Holds(const Preferences& prefs, const Entry& e) {
    // Flipping all bits gives a default that cannot equal the value: for 7 it is -8. A missing key
    // or one of another type returns that default and fails the comparison.
    if (const int* i = std::get_if<int>(&e.value)) return prefs.GetInt(e.key, ~*i) == *i;
    if (const float* f = std::get_if<float>(&e.value)) {
        // Flipping the lowest bit gives a neighbouring pattern, 0x40400001 for 3.f (0x40400000).
        // Both sides are then compared as bits, because == would reject a NaN that came back
        // intact and would accept 0.f in place of -0.f.
        const float other = std::bit_cast<float>(std::bit_cast<std::uint32_t>(*f) ^ 1u);
        return std::bit_cast<std::uint32_t>(prefs.GetFloat(e.key, other)) ==
               std::bit_cast<std::uint32_t>(*f);
    }
    const auto& text = std::get<std::string>(e.value);
    // The default is one character longer than the text, so the two differ even when the text is
    // empty.
    return prefs.GetString(e.key, text + "?") == text;
}

// Sets or unsets an environment variable for its lifetime, then puts the old value back.
class ScopedEnv {
public:
    // The name is kept as a pointer and must outlive the object; the callers pass literals. The
    // old value is copied, since the memory behind getenv may change once the variable is set
    // again.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    // A variable that did not exist before is removed again rather than left behind as an empty
    // one.
    ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Null means unset, which is a different state from an empty value; the data folder test uses
    // both.
    void Set(const char* value) {
        if (value)
            ::setenv(name_, value, 1);
        else
            ::unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

// Gives each test its own folder and a path in it where no file exists yet, so a test starts from
// a missing file unless it writes one.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Many tests provoke warnings on purpose, so the log stays off the console until TearDown
        // turns it on again.
        engine::Log::SetStderr(false);
        // mkdtemp replaces the six X characters in place, which needs a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/boltwood-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/prefs.json";
    }
    void TearDown() override {
        // The installed store outlives a test unless it is taken out here; otherwise the next test
        // could read values left by this one.
        PlayerPrefs::Use(nullptr);
        // The overload with an error code does not throw, so a failed cleanup cannot turn a passed
        // test into a failed one.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        engine::Log::SetStderr(true);
    }

    std::string dir_;
    std::string path_;
};

// Reads each key through all three getters. The getter of the stored type returns the value and
// the other two return the caller's default, with no conversion: int 7 read as a float gives
// -1.5f, not 7.f.
TEST_F(PreferencesTest, KeyHoldsOneTypeAndOtherTypesReadAsTheDefault) {
    Preferences prefs("");
    prefs.SetInt("i", 7);
    prefs.SetFloat("f", 2.5f);
    prefs.SetString("s", "seven");

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asText;
    };
    for (const Case& c : std::vector<Case>{{"i", 7, -1.5f, "d"},
                                           {"f", -1, 2.5f, "d"},
                                           {"s", -1, -1.5f, "seven"},
                                           {"missing", -1, -1.5f, "d"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(prefs.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(prefs.GetFloat(c.key, -1.5f), c.asFloat);
        EXPECT_EQ(prefs.GetString(c.key, "d"), c.asText);
    }
    EXPECT_EQ(prefs.GetInt("missing"), 0);
    EXPECT_EQ(prefs.GetFloat("missing"), 0.f);
    EXPECT_EQ(prefs.GetString("missing"), "");

    // Setting a key under another type replaces the old entry. "i" goes from int 7 to float 1.f to
    // text, and after each step the former type reads as the default.
    prefs.SetFloat("i", 1.f);
    EXPECT_EQ(prefs.GetInt("i", -1), -1);
    EXPECT_EQ(prefs.GetFloat("i"), 1.f);
    prefs.SetString("i", "one");
    EXPECT_EQ(prefs.GetFloat("i", -1.5f), -1.5f);
    EXPECT_EQ(prefs.GetString("i"), "one");
}

TEST_F(PreferencesTest, HasKeyDeleteKeyAndDeleteAll) {
    Preferences prefs("");
    prefs.SetInt("level", 3);
    prefs.SetFloat("volume", 0.5f);
    // An empty text is still a value, so the key must count as present even though GetString would
    // return the same for a missing key.
    prefs.SetString("name", "");
    EXPECT_TRUE(prefs.HasKey("level"));
    EXPECT_TRUE(prefs.HasKey("volume"));
    EXPECT_TRUE(prefs.HasKey("name"));
    EXPECT_FALSE(prefs.HasKey("Level"));

    prefs.DeleteKey("level");
    // Deleting a key that does not exist is allowed and must leave the other keys alone.
    prefs.DeleteKey("missing");
    EXPECT_FALSE(prefs.HasKey("level"));
    EXPECT_EQ(prefs.GetInt("level", -1), -1);
    EXPECT_TRUE(prefs.HasKey("volume"));

    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("volume"));
    EXPECT_FALSE(prefs.HasKey("name"));
}

TEST_F(PreferencesTest, EveryValueSurvivesAReloadBitForBit) {
    // NaNs with particular bits are used because a decimal or a plain "nan" in the file could not
    // bring back the payload, the sign or the signalling state.
    const float nanWithPayload = std::bit_cast<float>(0x7fc01234u);
    const float signallingNan = std::bit_cast<float>(0xff800001u);
    // Covers the edges of each type: the limits of int, the smallest and largest floats, values
    // without an exact decimal form, and text with quotes, backslashes, control characters and an
    // embedded zero byte. The zero byte is appended as a char because a literal passed to
    // std::string would end at it. Keys may be empty or need escaping too.
    const std::vector<Entry> entries = {
        {"int/zero", 0},
        {"int/min", std::numeric_limits<int>::min()},
        {"int/max", std::numeric_limits<int>::max()},
        {"float/tenth", 0.1f},
        {"float/third", 1.f / 3.f},
        {"float/negative zero", -0.f},
        {"float/smallest", std::numeric_limits<float>::denorm_min()},
        {"float/largest", std::numeric_limits<float>::max()},
        {"float/lowest", std::numeric_limits<float>::lowest()},
        {"float/whole", 3.f},
        {"float/infinity", std::numeric_limits<float>::infinity()},
        {"float/minus infinity", -std::numeric_limits<float>::infinity()},
        {"float/nan", nanWithPayload},
        {"float/signalling nan", signallingNan},
        {"text/empty", std::string()},
        {"text/json",
         std::string(R"({"board": [1, 2.5, "x\"y"], "path": "C:\\saves", "n": null})")},
        {"text/utf8", std::string("Schrauben \xe2\x9c\x93 \xf0\x9f\x94\xa9 \xe6\x9c\xa8")},
        {"text/controls", std::string("line\nnext\ttab\r\x01 nul:") + '\0' + "end"},
        {"text/long", std::string(100000, 'w')},
        {"", 42},
        {"key with \"quotes\" and \xc3\xa9", 7},
    };
    {
        Preferences prefs(path_);
        for (const Entry& e : entries)
            Set(prefs, e);
        // The key is first written to the file and then removed by a second save. With a single
        // save, the later check would also pass if deletions were never carried to the disk.
        prefs.SetInt("deleted", 1);
        ASSERT_TRUE(prefs.Save());
        prefs.DeleteKey("deleted");
        ASSERT_TRUE(prefs.Save());
    }
    // Two saves must leave nothing beside the file itself, neither a temporary file nor a backup.
    EXPECT_EQ(FileNames(dir_), std::set<std::string>{"prefs.json"});

    ScopedLogCapture cap;
    Preferences loaded(path_);
    // A file that the store wrote itself must load without a message of any level.
    EXPECT_EQ(cap->entries().size(), 0u);
    for (const Entry& e : entries)
        EXPECT_TRUE(Holds(loaded, e)) << "key '" << e.key << "'";
    EXPECT_FALSE(loaded.HasKey("deleted"));
}

TEST_F(PreferencesTest, ChangesReachTheFileOnlyOnSave) {
    Preferences prefs(path_);
    prefs.SetInt("level", 5);
    EXPECT_FALSE(Exists(path_));
    // Opens a second store on the same path while the first still holds the change in memory. It
    // finds no file and so no key.
    EXPECT_FALSE(Preferences(path_).HasKey("level"));
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(path_).GetInt("level"), 5);
}

TEST_F(PreferencesTest, SaveWritesOnlyWhenSomethingChanged) {
    {
        Preferences base(path_);
        base.SetInt("level", 3);
        base.SetFloat("volume", 0.5f);
        base.SetFloat("zero", 0.f);
        // A NaN is part of the base because it does not equal itself under ==. A store that
        // compared that way would see a change on every set of the same NaN.
        base.SetFloat("nan", std::bit_cast<float>(0x7fc00001u));
        base.SetString("note", "text");
        ASSERT_TRUE(base.Save());
    }
    struct Case {
        const char* name;
        std::function<void(Preferences&)> change;
        bool writes;
    };
    // A change counts only if the type or the bits differ. Setting "level" to 3 again is no
    // change, but 3.f is, and so is -0.f over 0.f although the two compare equal.
    const std::vector<Case> cases = {
        {"nothing", [](Preferences&) {}, false},
        {"same int", [](Preferences& p) { p.SetInt("level", 3); }, false},
        {"same float", [](Preferences& p) { p.SetFloat("volume", 0.5f); }, false},
        {"same nan", [](Preferences& p) { p.SetFloat("nan", std::bit_cast<float>(0x7fc00001u)); },
         false},
        {"same text", [](Preferences& p) { p.SetString("note", "text"); }, false},
        {"delete a missing key", [](Preferences& p) { p.DeleteKey("missing"); }, false},
        {"other int", [](Preferences& p) { p.SetInt("level", 4); }, true},
        {"same number as float", [](Preferences& p) { p.SetFloat("level", 3.f); }, true},
        {"negative zero", [](Preferences& p) { p.SetFloat("zero", -0.f); }, true},
        {"other nan", [](Preferences& p) { p.SetFloat("nan", std::bit_cast<float>(0x7fc00002u)); },
         true},
        {"other text", [](Preferences& p) { p.SetString("note", "Text"); }, true},
        {"new key", [](Preferences& p) { p.SetInt("new", 0); }, true},
        {"delete a key", [](Preferences& p) { p.DeleteKey("note"); }, true},
        {"delete all", [](Preferences& p) { p.DeleteAll(); }, true},
    };
    const std::string saved = ReadText(path_);
    const std::string sentinel = "untouched";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same saved file. The store must load it before the sentinel
        // goes in, because the sentinel is not JSON and would be moved aside on opening.
        WriteText(path_, saved);
        Preferences prefs(path_);
        WriteText(path_, sentinel);
        c.change(prefs);
        ASSERT_TRUE(prefs.Save());
        // The store does not know that the file was replaced behind its back. If Save writes, the
        // sentinel is gone; if it skips the write, the sentinel is still there. Setting "level" to
        // 4 removes it, setting it to 3 does not.
        EXPECT_EQ(ReadText(path_) != sentinel, c.writes);
        // The sentinel is planted again to show that a successful save clears the pending change,
        // so a second save with nothing new writes nothing and still returns true.
        WriteText(path_, sentinel);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(ReadText(path_), sentinel) << "saved twice";
    }
}

TEST_F(PreferencesTest, MissingFileIsAnEmptyStoreWithoutWarning) {
    ScopedLogCapture cap;
    Preferences prefs(path_);
    EXPECT_FALSE(prefs.HasKey("level"));
    // Saving an untouched store succeeds without creating a file, which the empty folder below
    // confirms.
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(cap->entries().size(), 0u);
    EXPECT_TRUE(FileNames(dir_).empty());
}

TEST_F(PreferencesTest, UnreadableFileIsKeptAsideWithOneWarning) {
    std::string truncated;
    {
        Preferences full(path_);
        for (int i = 0; i < 50; ++i)
            full.SetString("key" + std::to_string(i), "value");
        ASSERT_TRUE(full.Save());
        const std::string text = ReadText(path_);
        // Half of a real saved file stands for a write that was cut off: it starts like a valid
        // object but never closes.
        truncated = text.substr(0, text.size() / 2);
    }
    // Each follows a good entry, which cannot be kept either: the text is no object to take it
    // from.
    const std::vector<std::string> files = {
        "",
        "not json",
        R"({"a": {"int": 1}, "level": {"int": 3})",
        truncated,
        "[1, 2, 3]",
        R"("text")",
        R"({"a": {"int": 1}, "level": {"int": 3}} {})",
        R"({"a": {"int": 1} "level": {"int": 1e400}})",
        R"({"a": {"int": 1}, "level": )" + std::string(100, '[') + std::string(100, ']') + "}",
    };
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE("file " + std::to_string(i) + ": " + files[i].substr(0, 60));
        // Backups from earlier rounds stay in the folder, so each round must take the next free
        // number: the first file goes to ".bad-1", the ninth to ".bad-9".
        const std::string backup = path_ + ".bad-" + std::to_string(i + 1);
        WriteText(path_, files[i]);
        // A new capture in each round makes the count of one warning apply to this file alone.
        ScopedLogCapture cap;
        Preferences prefs(path_);
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_FALSE(prefs.HasKey("key0"));
        // The bad file is moved, not copied, so the path is free for the next save.
        EXPECT_FALSE(Exists(path_));
        ASSERT_EQ(cap->entries().size(), 1u);
        const engine::LogEntry warning = cap->entries()[0];
        EXPECT_EQ(warning.level, LogLevel::Warning);
        EXPECT_NE(warning.text.find("'" + path_ + "'"), std::string::npos) << warning.text;
        EXPECT_NE(warning.text.find("'" + backup + "'"), std::string::npos) << warning.text;
    }
    // Backups are compared after all rounds, so a later round that overwrote an earlier backup
    // would be noticed.
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(ReadText(path_ + ".bad-" + std::to_string(i + 1)), files[i]) << "backup " << i;

    // With the bad file out of the way, a new store on the same path must save and load as usual.
    Preferences fresh(path_);
    fresh.SetInt("level", 1);
    ASSERT_TRUE(fresh.Save());
    EXPECT_EQ(Preferences(path_).GetInt("level"), 1);
}

// A file that is a JSON object with some entries that cannot be read.
struct PartlyBadFile {
    const char* name;
    std::string text;
    // Keys that must be absent after loading and that the single warning must name in quotes.
    std::vector<std::string> dropped;
};

// The test framework finds this overload by argument type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const PartlyBadFile& c, std::ostream* out) {
    *out << c.name;
}

class PreferencesPartlyBadFileTest : public PreferencesTest,
                                     public ::testing::WithParamInterface<PartlyBadFile> {};

// Opening such a file does three things at once: it loads the good entries, copies the original
// text to a backup and rewrites the file without the bad entries. The first block checks the load
// and its warning, the rest checks what is left on disk.
TEST_P(PreferencesPartlyBadFileTest, KeepsTheGoodEntriesAndNamesTheDroppedOnesOnce) {
    const PartlyBadFile& c = GetParam();
    WriteText(path_, c.text);
    const std::string backup = path_ + ".bad-1";
    {
        // The block ends this capture and closes the first store before the second opening is
        // observed with a capture of its own.
        ScopedLogCapture cap;
        Preferences prefs(path_);
        EXPECT_EQ(prefs.GetInt("a", -1), 1);
        EXPECT_EQ(prefs.GetString("b", "none"), "kept");
        for (const std::string& key : c.dropped)
            EXPECT_FALSE(prefs.HasKey(key)) << key;
        ASSERT_EQ(cap->entries().size(), 1u);
        const engine::LogEntry warning = cap->entries()[0];
        EXPECT_EQ(warning.level, LogLevel::Warning);
        EXPECT_TRUE(cap->Contains("'" + path_ + "'"));
        EXPECT_TRUE(cap->Contains("'" + backup + "'"));
        for (const std::string& key : c.dropped)
            EXPECT_TRUE(cap->Contains("'" + key + "'")) << key;
        // A good key must not be listed among the dropped ones.
        EXPECT_FALSE(cap->Contains("'a'"));
    }
    // The backup holds the original bytes, bad entries included, so nothing is lost by the
    // rewrite.
    EXPECT_EQ(ReadText(backup), c.text);

    // The file now holds the good entries only, so the next start reads it without a word.
    ScopedLogCapture cap;
    Preferences again(path_);
    EXPECT_EQ(again.GetInt("a", -1), 1);
    EXPECT_EQ(again.GetString("b", "none"), "kept");
    EXPECT_EQ(cap->entries().size(), 0u);
    // The second opening must not make another backup.
    EXPECT_EQ(FileNames(dir_), (std::set<std::string>{"prefs.json", "prefs.json.bad-1"}));
}

// Has no outer braces, so a case can place its bad entry before the good ones, after them or on
// both sides.
const std::string kGood = R"("a": {"int": 1}, "b": {"text": "kept"})";

// Each case breaks an entry in one way while the file stays a JSON object. The numbers lie just
// past a limit: 1e400 exceeds a double, 1e39 exceeds a float (about 3.4e38) and 3000000000 exceeds
// an int (2147483647). "0x7fc0000" has seven hex digits instead of eight. For a repeated key the
// last entry counts: level is dropped and does not fall back to the earlier 2. The case with bad
// UTF-8 uses an ordinary literal because a raw one would not turn \xff into a byte.
INSTANTIATE_TEST_SUITE_P(
    Entries, PreferencesPartlyBadFileTest,
    ::testing::Values(
        PartlyBadFile{"IntBeyondDouble",
                      "{" + kGood + R"(, "CurrentLevel": {"int": 1e400}})",
                      {"CurrentLevel"}},
        PartlyBadFile{
            "FloatBeyondDouble", R"({"level": {"float": -1e999}, )" + kGood + "}", {"level"}},
        PartlyBadFile{"NestedNumberBeyondDouble",
                      "{" + kGood + R"(, "level": {"int": [1, {"x": 2e308}]}})",
                      {"level"}},
        PartlyBadFile{"TextNotUtf8", "{" + kGood + ", \"level\": {\"text\": \"\xff\"}}", {"level"}},
        PartlyBadFile{"BareNumber", "{" + kGood + R"(, "level": 3})", {"level"}},
        PartlyBadFile{"EmptyEntry", "{" + kGood + R"(, "level": {}})", {"level"}},
        PartlyBadFile{
            "TwoTypes", "{" + kGood + R"(, "level": {"int": 3, "float": 1.0}})", {"level"}},
        PartlyBadFile{"UnknownType", "{" + kGood + R"(, "level": {"bool": true}})", {"level"}},
        PartlyBadFile{"IntWithFraction", "{" + kGood + R"(, "level": {"int": 2.5}})", {"level"}},
        PartlyBadFile{
            "IntAboveRange", "{" + kGood + R"(, "level": {"int": 3000000000}})", {"level"}},
        PartlyBadFile{
            "IntBelowRange", "{" + kGood + R"(, "level": {"int": -3000000000}})", {"level"}},
        PartlyBadFile{"FloatAsWord", "{" + kGood + R"(, "level": {"float": "fast"}})", {"level"}},
        PartlyBadFile{
            "FloatBitsTooShort", "{" + kGood + R"(, "level": {"float": "0x7fc0000"}})", {"level"}},
        PartlyBadFile{"FloatAboveRange", "{" + kGood + R"(, "level": {"float": 1e39}})", {"level"}},
        PartlyBadFile{"TextAsNumber", "{" + kGood + R"(, "level": {"text": 7}})", {"level"}},
        PartlyBadFile{"SeveralBad",
                      R"({"x": {"int": 1e400}, )" + kGood + R"(, "y": {"text": 7}, "z": 2})",
                      {"x", "y", "z"}},
        PartlyBadFile{"RepeatedKeyLastBad",
                      R"({"level": {"int": 2}, )" + kGood + R"(, "level": {"int": 1e400}})",
                      {"level"}}),
    [](const ::testing::TestParamInfo<PartlyBadFile>& p) { return p.param.name; });

// With no good entry to keep, the file is still treated as an object with a dropped key: the
// warning names the key, and the text goes to the backup.
TEST_F(PreferencesTest, AFileOfOneBadEntryLeavesAnEmptyStoreAndItsBackup) {
    const std::string text = R"({"CurrentLevel":{"int":1e400}})";
    WriteText(path_, text);
    ScopedLogCapture cap;
    Preferences prefs(path_);
    EXPECT_FALSE(prefs.HasKey("CurrentLevel"));
    EXPECT_EQ(cap->Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(cap->Contains("'CurrentLevel'"));
    EXPECT_EQ(ReadText(path_ + ".bad-1"), text);
}

TEST_F(PreferencesTest, ReadingAKeyAsAnotherTypeWarnsOncePerKey) {
    Preferences prefs("");
    prefs.SetInt("level", 3);
    prefs.SetString("name", "x");
    ScopedLogCapture cap;
    // Nine reads ask for the wrong type, six on "level" and three on "name", yet each key warns
    // once. Reads of the right type and of a missing key add nothing, which leaves two entries in
    // total.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(prefs.GetString("level", "d"), "d");
        EXPECT_EQ(prefs.GetFloat("level", 1.5f), 1.5f);
        EXPECT_EQ(prefs.GetInt("name", 4), 4);
        EXPECT_EQ(prefs.GetInt("level", 0), 3);
        EXPECT_EQ(prefs.GetInt("missing", 5), 5);
    }
    ASSERT_EQ(cap->Count(LogLevel::Warning), 2u);
    EXPECT_EQ(cap->entries().size(), 2u);
    EXPECT_TRUE(cap->Contains("'level' holds an int"));
    EXPECT_TRUE(cap->Contains("'name' holds a text"));
}

TEST_F(PreferencesTest, OpeningRemovesOnlyItsOwnStaleTemporaryFiles) {
    // A stale file is named after the store's own file, then ".tmp-" and exactly six letters or
    // digits.
    const std::set<std::string> stale = {"prefs.json.tmp-a1B2c3", "prefs.json.tmp-ZZZZZZ"};
    // Near misses that must survive: three or seven characters, six characters with a dot and a
    // dash, temporary files of other names, and a backup.
    const std::set<std::string> others = {"prefs.json.tmp-abc",    "prefs.json.tmp-abcdefg",
                                          "prefs.json.tmp-ab.d-f", "other.json.tmp-a1B2c3",
                                          "Data.txt.tmp-a1B2c3",   "prefs.json.bad-1"};
    for (const auto& name : stale)
        WriteText(dir_ + "/" + name, "{}");
    for (const auto& name : others)
        WriteText(dir_ + "/" + name, "{}");
    WriteText(path_, R"({"a": {"int": 1}})");

    ScopedLogCapture cap;
    Preferences prefs(path_);
    EXPECT_EQ(prefs.GetInt("a"), 1);
    std::set<std::string> expected = others;
    expected.insert("prefs.json");
    EXPECT_EQ(FileNames(dir_), expected);
    EXPECT_EQ(cap->Count(LogLevel::Warning), 0u);
}

TEST_F(PreferencesTest, TextThatIsNotUtf8IsSavedWithReplacementCharacters) {
    Preferences prefs(path_);
    // The literal is split because a hex escape takes as many hex digits as follow, and "b" is
    // one; joined, it would read as \xffb.
    prefs.SetString("note", "a\xff"
                            "b");
    prefs.SetInt("level", 2);
    ASSERT_TRUE(prefs.Save());
    Preferences loaded(path_);
    // The byte 0xff cannot occur in UTF-8 and comes back as U+FFFD, encoded as ef bf bd. The save
    // still succeeds, and the other key is not affected.
    EXPECT_EQ(loaded.GetString("note"), "a\xef\xbf\xbd"
                                        "b");
    EXPECT_EQ(loaded.GetInt("level"), 2);
}

TEST_F(PreferencesTest, FailedSaveLogsOneErrorAndKeepsTheChangesForTheNextSave) {
    // This folder does not exist. Opening a store there is allowed, and the failure shows only
    // when saving, since Save does not create the folder.
    const std::string folder = dir_ + "/not yet";
    Preferences prefs(folder + "/prefs.json");
    prefs.SetInt("level", 5);
    {
        ScopedLogCapture cap;
        EXPECT_FALSE(prefs.Save());
        ASSERT_EQ(cap->entries().size(), 1u);
        EXPECT_EQ(cap->Count(LogLevel::Error), 1u);
        EXPECT_TRUE(cap->Contains(folder + "/prefs.json"));
    }
    ASSERT_TRUE(DataFolder::Ensure(folder));
    // No value was set since the failed save, so this one writes only if the store still regards
    // the change as pending.
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(folder + "/prefs.json").GetInt("level"), 5);
}

TEST_F(PreferencesTest, PlayerPrefsWithoutAStoreUseAnEmptyMemoryStore) {
    // Passing null installs no store of the test's own, yet Current must still return a usable
    // one.
    PlayerPrefs::Use(nullptr);
    ASSERT_NE(PlayerPrefs::Current(), nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("CurrentLevel"));
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 4), 4);
    PlayerPrefs::SetInt("CurrentLevel", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 5);
    EXPECT_TRUE(PlayerPrefs::Save());

    // A second null starts over with an empty store, so the value set above is gone.
    PlayerPrefs::Use(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("CurrentLevel"));
}

TEST_F(PreferencesTest, PlayerPrefsGoToTheInstalledStore) {
    auto store = std::make_shared<Preferences>(path_);
    PlayerPrefs::Use(store);
    EXPECT_EQ(PlayerPrefs::Current(), store.get());
    PlayerPrefs::SetInt("CurrentLevel", 12);
    PlayerPrefs::SetFloat("MusicVolume", 0.25f);
    PlayerPrefs::SetString("Progress", R"({"stars": 3})");
    PlayerPrefs::SetInt("Gone", 1);
    PlayerPrefs::DeleteKey("Gone");
    // The value is in the installed store at once; saving matters only for the file.
    EXPECT_EQ(store->GetInt("CurrentLevel"), 12);
    EXPECT_FALSE(PlayerPrefs::HasKey("Gone"));
    ASSERT_TRUE(PlayerPrefs::Save());

    Preferences loaded(path_);
    EXPECT_EQ(loaded.GetInt("CurrentLevel"), 12);
    EXPECT_EQ(loaded.GetFloat("MusicVolume"), 0.25f);
    EXPECT_EQ(loaded.GetString("Progress"), R"({"stars": 3})");
    EXPECT_FALSE(loaded.HasKey("Gone"));

    // Clears the installed store in memory. The reads below go through both the store and the
    // static calls to show that they share the same data.
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(store->HasKey("CurrentLevel"));
    EXPECT_EQ(PlayerPrefs::GetFloat("MusicVolume", 1.f), 1.f);
    EXPECT_EQ(PlayerPrefs::GetString("Progress", "none"), "none");
}

TEST_F(PreferencesTest, DataFolderResolvesInOrder) {
    struct Case {
        std::optional<std::string> commandLine;
        const char* dataDir;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // The order is command line, own variable, XDG folder, then the home folder. The first two are
    // taken as they are, the last two get a subfolder. An empty value counts as not set, and a
    // relative XDG path is skipped, while a relative path from the command line is kept.
    const std::vector<Case> cases = {
        {"/cli", "/env", "/xdg", "/home/p", "/cli"},
        {std::nullopt, "/env", "/xdg", "/home/p", "/env"},
        {std::nullopt, nullptr, "/xdg", "/home/p", "/xdg/boltwood"},
        {std::nullopt, nullptr, nullptr, "/home/p", "/home/p/.local/share/boltwood"},
        {"", "", "", "/home/p", "/home/p/.local/share/boltwood"},
        {std::nullopt, nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/boltwood"},
        {"relative/cli", "/env", "/xdg", "/home/p", "relative/cli"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The three guards live for one round, so each case starts from the real environment. A
        // null in the table unsets the variable.
        ScopedEnv dataDir("BOLTWOOD_DATA_DIR", c.dataDir);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DataFolder::Resolve(c.commandLine), c.expected);
    }
}

TEST_F(PreferencesTest, DataFolderEnsureCreatesParentsAndFailsOnAFile) {
    const std::string nested = dir_ + "/a/b/c";
    EXPECT_TRUE(DataFolder::Ensure(nested));
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    // A folder that already exists counts as success, so callers may ask at every start.
    EXPECT_TRUE(DataFolder::Ensure(nested));

    WriteText(dir_ + "/file", "x");
    // A regular file cannot serve as the folder or as a parent of it, and an empty path is
    // refused.
    EXPECT_FALSE(DataFolder::Ensure(dir_ + "/file"));
    EXPECT_FALSE(DataFolder::Ensure(dir_ + "/file/sub"));
    EXPECT_FALSE(DataFolder::Ensure(""));
}

// Two contents that share some keys with other values and types; each is about 35 KB on disk.
std::vector<Entry> CrashContent(int first, int salt) {
    std::vector<Entry> entries;
    for (int i = first; i < first + 200; ++i) {
        const std::string key = "level/" + std::to_string(i);
        // The salt shifts which type a key gets. For level/100, salt 1 gives 101 % 3 = 2, a text,
        // and salt 2 gives 102 % 3 = 0, the int 100002. With salts 1 and 2 a shared key therefore
        // has a different type in each content, and a mixture of the two would be noticed.
        switch ((i + salt) % 3) {
            case 0:
                entries.push_back({key, i * 1000 + salt});
                break;
            case 1:
                entries.push_back({key, static_cast<float>(i) / 7.f + salt});
                break;
            default:
                entries.push_back({key, R"({"salt": )" + std::to_string(salt) + R"(, "moves": ")" +
                                            std::string(400, static_cast<char>('a' + salt)) +
                                            "\"}"});
        }
    }
    return entries;
}

// Keys of `content` that `other` does not have.
std::vector<std::string> KeysOnlyIn(const std::vector<Entry>& content,
                                    const std::vector<Entry>& other) {
    std::set<std::string> otherKeys;
    for (const Entry& e : other)
        otherKeys.insert(e.key);
    std::vector<std::string> keys;
    for (const Entry& e : content)
        if (!otherKeys.count(e.key)) keys.push_back(e.key);
    return keys;
}

// The store holds every entry of `content` and none of the keys in `absent`.
bool HoldsExactly(const Preferences& prefs, const std::vector<Entry>& content,
                  const std::vector<std::string>& absent) {
    // Keys in neither list are not looked for, so callers pass as absent the keys that belong to
    // the other content alone.
    for (const Entry& e : content)
        if (!Holds(prefs, e)) return false;
    for (const std::string& key : absent)
        if (prefs.HasKey(key)) return false;
    return true;
}

// The store is emptied first; otherwise keys of the previous content would remain and the file
// would hold a union of both.
void Fill(Preferences& prefs, const std::vector<Entry>& content) {
    prefs.DeleteAll();
    for (const Entry& e : content)
        Set(prefs, e);
}

// Saves `first` and `second` by turns until killed; never returns into the test framework.
[[noreturn]] void SaveForever(Preferences& prefs, const std::vector<Entry>& first,
                              const std::vector<Entry>& second) {
    // A failed save leaves through _exit, which skips the exit handlers and stream flushing that
    // the child inherited from the test process. The parent sees a normal exit instead of a kill
    // signal and fails the round.
    for (;;) {
        Fill(prefs, first);
        if (!prefs.Save()) ::_exit(1);
        Fill(prefs, second);
        if (!prefs.Save()) ::_exit(1);
    }
}

TEST_F(PreferencesTest, KillDuringSaveLeavesTheOldOrTheNewFileWhole) {
    const std::vector<Entry> a = CrashContent(0, 1);
    const std::vector<Entry> b = CrashContent(100, 2);
    {
        Preferences initial(path_);
        Fill(initial, a);
        ASSERT_TRUE(initial.Save());
    }
    // The file must be large enough for a kill to have a chance of landing in the middle of a
    // write.
    ASSERT_GT(std::filesystem::file_size(path_), 30000u);
    // The contents cover level/0 to 199 and level/100 to 299, so each has 100 keys of its own.
    // Without such keys the two could not be told apart by absence.
    const std::vector<std::string> onlyA = KeysOnlyIn(a, b);
    const std::vector<std::string> onlyB = KeysOnlyIn(b, a);
    ASSERT_FALSE(onlyA.empty());
    ASSERT_FALSE(onlyB.empty());

    // Kill moments spread over about two saves, whatever this machine's speed.
    using Clock = std::chrono::steady_clock;
    // Times two fills and two saves in a separate file, which leaves the file under test with
    // content a.
    const auto started = Clock::now();
    {
        Preferences timing(dir_ + "/timing.json");
        Fill(timing, b);
        ASSERT_TRUE(timing.Save());
        Fill(timing, a);
        ASSERT_TRUE(timing.Save());
    }
    const std::int64_t cycle =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count();
    // A fixed seed repeats the same random sequence, though the delays still scale with the
    // measured time. The range is at least 200 microseconds, even on a very fast disk.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<std::int64_t> delay(0, std::max<std::int64_t>(cycle, 200));

    // Loaded before forking, so that each child starts saving at once.
    Preferences saver(path_);
    // Tracks which content the file holds after each round; the next child is told to start with
    // the other one.
    const std::vector<Entry>* onDisk = &a;
    int changes = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The child works on its own copy of the store, so the parent's copy keeps the state it
        // had when loaded.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child first saves the content the file does not hold, so any whole save shows.
        if (child == 0) SaveForever(saver, onDisk == &a ? b : a, *onDisk);

        const auto killAt = Clock::now() + std::chrono::microseconds(delay(random));
        int status = 0;
        pid_t reaped = 0;
        // Polls with yield rather than sleeping, as a sleep may overshoot delays this short. It
        // also notices a child that ended early.
        while (reaped == 0 && Clock::now() < killAt) {
            reaped = ::waitpid(child, &status, WNOHANG);
            std::this_thread::yield();
        }
        if (reaped == 0) {
            ::kill(child, SIGKILL);
            // Waits until the child is really gone, so that nothing writes to the file while it is
            // being loaded below.
            reaped = ::waitpid(child, &status, 0);
        }
        ASSERT_EQ(reaped, child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving child ended by itself, status " << status;

        ScopedLogCapture cap;
        Preferences loaded(path_);
        // A partly written file would be reported as unreadable or as having dropped entries, so
        // no warning is the first sign of a whole file.
        ASSERT_EQ(cap->Count(LogLevel::Warning), 0u);
        const bool isA = HoldsExactly(loaded, a, onlyB);
        const bool isB = HoldsExactly(loaded, b, onlyA);
        ASSERT_TRUE(isA || isB);
        // Adds one when the content differs from the previous round. A child killed after two
        // whole saves is back at the old content and adds nothing.
        changes += (isA ? &a : &b) != onDisk;
        onDisk = isA ? &a : &b;
    }
    // Else no child ever got through a whole save and the rounds proved little.
    EXPECT_GT(changes, 0);
    // A killed child may leave a temporary file behind; opening the store in the same round has to
    // remove it, the last round included.
    for (const std::string& name : FileNames(dir_))
        EXPECT_FALSE(name.starts_with("prefs.json.tmp-")) << name;
}

} // namespace
