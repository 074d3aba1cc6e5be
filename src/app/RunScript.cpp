/*
 * Turns the choices of the command line into functions that set up a scene, and adds the objects
 * that drive a run: a timer that quits, and scripted taps and screens. Nothing is built when
 * SetUpOf returns; the work happens when its result is called with an engine. The editor and the
 * test bench are registered there first and then loaded by name. The driving objects are kept
 * across scene loads, so their clocks and frame counts carry on.
 */
#include "app/RunScript.h"

#include "app/DemoScene.h"
#include "app/EditorScene.h"
#include "app/GameBoot.h"
#include "app/Showcase.h"
#include "app/TestBenchScene.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"

namespace {

class QuitAfter : public engine::Component {
public:
    // Compared with the time since startup, not since this timer was added.
    double seconds = 0;
    void Update() override {
        // Frame times add up in steps that need not sum to S exactly.
        if (engine::Time::realtimeSinceStartupAsDouble() >= seconds - 1e-9)
            gameObject().engine().Quit();
    }
};

class ScriptedTaps : public engine::Component {
public:
    std::vector<ScriptedTap> taps;
    void Update() override {
        // Counted before the taps are compared, so the first update is frame 1, the lowest frame a
        // tap can name.
        ++frame_;
        engine::Camera* camera = engine::Camera::main();
        for (const ScriptedTap& tap : taps) {
            // Each tap spans two frames: one for frame 30 sends Down on 30 and Up on 31. With no
            // main camera the world point has no screen position, so nothing is queued.
            if (!camera || (tap.frame != frame_ && tap.frame + 1 != frame_)) continue;
            const engine::Vector3 s = camera->WorldToScreenPoint(tap.world);
            engine::InputEvent e;
            e.phase = tap.frame == frame_ ? engine::PointerPhase::Down : engine::PointerPhase::Up;
            e.screen = {s.x, s.y};
            gameObject().engine().QueueInput(e);
        }
    }

private:
    int frame_ = 0;
};

} // namespace

SceneSetUp SetUpOf(StartScene scene) {
    switch (scene) {
        case StartScene::Boot:
            return StartGame;
        case StartScene::Game:
            return StartGameScene;
        case StartScene::Showcase:
            return SetUpShowcase;
        case StartScene::Demo:
            return SetUpDemoScene;
        case StartScene::Editor:
            return [](engine::Engine& e) {
                RegisterEditorScene(e);
                e.LoadSceneAsync(EDITOR_SCENE);
            };
        case StartScene::TestBench:
            return [](engine::Engine& e) {
                RegisterTestBenchScene(e);
                e.LoadSceneAsync(TESTBENCH_SCENE);
            };
    }
    // Reached only by a value outside the enum, since every case above returns.
    return StartGame;
}

SceneSetUp SetUpOf(const AppOptions& options) {
    // Only the test bench takes settings from the options; other scenes use the overload above.
    if (options.scene != StartScene::TestBench) return SetUpOf(options.scene);
    TestBenchOptions bench;
    bench.levelsFolder = options.levelsDir;
    bench.document = options.level;
    // Captured by copy, because `options` may be gone by the time the function runs.
    return [bench](engine::Engine& e) {
        RegisterTestBenchScene(e, bench);
        e.LoadSceneAsync(TESTBENCH_SCENE);
    };
}

void AddQuitTimer(engine::Engine& engine, double seconds) {
    engine::SceneObject& holder = engine.CreateObject("Quit Timer");
    engine.DontDestroyOnLoad(holder);
    holder.AddComponent<QuitAfter>().seconds = seconds;
}

void AddScriptedInput(engine::Engine& engine, const std::vector<ScriptedTap>& taps,
                      const std::vector<ScriptedScreen>& opened) {
    engine::SceneObject& holder = engine.CreateObject("Scripted Taps");
    engine.DontDestroyOnLoad(holder);
    holder.AddComponent<ScriptedTaps>().taps = taps;
    // Taps and screens share one holder, and both are added even when their lists are empty.
    holder.AddComponent<ScriptedScreens>().screens = opened;
}
