// Settings layers that cannot be used: each is named once and skipped, the others still apply.

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace {

using engine::LogLevel;
using engine::ScopedLogCapture;
using engine::Settings;

// Wraps the number 1 in depth objects, one per level, so Nested(2) gives {"a":{"a":1}} and a depth
// of 0 gives a bare 1. The depth is thus exactly the count of open braces, which lets the tests
// sit right on either side of the bound.
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += R"({"a":)";
    text += "1";
    text += std::string(static_cast<size_t>(depth), '}');
    return text;
}

struct BadLayer {
    const char* name;
    std::string text;
    // The layer is the data folder's file; else the shipped one.
    bool inDataFolder;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Writing the name
// alone keeps a text nested 20000 deep out of the test output.
void PrintTo(const BadLayer& c, std::ostream* out) {
    *out << c.name;
}

class SettingsBadLayerTest : public ::testing::TestWithParam<BadLayer> {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal; dir_ is copied from it only afterwards.
        char pattern[] = "/tmp/boltwood-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        engine::Log::SetStderr(true);
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = dir_ + "/" + name;
        // The temporary stream is flushed and closed at the end of this statement, so the text is
        // on disk before the path is handed to Load.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string dir_;
};

TEST_P(SettingsBadLayerTest, IsNamedOnceAndSkippedWhileTheOthersApply) {
    const BadLayer& c = GetParam();
    // The good layer sets one key of its own and the key "both". Reading them back shows that it
    // applied whichever side of the broken layer it stands on.
    const std::string good = c.inDataFolder ? R"({"shipped": 1, "both": "shipped"})"
                                            : R"({"local": 2, "both": "local"})";
    const std::string shipped = Write("shipped.json", c.inDataFolder ? good : c.text);
    const std::string local = Write("settings.json", c.inDataFolder ? c.text : good);
    const std::string& bad = c.inDataFolder ? local : shipped;

    ScopedLogCapture cap;
    const Settings s = Settings::Load(shipped, local, {"override=3"});
    EXPECT_EQ(s.GetInt(c.inDataFolder ? "shipped" : "local"), c.inDataFolder ? 1 : 2);
    EXPECT_EQ(s.GetString("both"), c.inDataFolder ? "shipped" : "local");
    EXPECT_EQ(s.GetInt("override"), 3);
    // Asserted, since the failure message below reads entry 0. With the error count it also shows
    // that the single entry is the error, with no warning beside it.
    ASSERT_EQ(cap->entries().size(), 1u);
    EXPECT_EQ(cap->Count(LogLevel::Error), 1u);
    EXPECT_TRUE(cap->Contains("[Settings] " + bad + " is skipped: ")) << cap->entries()[0].text;
}

// The names become part of the test names, so they must be unique and hold only letters and
// digits. Depth 65 is one past the deepest text accepted, 1e400 is beyond the largest double
// (about 1.8e308), and the byte 0xff never occurs in UTF-8.
INSTANTIATE_TEST_SUITE_P(Layers, SettingsBadLayerTest,
                         ::testing::Values(BadLayer{"DeepNestingInDataFolder", Nested(20000), true},
                                           BadLayer{"DeepNestingShipped", Nested(20000), false},
                                           BadLayer{"JustPastTheDepthBound", Nested(65), true},
                                           BadLayer{"NotAnObject", "[1, 2]", true},
                                           BadLayer{"BadSyntax", "{ nope", false},
                                           BadLayer{"NumberBeyondDouble", R"({"x": 1e400})", true},
                                           BadLayer{"NotUtf8", "{\"x\": \"\xff\"}", false}),
                         [](const ::testing::TestParamInfo<BadLayer>& p) { return p.param.name; });

TEST(SettingsTest, NestingWithinTheBoundStillReadsAsDottedKeys) {
    Settings s;
    ASSERT_TRUE(s.MergeJson(Nested(64), "deep.json"));
    std::string key = "a";
    // Starts at 1 because the key already holds its first "a": 63 more make the 64 parts that
    // match the 64 nested objects.
    for (int i = 1; i < 64; ++i)
        key += ".a";
    EXPECT_EQ(s.GetInt(key), 1);

    const engine::Status refused = s.MergeJson(Nested(65), "deeper.json");
    // The name given to MergeJson comes back in the problem, which is read only once the merge is
    // known to have failed.
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.problem().where, "deeper.json");
}

TEST(SettingsTest, AnOverrideNestedTooDeepIsTakenAsText) {
    Settings s;
    const std::string deep(20000, '[');
    // The value is 20000 unclosed brackets, which is no JSON, so it is kept as plain text. Read as
    // an integer, such a text gives the caller's default.
    ASSERT_TRUE(s.MergeOverride("x=" + deep));
    EXPECT_EQ(s.GetString("x"), deep);
    ASSERT_TRUE(s.MergeOverride("n=" + deep));
    EXPECT_EQ(s.GetInt("n", 7), 7);
}

TEST(SettingsTest, AMissingLayerIsNoProblemButAnUnreadableOneIs) {
    Settings s;
    EXPECT_TRUE(s.MergeFile(""));
    EXPECT_TRUE(s.MergeFile("/nonexistent/boltwood/settings.json"));
    // The root folder exists but cannot be read as a file, unlike the empty path and the missing
    // file above, which both count as success.
    const engine::Status folder = s.MergeFile("/");
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.problem().where, "/");
}

} // namespace
