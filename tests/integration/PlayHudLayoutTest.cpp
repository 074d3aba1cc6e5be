// Where the play screen's badges land on a hard stage: the booster buttons' tags and counts stay
// under the board, and the HARD badge keeps off the top bar (its screws and the ticket counter's
// place) and the level plate.

#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/SampleStages.h"
#include "support/ScreenRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

using namespace scenes;
using engine::Rect;
using engine::Vector3;
using testsupport::ScreenRect;

namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.xMin()) + ", " + std::to_string(r.yMin()) + ")-(" +
           std::to_string(r.xMax()) + ", " + std::to_string(r.yMax()) + ")";
}

engine::SceneObject& Element(GameFixture& game, const std::string& path) {
    engine::SceneObject* found = game.engine().Find("HUD/" + path);
    if (!found) throw std::runtime_error("no HUD element " + path);
    return *found;
}

// The ticket counter's place at the top bar's right end, on the 1080 x 1920 canvas: anchored at
// the top right corner, centred 175 in and 105 down, about 300 x 110.
Rect CounterPlace(GameFixture& game, const engine::ScreenSize& screen) {
    const Rect bar = ScreenRect(Element(game, "Top Bar"));
    const float unit = bar.height / 220;
    const float x = static_cast<float>(screen.width) / 2 + bar.width / 2 - 175 * unit;
    const float y = bar.yMax() - 105 * unit;
    return Rect::MinMax(x - 150 * unit, y - 55 * unit, x + 150 * unit, y + 55 * unit);
}

} // namespace

struct ScreenCase {
    int width, height;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.width << " x " << c.height;
}

class PlayHudLayoutTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override {
        GameFixtureOptions options = GameFixtureOptions::OneStage(OnePlankStage());
        options.startIndex = 1;
        options.screen = {GetParam().width, GetParam().height};
        game = std::make_unique<GameFixture>(options);
        ASSERT_TRUE(game->RunUntilPlaying());
        ASSERT_TRUE(game->game().IsHardLevel());
    }

    std::unique_ptr<GameFixture> game;
};

TEST_P(PlayHudLayoutTest, BoosterTagsAndCountsStayUnderTheBoard) {
    // The board's picture, its frame and shadow included, ends here on the screen.
    const Vector3 boardBottom = game->game().GameCamera()->WorldToScreenPoint(
        Level::kShownPosition - Vector3{0, 12.61f / 2, 0});
    for (const char* button : {"Retry", "Undo", "Unscrew"}) {
        for (const char* part : {"New", "Badge"}) {
            // The count badge hides while the stock is empty; its place is still laid out.
            const std::string path = std::string("Booster Bar/") + button + "/" + part;
            engine::Transform* found =
                Element(*game, std::string("Booster Bar/") + button).transform().Find(part);
            ASSERT_NE(found, nullptr) << path;
            const Rect r = ScreenRect(found->gameObject());
            EXPECT_LT(r.yMax(), boardBottom.y) << path << " at " << Describe(r);
        }
    }
}

TEST_P(PlayHudLayoutTest, TheHardBadgeCoversNeitherTheTopBarNorTheLevelPlate) {
    engine::SceneObject& badge = Element(*game, "Hard Badge");
    ASSERT_TRUE(badge.activeInHierarchy());
    const Rect r = ScreenRect(badge);
    const engine::ScreenSize screen{GetParam().width, GetParam().height};
    EXPECT_FALSE(Overlap(r, ScreenRect(Element(*game, "Top Bar")))) << Describe(r);
    EXPECT_FALSE(Overlap(r, CounterPlace(*game, screen))) << Describe(r);
    EXPECT_FALSE(Overlap(r, ScreenRect(Element(*game, "Level Plate")))) << Describe(r);
    EXPECT_GE(r.xMin(), 0);
    EXPECT_LE(r.xMax(), static_cast<float>(screen.width));
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayHudLayoutTest,
                         ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{540, 960},
                                           ScreenCase{1200, 1600}),
                         [](const ::testing::TestParamInfo<ScreenCase>& p) {
                             return std::to_string(p.param.width) + "x" +
                                    std::to_string(p.param.height);
                         });
