// The game service's first operations: the level catalogue it hands out, the stage index and
// level number, entering the game scene, and the haptic tap behind the player's switch.

#include "meta/GameService.h"

#include "engine/backend/null/Headless.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "level/LevelConfigAsset.h"
#include "meta/UserDataService.h"
#include "platform/Vibration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

using namespace engine;

namespace {

namespace fs = std::filesystem;

class GameServiceTest : public ::testing::Test {
protected:
    GameServiceTest() {
        PlayerPrefs::Use(std::make_shared<Preferences>(""));
        platform::Vibration::Use(vibration);
    }
    ~GameServiceTest() override {
        platform::Vibration::Use(nullptr);
        PlayerPrefs::Use(nullptr);
    }

    GameService& Service() { return *GameService::Instance(); }

    std::shared_ptr<platform::DesktopVibration> vibration =
        std::make_shared<platform::DesktopVibration>();
    Headless headless;
};

// An assets root of its own, holding a catalogue text when one is given; the old root comes
// back afterwards.
class CatalogueRoot {
public:
    explicit CatalogueRoot(const char* catalogueText) : oldRoot_(Assets::Root()) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / (std::string("boltwood-gameservice-") + test->name() +
                                            "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "config");
        if (catalogueText) std::ofstream(dir_ / "config" / "level_catalogue.json") << catalogueText;
        Assets::SetRoot(dir_.string());
    }
    ~CatalogueRoot() {
        Assets::SetRoot(oldRoot_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

private:
    std::string oldRoot_;
    fs::path dir_;
};

TEST_F(GameServiceTest, StageIndexComesFromTheStoredPreferenceAndTwoStagesMakeALevel) {
    EXPECT_EQ(Service().CurrentLevelIndex(), 0) << "nothing stored";
    EXPECT_EQ(Service().CurrentLevel(), 1);
    struct Case {
        int index, level;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{7, 4}, Case{129, 65}}) {
        PlayerPrefs::SetInt("CurrentLevel", c.index);
        EXPECT_EQ(Service().CurrentLevelIndex(), c.index);
        EXPECT_EQ(Service().CurrentLevel(), c.level) << "index " << c.index;
    }
}

TEST_F(GameServiceTest, TheShippedCatalogueIsLoadedOnceOnFirstUse) {
    CatalogueRoot root(R"({"levels": []})");
    LevelConfigAsset* first = Service().levelConfigAsset();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->LevelCount(), 0);
    EXPECT_EQ(Service().levelConfigAsset(), first);
}

TEST_F(GameServiceTest, ACatalogueThatCannotBeLoadedIsLoggedOnceAndAnswersNone) {
    CatalogueRoot root(nullptr);
    ScopedLogCapture log;
    EXPECT_EQ(Service().levelConfigAsset(), nullptr);
    EXPECT_EQ(Service().levelConfigAsset(), nullptr);
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log->Contains("[GameService] The level catalogue cannot be loaded: "));
    EXPECT_TRUE(log->Contains("level_catalogue.json: cannot be read"));

    // A catalogue set by a test or tool replaces it.
    auto own = std::make_shared<LevelConfigAsset>();
    own->levels.resize(130);
    Service().SetLevelConfigAsset(own);
    EXPECT_EQ(Service().levelConfigAsset(), own.get());
    EXPECT_EQ(Service().levelConfigAsset()->MaxLevel(), 65);
}

TEST_F(GameServiceTest, PlayGameLoadsTheGameSceneAndTheServiceStays) {
    int setUps = 0;
    headless.engine().RegisterScene("Game Scene", [&] {
        ++setUps;
        headless.engine().CreateObject("Board");
    });
    headless.engine().CreateObject("Menu");
    GameService& service = Service();

    service.PlayGame();
    ASSERT_TRUE(headless.RunUntil(
        [&] { return headless.engine().activeSceneName() == GameService::GAME_SCENE; }, 10));
    EXPECT_EQ(setUps, 1);
    EXPECT_NE(headless.engine().Find("Board"), nullptr);
    EXPECT_EQ(headless.engine().Find("Menu"), nullptr);
    headless.Frames(90);
    EXPECT_EQ(GameService::InstanceOrNull(), &service);
    EXPECT_EQ(setUps, 1);
}

TEST_F(GameServiceTest, HapticPlaysAMediumImpactOnlyWithThePlayersSwitchOn) {
    ScopedLogCapture log;
    for (bool on : {true, false}) {
        UserDataService::Instance()->SetEnableHaptic(on);
        EXPECT_EQ(GameService::EnableHaptic(), on);
        const int before = vibration->mediumImpactCount();
        headless.Frames(3);
        GameService::DoHaptic();
        EXPECT_EQ(vibration->mediumImpactCount() - before, on ? 1 : 0) << on;
    }
    EXPECT_EQ(log->Count("[Vibration] HapticMediumImpact"), 1u);
    EXPECT_NEAR(vibration->lastImpactTime(), 3 * Headless::kFrameTime, 1e-9);
}

TEST(VibrationTest, TheDesktopImplementationIsInUseUntilAnotherIsInstalled) {
    platform::Vibration::Use(nullptr);
    auto* desktop = dynamic_cast<platform::DesktopVibration*>(&platform::Vibration::Current());
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(desktop->mediumImpactCount(), 0);
    EXPECT_LT(desktop->lastImpactTime(), 0);

    struct Phone : platform::Vibration {
        int calls = 0;
        void HapticMediumImpact() override { ++calls; }
    };
    auto phone = std::make_shared<Phone>();
    platform::Vibration::Use(phone);
    platform::Vibration::Current().HapticMediumImpact();
    EXPECT_EQ(phone->calls, 1);
    platform::Vibration::Use(nullptr);
    EXPECT_NE(dynamic_cast<platform::DesktopVibration*>(&platform::Vibration::Current()), nullptr);
}

} // namespace
