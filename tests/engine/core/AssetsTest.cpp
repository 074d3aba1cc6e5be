/*
 * Checks where the asset folder is looked for: in the build's own tree, in the folder an
 * environment variable names, or in the one SetRoot is given. The search result and the variable
 * are shared by the whole process, so the fixture saves both, starts each test with neither set
 * and restores them afterwards. A test that changes the variable has to call SetRoot with an empty
 * path again to start a new search.
 */
#include "engine/core/Assets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;
using engine::Assets;

// Each test searches afresh, with $BOLTWOOD_ASSETS_DIR as the test sets it, and puts both back.
class AssetsSearch : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before the variable is cleared, because Root() can itself start a search that
        // depends on it.
        previousRoot_ = Assets::Root();
        if (const char* env = std::getenv("BOLTWOOD_ASSETS_DIR")) previousEnv_ = env;
        ::unsetenv("BOLTWOOD_ASSETS_DIR");
        Assets::SetRoot({});
    }
    void TearDown() override {
        if (previousEnv_)
            ::setenv("BOLTWOOD_ASSETS_DIR", previousEnv_->c_str(), 1);
        else
            ::unsetenv("BOLTWOOD_ASSETS_DIR");
        // Comes after the variable is restored, so a search that starts from here on sees the
        // original environment.
        Assets::SetRoot(previousRoot_);
    }

    std::string previousRoot_;
    std::optional<std::string> previousEnv_;
};

TEST_F(AssetsSearch, AProgramOfTheBuildFindsTheAssetsAndStagesOfItsOwnTreeFromAnyFolder) {
    const fs::path before = fs::current_path();
    // Leaving the start folder shows that the result does not hang on a path relative to it.
    fs::current_path(fs::temp_directory_path());
    EXPECT_TRUE(Assets::Found());
    EXPECT_EQ(fs::path(Assets::Root()), fs::path(BOLTWOOD_SOURCE_DIR) / "assets");
    EXPECT_EQ(fs::path(Assets::ContentRoot()), fs::path(BOLTWOOD_BINARY_DIR) / "content");
    // The checks above are EXPECTs, so a failed one still gets here and later tests keep their
    // working folder.
    fs::current_path(before);
}

TEST_F(AssetsSearch, AFolderNamedByTheEnvironmentIsTheOnlyOneTriedAndNamedWhenItHoldsNoAssets) {
    const std::string empty = (fs::temp_directory_path() / "boltwood-no-assets").string();
    ::setenv("BOLTWOOD_ASSETS_DIR", empty.c_str(), 1);
    Assets::SetRoot({});
    EXPECT_FALSE(Assets::Found());
    EXPECT_EQ(Assets::Root(), empty);
    // Exactly one entry: the build's own folders are not tried as a fallback.
    EXPECT_EQ(Assets::Searched(), std::vector<std::string>{empty});
    EXPECT_NE(Assets::NotFoundReport().find(empty), std::string::npos) << Assets::NotFoundReport();
}

TEST_F(AssetsSearch, SetRootChoosesTheFolderAndTellsWhetherItHoldsAssets) {
    Assets::SetRoot(BOLTWOOD_SOURCE_DIR "/assets");
    EXPECT_TRUE(Assets::Found());
    EXPECT_EQ(Assets::Path("config/settings.json"),
              BOLTWOOD_SOURCE_DIR "/assets/config/settings.json");
    Assets::SetRoot(BOLTWOOD_SOURCE_DIR "/docs");
    EXPECT_FALSE(Assets::Found());
    EXPECT_EQ(Assets::Searched(), std::vector<std::string>{BOLTWOOD_SOURCE_DIR "/docs"});
}

} // namespace
