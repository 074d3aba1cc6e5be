// The interstitial pacing after a hard win, under the injected clock: the plain interval, the
// time table by level, the level-spacing rule, a first win of the run and a clock moved back.

#include "AdsFixture.h"

#include "analytics/FirebaseConfig.h"
#include "engine/core/Time.h"
#include "gameplay/GameManager.h"
#include "meta/GameService.h"

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

namespace {

enum class Rule { Interval, TimeTable, Spacing };

// Each row gives the settings, the state before the check and the expected answer. The last member
// has a default, so rows outside the spacing rule can leave it out.
struct PacingCase {
    const char* name;
    Rule rule;
    int adsInterval;
    int level;
    // Seconds since the last interstitial; none for the first of the run.
    std::optional<double> sinceLast;
    bool allowed;
    // A line the check writes; empty when it writes none.
    const char* line;
    int lastLevelShown = 0;
};

std::ostream& operator<<(std::ostream& out, const PacingCase& c) {
    return out << c.name;
}

} // namespace

// The parameter comes from WithParamInterface because AdsFixture already derives from Test;
// TestWithParam would bring in a second Test base.
class AdsPacingTest : public AdsFixture, public ::testing::WithParamInterface<PacingCase> {
protected:
    // A controller that never wakes: the check reads only the services.
    GameManager& Controller() {
        engine::SceneObject& holder = headless.engine().CreateObject("Game");
        // Has to come before AddComponent, or the controller would be added to an active object.
        holder.SetActive(false);
        return holder.AddComponent<GameManager>();
    }
};

TEST_P(AdsPacingTest, AllowsOrRefusesAndLogs) {
    const PacingCase& c = GetParam();
    FirebaseConfig config;
    config.adsInterval = c.adsInterval;
    // At most one of the two rules is switched on; for Rule::Interval both stay off and
    // adsInterval decides.
    config.time_delay_show_inter->enable = c.rule == Rule::TimeTable;
    config.space_level_show_inter->enable = c.rule == Rule::Spacing;
    GameService::Instance()->SetAdsRemoteConfig(config);
    // The hard stage of the level.
    GameService::SetCurrentLevelIndex((c.level - 1) * 2 + 1);
    // The index set just above counts two stages a level from zero: level 4 gives (4 - 1) * 2 + 1
    // = 7.
    GameService::SetLastLevelShownInter(c.lastLevelShown);
    // Without a value no time is set, which stands for the first win of the run. A negative value
    // puts the last advert in the future: -20 gives now plus 20 seconds, as after a clock moved
    // back.
    if (c.sinceLast)
        service->SetLastInterstitialAdsDateTime(
            engine::Time::LocalNow() - std::chrono::duration_cast<engine::DateTime::duration>(
                                           std::chrono::duration<double>(*c.sinceLast)));

    EXPECT_EQ(Controller().CanShownIS(), c.allowed);
    // Every row must give a line, if only an empty one, since its first character is read here.
    if (*c.line)
        EXPECT_EQ(log->Count(c.line), 1u);
    else
        EXPECT_EQ(log->Count("CanShownIS", true), 0u);
    // The level is recorded after a refusal too: with 4 stored, level 5 is refused and 5 is stored
    // all the same.
    if (c.rule == Rule::Spacing) {
        EXPECT_EQ(GameService::LastLevelShownInter(), c.level);
    }
}

