// One whole headless frame: 50 planks on their pins plus 100 scripted components.

#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "scenes/PlankScene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace engine;

namespace {

// Stands in for game scripts: reads its transform every frame and keeps a little state.
class Watcher : public Component {
public:
    float travelled = 0;
    Vector3 last;
    void Start() override { last = transform().position(); }
    void Update() override {
        Vector3 now = transform().position();
        travelled += (now - last).magnitude();
        last = now;
    }
};

class LateWatcher : public Component {
public:
    float widest = 0;
    void LateUpdate() override {
        widest = std::max(widest, std::fabs(transform().eulerAngles().z));
    }
};

// Builds the grid of planks with two scripts on each; returns how many scripts there are.
int BuildScene(Engine& e) {
    scenes::AddCameraAndWalls(e);
    scenes::SeparateBarLayers();
    int scripts = 0;
    for (const scenes::PlankSpec& spec : scenes::GridPlanks(50)) {
        scenes::Plank p = scenes::AddPlank(e, spec);
        p.object->AddComponent<Watcher>();
        p.object->AddComponent<LateWatcher>();
        scripts += 2;
    }
    return scripts;
}

// A board at rest: the player is thinking, most planks sleep.
void BM_FrameAtRest(benchmark::State& state) {
    Log::SetStderr(false);
    Headless h;
    int scripts = BuildScene(h.engine());
    h.RunFor(5);
    for (auto _ : state)
        h.Frame();
    state.counters["components"] = static_cast<double>(scripts);
    Log::SetStderr(true);
}
BENCHMARK(BM_FrameAtRest)->Unit(benchmark::kMicrosecond);

// The first two seconds after a stage appears: every single-pinned plank swings.
void BM_FrameInMotion(benchmark::State& state) {
    Log::SetStderr(false);
    constexpr int kFrames = 120;
    int scripts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto h = std::make_unique<Headless>();
        scripts = BuildScene(h->engine());
        h->Frame();
        state.ResumeTiming();
        h->Frames(kFrames);
        state.PauseTiming();
        h.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.counters["components"] = static_cast<double>(scripts);
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kFrames),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    Log::SetStderr(true);
}
BENCHMARK(BM_FrameInMotion)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
