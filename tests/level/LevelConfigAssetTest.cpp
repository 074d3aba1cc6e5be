/*
 * Checks the level catalogue: how it is read from JSON and content files, how an index becomes a
 * level, and where its password and content folder come from. The plain tests build catalogues in
 * memory, while the fixture tests write files into a folder of their own and swap the global
 * settings, which TearDown puts back. FromJson pairs each name with a content file or a registered
 * template; GetLevel then goes through the order table, using a name map built on the first
 * lookup. A list must therefore be complete and sorted before that lookup.
 */
#include "level/LevelConfigAsset.h"

#include "engine/backend/null/Headless.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "framework/Encryption.h"
#include "level/DiagramFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::ScopedLogCapture;
using RArereruza::Utils::Encryption;

// Only the name is set, which is enough for lookups and sorting; kind, text and template keep
// their defaults.
std::shared_ptr<const LevelAsset> Asset(std::string name) {
    auto asset = std::make_shared<LevelAsset>();
    asset->name = std::move(name);
    return asset;
}

// Keeps the names in the order given and does not sort or remove repeats, so tests can refer to
// levels by their position in the list.
LevelConfigAsset Catalogue(const std::vector<std::string>& names) {
    LevelConfigAsset catalogue;
    for (const std::string& name : names)
        catalogue.levels.push_back(Asset(name));
    return catalogue;
}

std::vector<std::string> Names(const LevelConfigAsset& catalogue) {
    std::vector<std::string> names;
    for (const auto& asset : catalogue.levels)
        names.push_back(asset->name);
    return names;
}