// With an interval of 1 second, 80 seconds would pass, so the refusal at level 5 has to come from
// the table. Level 1000 has no table entry and falls back to the interval of 60, which refuses 30
// and allows 61. In the spacing rows diff is the level minus the last one shown: levels 4 and 5
// both have 1 but get different answers, and level 6 after 6 has 0 and is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, AdsPacingTest,
    ::testing::Values(
        PacingCase{"IntervalSixtyThirtySecondsAgoRefuses", Rule::Interval, 60, 4, 30, false,
                   "CanShownIS: FALSE, adsInterval: 60, diff: 30, level: 4"},
        PacingCase{"IntervalSixtySixtyOneSecondsAgoAllows", Rule::Interval, 60, 4, 61, true,
                   "CanShownIS: TRUE, adsInterval: 60, diff: 61, level: 4"},
        PacingCase{"IntervalFirstWinAllows", Rule::Interval, 60, 4, std::nullopt, true,
                   "CanShownIS: TRUE, adsInterval: 60, diff: 0, level: 4"},
        PacingCase{"IntervalClockMovedBackAllows", Rule::Interval, 60, 4, -20, true,
                   "CanShownIS: TRUE, adsInterval: 60, diff: -20, level: 4"},
        PacingCase{"TableLevelFiveEightySecondsRefuses", Rule::TimeTable, 1, 5, 80, false, ""},
        PacingCase{"TableLevelTwelveEightySecondsAllows", Rule::TimeTable, 1, 12, 80, true, ""},
        PacingCase{"TableLevelThousandUsesTheIntervalAndRefuses", Rule::TimeTable, 60, 1000, 30,
                   false, ""},
        PacingCase{"TableLevelThousandUsesTheIntervalAndAllows", Rule::TimeTable, 60, 1000, 61,
                   true, ""},
        PacingCase{"TableFirstWinAllows", Rule::TimeTable, 1, 5, std::nullopt, true, ""},
        PacingCase{"TableClockMovedBackAllows", Rule::TimeTable, 1, 5, -5, true, ""},
        PacingCase{"SpacingEverySecondLevelOfTheRangeAllows", Rule::Spacing, 1, 4, std::nullopt,
                   true, "CanShownIS passedSpace: True, diff: 1, level: 4, start: 0, end: 10", 3},
        PacingCase{"SpacingLevelBetweenRefuses", Rule::Spacing, 1, 5, std::nullopt, false,
                   "CanShownIS passedSpace: False, diff: 1, level: 5, start: 0, end: 10", 4},
        PacingCase{"SpacingTheSameLevelAgainRefuses", Rule::Spacing, 1, 6, std::nullopt, false,
                   "CanShownIS passedSpace: False, diff: 0, level: 6, start: 0, end: 10", 6},
        PacingCase{"SpacingPastTheRangeAllows", Rule::Spacing, 1, 11, std::nullopt, true,
                   "CanShownIS passedSpace: True, diff: 1, level: 11, start: 0, end: 10", 10}),
    [](const ::testing::TestParamInfo<PacingCase>& p) { return std::string(p.param.name); });

TEST(AdIntervalConfigTest, TheFirstEntryHoldingTheLevelAnswers) {
    AdIntervalConfig config;
    // Goes in behind the existing entries and overlaps them, yet levels 5 and 11 still get 90 and
    // 70, so the position in the list settles an overlap.
    config.data.push_back({5, 20, 10});
    EXPECT_EQ(config.GetConfig(5)->time, 90);
    EXPECT_EQ(config.GetConfig(11)->time, 70);
    EXPECT_EQ(config.GetConfig(999)->time, 70);
    // Levels outside the table, above 999 or negative, give an empty result that callers must test
    // before reading a time.
    EXPECT_FALSE(config.GetConfig(1000));
    EXPECT_FALSE(config.GetConfig(-1));
}

// Holds only while no config set by another test is still in force, as the pacing cases hand
// theirs to the same service. Both optional rules are off by default, which leaves the plain
// interval of 1 second.
TEST(FirebaseConfigTest, WithNothingSetTheGameServiceAnswersTheShippedDefaults) {
    const FirebaseConfig& config = GameService::AdsRemoteConfig();
    EXPECT_EQ(config.adsInterval, 1);
    EXPECT_EQ(config.adsFirstShowAtLevel, 3);
    EXPECT_FALSE(config.time_delay_show_inter->enable);
    EXPECT_FALSE(config.space_level_show_inter->enable);
    EXPECT_EQ(config.space_level_show_inter->space, 2);
    EXPECT_TRUE(config.adaptive_banner_enable);
}
