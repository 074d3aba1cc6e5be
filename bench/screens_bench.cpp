// What a popup costs the frame it opens: making the pause menu from its template under the game
// scene, and showing and hiding it again once it is made. The frame budget on a phone is 16.7 ms.

#include "engine/core/Log.h"
#include "framework/gui/GUIHandlerBase.h"
#include "gameplay/GameManager.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "gui/Pause.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/SampleStages.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using RArereruza::GUI::GUIStatus;

std::unique_ptr<scenes::GameFixture> PlayingGame() {
    engine::Log::SetStderr(false);
    auto game = std::make_unique<scenes::GameFixture>(
        scenes::GameFixtureOptions::OneStage(scenes::OnePlankStage()));
    game->RunUntilPlaying();
    return game;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The first show: the template builds the whole screen tree and its transition starts.
void BM_PauseFirstShow(benchmark::State& state) {
    auto game = PlayingGame();
    GUIManager& screens = *GUIManager::Get();
    RArereruza::GUI::GUIHandlerBase& handler = *screens.Handler(GUIName::GUI_PauseHandler);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        screens.ShowGUI(GUIName::GUI_PauseHandler, {Pause::Data{}});
        game->headless().Frame();
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
        // Drop the screen so the next show makes it again.
        if (engine::SceneObject* made = handler.guiObject.get())
            game->engine().DestroyImmediate(*made);
        handler.status = GUIStatus::Invalid;
        handler.gui.reset();
        game->headless().Frame();
    }
}
BENCHMARK(BM_PauseFirstShow)->UseManualTime()->Unit(benchmark::kMicrosecond);

// An open-and-close of the made pause menu, transitions included, per frame of it.
void BM_PauseShowHideFrames(benchmark::State& state) {
    auto game = PlayingGame();
    GUIManager& screens = *GUIManager::Get();
    int frames = 0;
    for (auto _ : state) {
        screens.ShowGUI(GUIName::GUI_PauseHandler, {Pause::Data{}});
        while (!screens.IsShowed(GUIName::GUI_PauseHandler)) {
            game->headless().Frame();
            ++frames;
        }
        screens.HideGUI(GUIName::GUI_PauseHandler);
        while (screens.Handler(GUIName::GUI_PauseHandler)->status != GUIStatus::Hidden) {
            game->headless().Frame();
            ++frames;
        }
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PauseShowHideFrames)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