// A fresh folder with content/levels/ for each test, and the settings put back afterwards.
class LevelCatalogueFiles : public testing::Test {
protected:
    void SetUp() override {
        // The process id separates test programs running at the same time, and the counter
        // separates the tests within one of them.
        static std::atomic<int> counter{0};
        root_ = fs::temp_directory_path() / ("boltwood-catalogue-" + std::to_string(getpid()) +
                                             "-" + std::to_string(counter++));
        fs::create_directories(root_ / "content" / "levels");
        fs::create_directories(root_ / "assets" / "config");
        // Holds a shared pointer, so the earlier settings stay alive while a test has others in
        // use.
        settings_ = engine::Settings::Current();
    }
    void TearDown() override {
        engine::Settings::Use(settings_);
        // With an error code remove_all reports a failure instead of throwing, so a leftover file
        // cannot turn the clean-up into a test error.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    std::string content() const { return (root_ / "content").string(); }
    void WriteLevel(const std::string& name, const std::string& text) const {
        // Binary mode writes the bytes unchanged. The stream is a temporary that closes at the end
        // of the statement, so the file is complete before anything reads it.
        std::ofstream(root_ / "content" / "levels" / (name + ".txt"), std::ios::binary) << text;
    }
    static void UseSettings(const std::string& json) {
        auto settings = std::make_shared<engine::Settings>();
        // ASSERT leaves only this helper, which is why it returns void; after bad JSON the test
        // goes on with the settings that were in use before.
        ASSERT_TRUE(settings->MergeJson(json));
        engine::Settings::Use(settings);
    }

    fs::path root_;
    std::shared_ptr<const engine::Settings> settings_;
};

TEST(LevelConfigAssetTest, CountsPairsAndRejectsIndicesOutsideTheList) {
    LevelConfigAsset catalogue = Catalogue({"1_1", "1_2", "2_1", "2_2", "3_1", "3_2", "4_1"});
    EXPECT_EQ(catalogue.LevelCount(), 7);
    // Seven levels make three full pairs; the single 4_1 has no partner and is not counted.
    EXPECT_EQ(catalogue.MaxLevel(), 3);
    // 7 is one past the last index and -1 lies before the first; both give null, so callers can
    // probe without checking the range.
    EXPECT_EQ(catalogue.GetLevel(7), nullptr);
    EXPECT_EQ(catalogue.GetLevel(-1), nullptr);
    EXPECT_EQ(catalogue.GetLevel(6), catalogue.levels[6].get());
}

TEST(LevelConfigAssetTest, OrderTableNamesTheAssetsOfItsFirstIndices) {
    LevelConfigAsset catalogue =
        Catalogue({"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"});
    // Index 0 is sent to "a7" and index 1 to "a3". Index 5 lies beyond the two entries and falls
    // through to the list's own order.
    catalogue.levelConfigItems = {{"a7", true, 0}, {"a3", true, 0}};
    EXPECT_EQ(catalogue.GetLevel(5), catalogue.levels[5].get());
    EXPECT_EQ(catalogue.GetLevel(1), catalogue.levels[3].get());
    EXPECT_EQ(catalogue.GetLevel(0), catalogue.levels[7].get());
}

TEST(LevelConfigAssetTest, UnknownIdWarnsAndFallsBackToTheSameIndex) {
    LevelConfigAsset catalogue = Catalogue({"a0", "a1"});
    catalogue.levelConfigItems = {{"nope", true, 0}};
    ScopedLogCapture log;
    // The entry for index 0 names no level, so the level at index 0 of the list is returned and
    // the warning carries the unknown id.
    EXPECT_EQ(catalogue.GetLevel(0), catalogue.levels[0].get());
    EXPECT_EQ(log->Count("Cannot find level with id: nope"), 1u);
}

TEST(LevelConfigAssetTest, DuplicatedNamesWarnOnceAndTheFirstKeepsTheName) {
    LevelConfigAsset catalogue = Catalogue({"x", "y", "x"});
    catalogue.levelConfigItems = {{"x", true, 0}, {"x", true, 0}};
    ScopedLogCapture log;
    // Both entries say "x", so both indices give the first "x" and the one at position 2 cannot be
    // reached by name.
    EXPECT_EQ(catalogue.GetLevel(1), catalogue.levels[0].get());
    EXPECT_EQ(catalogue.GetLevel(0), catalogue.levels[0].get());
    // Two lookups but one warning: the repeat is noticed while the name map is built, which
    // happens just once.
    EXPECT_EQ(log->Count("Duplicated name"), 1u);
}

TEST(LevelConfigAssetTest, NameMapIsBuiltOnceAndKeptForTheRun) {
    LevelConfigAsset catalogue = Catalogue({"a0", "a1"});
    catalogue.levelConfigItems = {{"late", true, 0}};
    // This first lookup builds the name map, so the level added next is missing from it for good,
    // even though its name matches the table entry.
    catalogue.GetLevel(0);
    catalogue.levels.push_back(Asset("late"));
    // Opened after the first lookup, whose own warning is thus left out; the one counted below
    // belongs to the second lookup.
    ScopedLogCapture log;
    EXPECT_EQ(catalogue.GetLevel(0), catalogue.levels[0].get());
    EXPECT_EQ(log->Count("Cannot find level with id: late"), 1u);
}

TEST(LevelConfigAssetTest, SortLevelsOrdersNumberedNamesByTheirNumbersAndDropsRepeats) {
    // Numbers compare by value, so 9_1 comes before 10_2 and 1_9 before 1_10, where plain text
    // order would reverse both. With equal numbers the rest decides, 3_a before 3_b. Names without
    // a number follow at the end, ignoring case: byte order would put Bonus before alpha.
    LevelConfigAsset catalogue =
        Catalogue({"10_2", "9_1", "intro", "3_b", "3_a", "9_1", "1_10", "1_9", "Bonus", "alpha"});
    const LevelAsset* firstNineOne = catalogue.levels[1].get();
    catalogue.SortLevels();
    EXPECT_EQ(Names(catalogue), (std::vector<std::string>{"1_9", "1_10", "3_a", "3_b", "9_1",
                                                          "10_2", "alpha", "Bonus", "intro"}));
    // Of the two levels called 9_1 the one that stood first in the list survives, checked by
    // address since the names are equal.
    EXPECT_EQ(catalogue.levels[4].get(), firstNineOne);
}

TEST(LevelConfigAssetTest, UpdateConfigCompletesAtOnce) {
    engine::Headless headless;
    // A routine is started through a component, so the test needs a scene object even though the
    // catalogue itself has no place in the scene.
    auto& host = headless.engine().CreateObject("host").AddComponent<engine::Component>();
    LevelConfigAsset catalogue = Catalogue({"1_1", "1_2"});
    const auto handle = host.StartRoutine(catalogue.UpdateConfig());
    // The routine has already ended when StartRoutine returns, so no frame has to be run before
    // the catalogue is used.
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(catalogue.LevelCount(), 2);
}

TEST_F(LevelCatalogueFiles, PasswordComesFromTheSettingsWithTheShippedValueAsFallback) {
    // With no settings at all the value built into the code answers.
    engine::Settings::Use(nullptr);
    EXPECT_EQ(LevelConfigAsset::ENCRYPT_KEY(), "hw5tq!e");
    // Reads the settings file from the source tree, so the built-in value and the one in that file
    // must be changed together or one of these two checks fails.
    engine::Settings::Use(std::make_shared<engine::Settings>(
        engine::Settings::Load(BOLTWOOD_SOURCE_DIR "/assets/config/settings.json", "")));
    EXPECT_EQ(LevelConfigAsset::ENCRYPT_KEY(), "hw5tq!e");
    UseSettings(R"({"levels": {"password": "other pass"}})");
    EXPECT_EQ(LevelConfigAsset::ENCRYPT_KEY(), "other pass");
}

TEST_F(LevelCatalogueFiles, ContentDirectoryPrefersTheSettingThenTheEnvironment) {
    const char* old = std::getenv("BOLTWOOD_CONTENT_DIR");
    // Copied at once because the setenv below may invalidate the pointer from getenv. Afterwards
    // old only tells whether the variable existed.
    const std::string saved = old ? old : "";
    setenv("BOLTWOOD_CONTENT_DIR", "/from/env", 1);
    // Both sources are set here, and the setting wins over the environment.
    UseSettings(R"({"levels": {"content_dir": "/from/settings"}})");
    EXPECT_EQ(LevelContent::Directory(), "/from/settings");
    EXPECT_EQ(LevelContent::PathOf("1_2"), "/from/settings/levels/1_2.txt");
    // An empty setting counts as not given, so the environment variable takes over.
    UseSettings(R"({"levels": {"content_dir": ""}})");
    EXPECT_EQ(LevelContent::Directory(), "/from/env");
    // A variable that did not exist before is removed again instead of being left behind as an
    // empty one.
    if (old)
        setenv("BOLTWOOD_CONTENT_DIR", saved.c_str(), 1);
    else
        unsetenv("BOLTWOOD_CONTENT_DIR");
}

TEST_F(LevelCatalogueFiles, CataloguePairsStagesWithTheirEncipheredDocuments) {
    const std::string document =
        "<mxfile><diagram><mxGraphModel><root><object id=\"h1\" shape=\"hole\"><mxCell>"
        "<mxGeometry x=\"0\" y=\"0\" width=\"928\" height=\"1261\"/></mxCell></object>"
        "</root></mxGraphModel></diagram></mxfile>";
    // The line break after the enciphered text must not disturb the decryption further down.
    WriteLevel("1_1", Encryption::Encrypt(document, LevelConfigAsset::ENCRYPT_KEY()) + "\n");
    // Loading needs a content file for each level without a template, but it does not decipher it,
    // so any text will do.
    WriteLevel("1_2", "not used here");
    const engine::Template stage{"stage", [](engine::SceneObject&) {}};
    // Registered before FromJson runs, because the template's name is looked up while the
    // catalogue is read.
    LevelTemplates::Register("handmade", stage);
    const auto catalogue = *LevelConfigAsset::FromJson(
        R"({"levels": [{"name": "1_1"}, {"name": "1_2"}, {"name": "2_1", "template": "handmade"}],
            "levelConfigItems": [{"Id": "1_2", "IsTextLevel": false, "Timer": 90}]})",
        "level_catalogue.json", content());
    // Done before the first ASSERT, which could leave the test and keep the name registered for
    // others. The catalogue still holds the template afterwards, as the last check shows.
    LevelTemplates::Unregister("handmade");

    ASSERT_EQ(catalogue->LevelCount(), 3);
    ASSERT_EQ(catalogue->levelConfigItems.size(), 1u);
    EXPECT_EQ(catalogue->levelConfigItems[0].Id, "1_2");
    EXPECT_FALSE(catalogue->levelConfigItems[0].IsTextLevel);
    EXPECT_EQ(catalogue->levelConfigItems[0].Timer, 90);
    // The table has one entry, "1_2", so index 0 gives the second level of the list.
    EXPECT_EQ(catalogue->GetLevel(0)->name, "1_2");

    const LevelAsset& first = *catalogue->levels[0];
    // The level keeps the text enciphered; whoever uses it has to call Decrypt with the same
    // password before LoadDiagram can read it.
    EXPECT_TRUE(first.IsText());
    const DiagramFile file =
        LoadDiagram(Encryption::Decrypt(first.text, LevelConfigAsset::ENCRYPT_KEY())).value();
    ASSERT_EQ(file.Diagram.GraphModel.Root.Objects.size(), 1u);
    EXPECT_EQ(file.Diagram.GraphModel.Root.Objects[0].Id, "h1");

    const LevelAsset& handmade = *catalogue->levels[2];
    // 2_1 has no file in the content folder: naming a template takes the place of one.
    EXPECT_EQ(handmade.kind, LevelAsset::Kind::Template);
    EXPECT_EQ(handmade.sceneTemplate.name, "stage");
}

