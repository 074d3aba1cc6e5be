// --seconds ends the run after that many seconds of frames whatever scenes load meanwhile: the
// boot's splash and play, or play loaded straight away.

#include "app/RunScript.h"

#include "engine/backend/null/Headless.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include <stdlib.h>

using namespace engine;

namespace {

namespace fs = std::filesystem;

struct QuitCase {
    const char* name;
    StartScene scene;
    double seconds;
    // Scenes loaded before the end.
    int loads;
};
void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name << " for " << c.seconds << " s";
}

class QuitTimerTest : public ::testing::TestWithParam<QuitCase> {
protected:
    QuitTimerTest() {
        std::string pattern = (fs::temp_directory_path() / "boltwood-quit-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no data folder");
        dataFolder_ = pattern;
        Log::SetStderr(false);
        PlayerPrefs::Use(std::make_shared<Preferences>(dataFolder_ + "/prefs.json"));
        previousSettings_ = Settings::Current();
        Settings::Use(std::make_shared<const Settings>(
            Settings::Load(Assets::Path("config/settings.json"), dataFolder_ + "/settings.json")));
        headless_ = std::make_unique<Headless>();
    }
    ~QuitTimerTest() override {
        headless_.reset();
        PlayerPrefs::Use(nullptr);
        Settings::Use(previousSettings_);
        std::error_code ignored;
        fs::remove_all(dataFolder_, ignored);
    }

    std::string dataFolder_;
    std::shared_ptr<const Settings> previousSettings_;
    ScopedLogCapture log_;
    std::unique_ptr<Headless> headless_;
};

TEST_P(QuitTimerTest, EndsTheRunAfterThatManySecondsOfFrames) {
    Engine& e = headless_->engine();
    int loads = 0;
    e.sceneLoaded.push_back([&](const std::string&) { ++loads; });
    SetUpOf(GetParam().scene)(e);
    AddQuitTimer(e, GetParam().seconds);

    const int expected = static_cast<int>(GetParam().seconds * 60);
    int frames = 0;
    int loadsBeforeTheEnd = 0;
    while (!e.quitRequested() && frames < 2 * expected) {
        loadsBeforeTheEnd = loads;
        headless_->Frame();
        ++frames;
    }
    EXPECT_TRUE(e.quitRequested());
    EXPECT_EQ(frames, expected) << "at 1/60 s a frame";
    EXPECT_EQ(loadsBeforeTheEnd, GetParam().loads) << "scenes loaded while the timer ran";
}

INSTANTIATE_TEST_SUITE_P(QuitTimer, QuitTimerTest,
                         ::testing::Values(QuitCase{"BootThroughTheSplashIntoPlay",
                                                    StartScene::Boot, 5, 2},
                                           QuitCase{"StraightIntoPlay", StartScene::Game, 2, 1}),
                         [](const ::testing::TestParamInfo<QuitCase>& p) { return p.param.name; });

} // namespace
