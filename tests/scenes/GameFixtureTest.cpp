/*
 * Checks that a GameFixture removes its data folder, both when it is destroyed and when its
 * constructor throws. Each test redirects the temporary folder to an empty one, so a leftover
 * shows up as an entry there. The environment variable and the asset root are put back afterwards.
 */
#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"

#include "engine/core/Assets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <stdlib.h>

using namespace scenes;
namespace fs = std::filesystem;

namespace {

// Runs with $TMPDIR pointing at a fresh folder, so that what the fixture leaves there shows.
class GameFixtureFolders : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "boltwood-fixture-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        tmp_ = pattern;
        if (const char* old = std::getenv("TMPDIR")) oldTmp_ = old;
        ::setenv("TMPDIR", tmp_.c_str(), 1);
        oldAssets_ = engine::Assets::Root();
    }
    void TearDown() override {
        engine::Assets::SetRoot(oldAssets_);
        // The optional keeps a variable that was unset apart from one that was empty.
        if (oldTmp_)
            ::setenv("TMPDIR", oldTmp_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        std::error_code ignored;
        fs::remove_all(tmp_, ignored);
    }
    bool LeftNothing() const { return fs::is_empty(tmp_); }

    fs::path tmp_;
    std::optional<std::string> oldTmp_;
    std::string oldAssets_;
};

TEST_F(GameFixtureFolders, TheDataFolderGoesWithTheFixture) {
    {
        GameFixture fixture(GameFixtureOptions::OneStage(LevelDocument({})));
        EXPECT_TRUE(fs::is_directory(fixture.dataFolder()));
        // Without this, a fixture that put its folder elsewhere would pass the check for
        // emptiness.
        EXPECT_EQ(fs::path(fixture.dataFolder()).parent_path(), tmp_);
    }
    EXPECT_TRUE(LeftNothing());
}

TEST_F(GameFixtureFolders, AFixtureThatCannotLoadItsCatalogueLeavesNoDataFolder) {
    // This folder does not exist, so loading the catalogue throws inside the constructor, and the
    // fixture's own destructor never runs.
    engine::Assets::SetRoot((tmp_ / "no-assets").string());
    GameFixtureOptions options;
    options.shippedCatalogue = true;
    EXPECT_ANY_THROW(GameFixture{options});
    EXPECT_TRUE(LeftNothing());
}

} // namespace