TEST_F(LevelCatalogueFiles, LoadReadsTheCatalogueUnderTheAssetsRoot) {
    const std::string oldRoot = engine::Assets::Root();
    engine::Assets::SetRoot((root_ / "assets").string());
    std::ofstream(root_ / "assets" / "config" / "level_catalogue.json")
        << R"({"levels": [{"name": "1_1"}, {"name": "1_2"}]})";
    WriteLevel("1_1", "one");
    WriteLevel("1_2", "two");
    UseSettings(R"({"levels": {"content_dir": ")" + content() + R"("}})");
    // Without an argument Load reads config/level_catalogue.json under the assets root, and the
    // level texts come from the folder named in the settings.
    const auto loaded = LevelConfigAsset::Load();
    const auto missing = LevelConfigAsset::Load("config/missing.json");
    // The root is global, so it is put back before the first ASSERT can end the test.
    engine::Assets::SetRoot(oldRoot);
    ASSERT_TRUE(loaded.ok()) << loaded.problem().Text();
    ASSERT_FALSE(missing.ok());
    // The problem names the full path below the assets root, not the shorter name that was passed
    // in.
    EXPECT_EQ(missing.problem().Text(),
              (root_ / "assets" / "config" / "missing.json").string() + ": cannot be read");
    const std::shared_ptr<LevelConfigAsset>& catalogue = *loaded;
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->LevelCount(), 2);
    EXPECT_EQ(catalogue->levels[1]->text, "two");
    // The order table is optional; leaving it out gives an empty one, not a problem.
    EXPECT_TRUE(catalogue->levelConfigItems.empty());
}

