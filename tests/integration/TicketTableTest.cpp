// A fresh player through the twelve shipped levels with their scripted winning lists, going on
// from every win panel as a player would (claiming each ticket reward): the tickets held after
// each level, and that the first three levels pay for a booster.

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/gui/GUIHandlerBase.h"
#include "gameplay/GameManager.h"
#include "gameplay/boosters/BoosterConfig.h"
#include "gameplay/boosters/ClaimBoosterRewardPopup.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/UserDataService.h"
#include "meta/win/WinPanel.h"
#include "scenes/game/GameFixture.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace scenes;
using RArereruza::GUI::GUIStatus;

namespace {

constexpr int kLevels = 12;
constexpr int kFramesPerSecond = 60;

std::string Moves(int index) {
    // Two stages to a level, both numbered from 1 in the file name: index 5 gives 5 / 2 + 1 = 3
    // and 5 % 2 + 1 = 2, so "levels/3_2.moves.json".
    const std::string name = fmt::format("levels/{}_{}.moves.json", index / 2 + 1, index % 2 + 1);
    const auto text = engine::Assets::ReadText(name);
    // Throwing fails the test with the file's name, instead of playing an empty list and reporting
    // a stage that is not won.
    if (!text) throw std::runtime_error(name + " cannot be read");
    return *text;
}

class TicketTableTest : public ::testing::Test {
protected:
    TicketTableTest() {
        GameFixtureOptions options;
        options.shippedCatalogue = true;
        game_ = std::make_unique<GameFixture>(options);
    }

    GameFixture& game() { return *game_; }
    // The seconds are a limit and not a wait: 5 seconds allow up to 300 frames, and the run ends
    // as soon as the condition holds.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        return game_->headless().RunUntil(done, static_cast<int>(seconds * kFramesPerSecond));
    }
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* found = game_->engine().Find("Win Panel/" + path);
        if (!found) throw std::runtime_error("no " + path);
        return *found;
    }

    // From the congratulation to the next level's first stage, claiming what is offered.
    void GoOn() {
        WinPanel& panel = *game_->game().WinPanel;
        game_->TapUI(Find("Congrats/Panel/Continue"));
        // Without a level complete screen there is nothing to claim and no Next Level button to
        // press.
        if (!panel.LevelCompleteScreen->gameObject().activeSelf()) return;
        GUIManager& screens = *GUIManager::Get();
        const int booster = GUIName::GUI_ClaimBoosterRewardPopupHandler;
        if (panel.data.isClear) {
            ASSERT_TRUE(RunUntil([&] { return panel.rewardPopup->activeSelf(); }, 3));
            game_->TapUI(Find("Reward Popup/Panel/Claim"));
        }
        // The booster reward comes after the ticket reward and has a popup of its own. Next Level
        // is tapped once that popup's status is Hidden, not merely after its claim.
        if (!panel.stickerRewards.empty()) {
            ASSERT_TRUE(RunUntil([&] { return screens.IsShowed(booster); }, 5));
            screens.GetGUI<ClaimBoosterRewardPopup>(booster)->OnClaimBtnClicked();
            ASSERT_TRUE(
                RunUntil([&] { return screens.Handler(booster)->status == GUIStatus::Hidden; }, 3));
        }
        game_->TapUI(Find("Level Complete/Panel/Next Level"));
    }

private:
    std::unique_ptr<GameFixture> game_;
};

TEST_F(TicketTableTest, AFreshPlayerCanPayForABoosterAfterLevelThree) {
    std::vector<int> tickets;
    for (int level = 1; level <= kLevels; ++level) {
        for (int stage = 0; stage < 2; ++stage) {
            // Level 3, second stage: 2 * 2 + 1 = 5, the index Moves turns back into 3_2.
            const int index = 2 * (level - 1) + stage;
            ASSERT_TRUE(game().RunUntilPlaying()) << "stage " << index;
            ASSERT_EQ(game().game().DisplayLevel(), level);
            game().Play(Moves(index));
            ASSERT_TRUE(game().RunUntilWon(20)) << "stage " << index << " is not won";
        }
        WinPanel& panel = *game().game().WinPanel;
        ASSERT_TRUE(RunUntil([&] { return panel.congratsGO->activeSelf(); }, 5));
        game().RunFor(0.6);
        ASSERT_NO_FATAL_FAILURE(GoOn());
        // Read after GoOn, so the level's claimed rewards are included. Level n is at tickets[n -
        // 1].
        tickets.push_back(UserDataService::Instance()->Ticket());
    }

    std::string table = "level  tickets\n";
    for (int level = 1; level <= kLevels; ++level)
        table += fmt::format("{:>5}  {:>7}\n", level, tickets[level - 1]);
    std::cout << table;
    RecordProperty("tickets", fmt::format("{}", fmt::join(tickets, " ")));

    const auto boosters = BoosterConfigAsset::Load().value();
    // A start value meant to lie above any real price. If no booster were configured it would
    // stay, and the check below would fail rather than pass on nothing.
    int cheapest = 1'000'000;
    for (const BoosterConfig& booster : boosters->configs)
        cheapest = std::min(cheapest, booster.prices.front());
    EXPECT_GE(tickets[2], cheapest) << table;
    // Nothing is bought on the way, so the balance may stand still from one level to the next but
    // not fall.
    EXPECT_TRUE(std::is_sorted(tickets.begin(), tickets.end())) << table;
}

} // namespace
