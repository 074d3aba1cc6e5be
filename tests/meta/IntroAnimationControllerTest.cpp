// The cut-scene: the intro binds the two characters' clips to its tracks, plays them at their
// times, and reports its end twice, the second time half a second later.

#include "meta/pets/IntroAnimationController.h"

#include "engine/backend/null/Headless.h"
#include "engine/render/Animator.h"
#include "meta/pets/Character.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

std::shared_ptr<const AnimationClip> Clip(const std::string& name) {
    // A looping half-second clip with no tracks moves nothing; the test only needs its name, which
    // the animator reports as its state.
    return std::make_shared<const AnimationClip>(AnimationClip{name, 0.5f, true, {}});
}

// Each clip name is prefixed with the character's name, so "idle" of son becomes "son_idle" and
// the two characters' states can't be mistaken for each other.
Character& AddCharacter(const std::string& name) {
    auto& character = Engine::Current().CreateObject(name).AddComponent<Character>();
    PetConfig look;
    for (const char* clip : {"idle", "frighten", "sad", "happy"})
        look.animations.push_back({clip, Clip(name + "_" + clip)});
    character.Init(look);
    return character;
}

} // namespace

TEST(IntroAnimationControllerTest, TheIntroPlaysItsBoundClipsAndEndsTwice) {
    Headless h;
    auto& controller =
        h.engine().CreateObject("Cut-scene").AddComponent<IntroAnimationController>();
    controller.timelinePlayer = &h.engine().CreateObject("Player");
    controller.box = &h.engine().CreateObject("Box");
    controller.boardFX = &h.engine().CreateObject("Board FX");
    controller.hardBoard = &h.engine().CreateObject("Hard Board");
    controller.easyBoard = &h.engine().CreateObject("Easy Board");
    Character& mom = AddCharacter("mom");
    Character& son = AddCharacter("son");
    controller.mom = &mom;
    controller.son = &son;

    // The argument picks the board: true shows the hard one and hides the easy one. The player
    // stays off until Play.
    controller.Show(true);
    EXPECT_TRUE(controller.box->activeSelf());
    EXPECT_TRUE(controller.hardBoard->activeSelf());
    EXPECT_FALSE(controller.easyBoard->activeSelf());
    EXPECT_FALSE(controller.timelinePlayer->activeSelf());

    TimelineAsset intro;
    intro.name = "intro";
    // Timeline names differ from the character's own: "Scared" has to end up as son_frighten. The
    // happy clip sits on a second track yet drives the same son.
    intro.tracks.push_back({"Son Animation Track", {{"Idle", 0, {}}, {"Scared", 1, {}}}, {}});
    intro.tracks.push_back({"SonHappy Animation Track", {{"Son_Happy", 2, {}}}, {}});
    intro.tracks.push_back({"Mom Animation Track", {{"Idle", 0, {}}}, {}});
    // The end cue at 2.5 s gives the first report, so the second is due at about 3.0 s.
    intro.cues = {{1.5f, TimelineCue::BoxOpen}, {2.5f, TimelineCue::IntroCompleted}};
    std::vector<std::pair<int, double>> completed;
    // The time is stored with each step so that the gap between the two reports can be measured.
    controller.Play(
        [&](int step) {
            completed.push_back({step, h.clock().RealSeconds()});
        },
        &intro);
    EXPECT_FALSE(controller.box->activeSelf());
    EXPECT_TRUE(controller.timelinePlayer->activeSelf());

    h.Frames(2);
    EXPECT_EQ(son.animator->currentStateName(), "son_idle");
    EXPECT_EQ(mom.animator->currentStateName(), "mom_idle");
    h.RunFor(1.1);
    EXPECT_EQ(son.animator->currentStateName(), "son_frighten");
    // About 2.1 s have now run: past the happy clip at 2, short of the end cue at 2.5, so nothing
    // may be reported yet.
    h.RunFor(1.0);
    EXPECT_EQ(son.animator->currentStateName(), "son_happy");
    EXPECT_TRUE(completed.empty());
    // This brings the total to about 3.3 s, past both reports.
    h.RunFor(1.2);
    ASSERT_EQ(completed.size(), 2u);
    EXPECT_EQ(completed[0].first, 0);
    EXPECT_EQ(completed[1].first, 1);
    EXPECT_NEAR(completed[1].second - completed[0].second,
                IntroAnimationController::kSecondCompletedDelay, 0.02);
}
