/*
 * Checks how Settings builds one set of dotted keys from a shipped file, a local file and
 * key=value overrides, where a later layer wins over an earlier one. One test loads the layers
 * together from files on disk; others merge single texts into an empty Settings and check what is
 * refused. Picking overrides out of the command line is tested apart from loading.
 */
#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using engine::Settings;

TEST(SettingsTest, LayersReplaceTheKeysTheyNameAndNestedObjectsReadAsDottedKeys) {
    const auto dir = std::filesystem::temp_directory_path() / "boltwood-settings-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "shipped.json")
        << R"({"sdk": {"host": "a", "timeoutMs": 60000}, "x": true})";
    std::ofstream(dir / "local.json") << R"({"sdk": {"host": "b"}})";
    const Settings s =
        Settings::Load((dir / "shipped.json").string(), (dir / "local.json").string(),
                       {"sdk.timeoutMs=250", "name=plain text", "flag=false"});
    EXPECT_EQ(s.GetString("sdk.host"), "b");
    // Three layers meet here: the shipped file says 60000, the local file names only sdk.host and
    // so leaves it alone, and the override makes it 250.
    EXPECT_EQ(s.GetInt("sdk.timeoutMs", 1), 250);
    EXPECT_EQ(s.GetString("name"), "plain text");
    EXPECT_TRUE(s.GetBool("x"));
    EXPECT_FALSE(s.GetBool("flag", true));
    EXPECT_EQ(s.GetInt("missing", 7), 7);
    EXPECT_EQ(s.GetInt("name", 7), 7) << "a text that is not a number gives the default";
    std::filesystem::remove_all(dir);
}

TEST(SettingsTest, AnUnreadableFileIsSkippedAndBadOverridesRefused) {
    Settings s;
    EXPECT_FALSE(s.MergeJson("[1, 2]"));
    EXPECT_FALSE(s.MergeJson("{ nope"));
    EXPECT_FALSE(s.MergeOverride("novalue"));
    EXPECT_FALSE(s.MergeOverride("=3"));
    EXPECT_TRUE(s.MergeOverride("a.b=\"quoted\""));
    EXPECT_EQ(s.GetString("a.b"), "quoted");
}

TEST(SettingsTest, OverridesComeFromTheCommandLine) {
    // The last --setting has no value after it and adds nothing.
    const char* argv[] = {"game", "--setting", "a=1", "--other", "--setting=b=2", "--setting"};
    EXPECT_EQ(Settings::OverridesFromArgs(6, argv), (std::vector<std::string>{"a=1", "b=2"}));
}

} // namespace