// A catalogue that cannot be read, and what its problem says after the file's name.
struct BadCatalogue {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    std::string json;
    // Only the beginning of the message, so parser details or a temporary path may follow it.
    const char* problem;
};

// googletest finds this by argument-dependent lookup and prints the short name instead of the
// struct's contents.
void PrintTo(const BadCatalogue& c, std::ostream* out) {
    *out << c.name;
}

class BadCatalogueTest : public LevelCatalogueFiles,
                         public testing::WithParamInterface<BadCatalogue> {};

TEST_P(BadCatalogueTest, IsAProblemNamingTheFileAndTheField) {
    // Only 1_1 gets a file. This lets the order table cases get past the level list, and makes 1_2
    // fail for want of content.
    WriteLevel("1_1", "one");
    const auto catalogue = LevelConfigAsset::FromJson(GetParam().json, "cat.json", content());
    ASSERT_FALSE(catalogue.ok()) << "accepted";
    EXPECT_EQ(catalogue.problem().where, "cat.json");
    EXPECT_EQ(catalogue.problem().what.rfind(GetParam().problem, 0), 0u)
        << catalogue.problem().what;
}

// Left open after the comma: each case adds its levelConfigItems and the closing brace, so the
// level list is valid and the fault lies in the table.
const std::string kOneLevel = R"({"levels": [{"name": "1_1"}], )";

