#pragma once
// Pressing the play screen's buttons in a headless game as a tap would, then letting the popups
// settle.

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "framework/gui/GUIBase.h"
#include "gameplay/boosters/PowerUpButton.h"
#include "gui/GUIManager.h"
#include "scenes/game/GameFixture.h"

#include <gtest/gtest.h>

namespace testsupport {

// Frames a popup's show or hide takes to settle.
constexpr int kTransitionFrames = 30;

// The button at `path` under the shown screen `screen`.
inline void PressScreenButton(scenes::GameFixture& fixture, int screen, const char* path) {
    auto* gui = GUIManager::Get()->GetGUI<RArereruza::GUI::GUIBase>(screen);
    ASSERT_NE(gui, nullptr) << "screen " << screen << " was never made";
    engine::Transform* button = gui->transform().Find(path);
    ASSERT_NE(button, nullptr) << path;
    button->gameObject().GetComponent<engine::Button>()->Press();
    fixture.Frames(kTransitionFrames);
}

// A booster button of the play screen.
inline void PressBooster(scenes::GameFixture& fixture, PowerUpButton* booster) {
    ASSERT_NE(booster, nullptr);
    booster->gameObject().GetComponent<engine::Button>()->Press();
    fixture.Frames(kTransitionFrames);
}

} // namespace testsupport
