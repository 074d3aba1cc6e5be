// What a popup costs the frame it opens: making the pause menu from its template under the game
// scene, and showing and hiding it again once it is made; and the win panel's first show in a
// fresh game scene, the frame its check mark opens and the frame its congratulation opens with
// the sticker card. The frame budget on a phone is 16.7 ms.

#include "engine/core/Log.h"
#include "framework/gui/GUIHandlerBase.h"
#include "gameplay/GameManager.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "gui/Pause.h"
#include "meta/win/WinPanel.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/SampleStages.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>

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

// Level 3's hard stage of one-plank stages, playing; level 3 awards a sticker of a full card.
std::unique_ptr<scenes::GameFixture> HardStageOfLevel3() {
    engine::Log::SetStderr(false);
    scenes::GameFixtureOptions options;
    options.stages.assign(6, scenes::OnePlankStage());
    options.values = SceneValues{120, -1};
    options.startIndex = 5;
    auto game = std::make_unique<scenes::GameFixture>(options);
    game->RunUntilPlaying();
    return game;
}

// The time of the first frame after which `opened` holds; frames before it are not counted.
// None when it never holds within ten seconds of frames.
template <class Opened>
std::optional<double> FrameThatOpens(scenes::GameFixture& game, Opened opened) {
    for (int frame = 0; frame < 600; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        game.headless().Frame();
        const double took = Seconds(std::chrono::steady_clock::now() - start);
        if (opened()) return took;
    }
    return std::nullopt;
}

// A hard stage won in a fresh scene, timed to the frame after which `shown(panel)` holds.
template <class Shown>
void TimeWinUntil(benchmark::State& state, Shown shown) {
    for (auto _ : state) {
        state.PauseTiming();
        auto game = HardStageOfLevel3();
        WinPanel& panel = *game->game().WinPanel;
        game->game().ForceWin();
        state.ResumeTiming();
        const std::optional<double> took = FrameThatOpens(*game, [&] { return shown(panel); });
        if (!took) {
            state.SkipWithError("the win panel never showed");
            break;
        }
        state.SetIterationTime(*took);
    }
}

// The frame the panel opens with its check mark.
void BM_WinPanelFirstShow(benchmark::State& state) {
    TimeWinUntil(state, [](WinPanel& panel) { return panel.gameObject().activeSelf(); });
}
BENCHMARK(BM_WinPanelFirstShow)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(40);

// The same win a second later: the frame the congratulation opens, the card filled and faded in.
void BM_WinPanelCongratsFirstShow(benchmark::State& state) {
    TimeWinUntil(state, [](WinPanel& panel) { return panel.congratsGO->activeSelf(); });
}
BENCHMARK(BM_WinPanelCongratsFirstShow)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(40);

} // namespace

BENCHMARK_MAIN();