// The faults follow the order of reading: syntax, the outer object, the levels, then the order
// table. 1e400 is beyond a double and refused even in a field nobody uses, and 70 nested lists
// exceed the depth limit. 3000000000 is above the 32-bit maximum of 2147483647, and 1 does not
// pass for true. Once a level's name is known, the message gives it beside the index.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, BadCatalogueTest,
    testing::Values(
        BadCatalogue{"NotJson", R"({"levels": [)", "not valid JSON: "},
        BadCatalogue{"NumberBeyondDouble", R"({"levels": [], "x": 1e400})", "not valid JSON: "},
        BadCatalogue{"TooDeep", std::string(70, '[') + std::string(70, ']'),
                     "not valid JSON: nested deeper"},
        BadCatalogue{"NotAnObject", "[]", "the catalogue is not a JSON object"},
        BadCatalogue{"LevelsMissing", "{}", "\"levels\" is missing"},
        BadCatalogue{"LevelsNotAList", R"({"levels": {}})", "\"levels\" is not a list"},
        BadCatalogue{"LevelNotAnObject", R"({"levels": ["1_1"]})", "levels[0] is not an object"},
        BadCatalogue{"NameMissing", R"({"levels": [{"id": "1_1"}]})",
                     "levels[0]: \"name\" is missing or not a text"},
        BadCatalogue{"NameEmpty", R"({"levels": [{"name": ""}]})",
                     "levels[0]: \"name\" is missing or not a text"},
        BadCatalogue{"ContentMissing", R"({"levels": [{"name": "1_1"}, {"name": "1_2"}]})",
                     "levels[1] \"1_2\": content file "},
        BadCatalogue{"TemplateNotAText", R"({"levels": [{"name": "2_1", "template": 3}]})",
                     "levels[0] \"2_1\": \"template\" is not a text"},
        BadCatalogue{"TemplateUnknown", R"({"levels": [{"name": "2_1", "template": "none"}]})",
                     "levels[0] \"2_1\": template \"none\" is not registered"},
        BadCatalogue{"ItemsNotAList", kOneLevel + R"("levelConfigItems": {}})",
                     "\"levelConfigItems\" is not a list"},
        BadCatalogue{"ItemNotAnObject", kOneLevel + R"("levelConfigItems": [1]})",
                     "levelConfigItems[0] is not an object"},
        BadCatalogue{"ItemIdMissing", kOneLevel + R"("levelConfigItems": [{"IsTextLevel": true}]})",
                     "levelConfigItems[0]: \"Id\" is missing or not a text"},
        BadCatalogue{"TimerWithFraction",
                     kOneLevel + R"("levelConfigItems": [{"Id": "1_1", "Timer": 1.5}]})",
                     "levelConfigItems[0]: \"Timer\" is not a 32-bit integer"},
        BadCatalogue{"TimerAboveRange",
                     kOneLevel + R"("levelConfigItems": [{"Id": "1_1", "Timer": 3000000000}]})",
                     "levelConfigItems[0]: \"Timer\" is not a 32-bit integer"},
        BadCatalogue{"TextFlagNotABool",
                     kOneLevel + R"("levelConfigItems": [{"Id": "1_1", "IsTextLevel": 1}]})",
                     "levelConfigItems[0]: \"IsTextLevel\" is not true or false"}),
    [](const testing::TestParamInfo<BadCatalogue>& p) { return p.param.name; });

} // namespace
