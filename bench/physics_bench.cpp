// One physics step of the engine's world against bare Box2D stepping the same scene, and the cost
// of a circle overlap query. The scene is the shared grid of 50 planks on five bar layers, two
// thirds of them held by two pins and the rest swinging on one, inside four boundary triggers.

#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "scenes/PlankScene.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int kPlanks = 50;
constexpr float kStep = 0.02f;
// Five seconds from the moment the scene appears: the planks swing, knock into each other and
// settle, most of them asleep by the end, as after a bolt is pulled in play.
constexpr int kEpisodeSteps = 250;
// Both scenes take turns at this many steps, so each runs on a warm cache of its own.
constexpr int kBlockSteps = 25;

// The same numbers the shared scene uses for its shapes; ShapesMatch checks them.
constexpr float kPlankThickness = 0.6f;
constexpr float kPinRadius = 0.22f;
constexpr float kBoardWidth = scenes::kBoardWidth;
constexpr float kBoardHeight = scenes::kBoardHeight;

// The engine's scene through the game's components.
struct OurScene {
    Headless h;
    Engine& e = h.engine();
    OurScene() {
        scenes::AddCameraAndWalls(e);
        scenes::SeparateBarLayers();
        for (const scenes::PlankSpec& layout : scenes::GridPlanks(kPlanks))
            scenes::AddPlank(e, layout);
        // Builds every joint and clears the transforms' first sync.
        e.physics().SyncTransforms();
    }
    void Step() {
        e.physics().Step(kStep);
        e.physics().DeliverCallbacks();
    }
};

// The same bodies, shapes, masses, joints and layer filter, made directly with Box2D. Box2D's
// 16 category bits hold the few layers used here: bars 1..5, the pins and the walls.
struct BareScene {
    b2World world{b2Vec2(0, -9.81f)};

    static constexpr uint16_t kPinBit = 1u << 5;
    static constexpr uint16_t kWallBit = 1u << 6;

    static b2Filter BarFilter(int barLayer) {
        b2Filter f;
        f.categoryBits = static_cast<uint16_t>(1u << (barLayer - 1));
        f.maskBits = static_cast<uint16_t>(f.categoryBits | kPinBit | kWallBit);
        return f;
    }
    static b2Filter Filter(uint16_t category) {
        b2Filter f;
        f.categoryBits = category;
        f.maskBits = 0xFFFF;
        return f;
    }

    BareScene() {
        const struct {
            b2Vec2 at, size;
        } walls[] = {{{0, -kBoardHeight / 2 - 3}, {40, 2}},
                     {{0, kBoardHeight / 2 + 6}, {40, 2}},
                     {{-kBoardWidth / 2 - 4, 0}, {2, 40}},
                     {{kBoardWidth / 2 + 4, 0}, {2, 40}}};
        for (const auto& w : walls) {
            b2BodyDef def;
            def.position = w.at;
            b2PolygonShape box;
            box.SetAsBox(w.size.x / 2, w.size.y / 2);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.isSensor = true;
            fd.friction = 0.4f;
            fd.filter = Filter(kWallBit);
            world.CreateBody(&def)->CreateFixture(&fd);
        }
        for (const scenes::PlankSpec& layout : scenes::GridPlanks(kPlanks)) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(layout.position.x, layout.position.y);
            def.angle = layout.angle * kDeg2Rad;
            def.angularDamping = 0.05f;
            b2Body* plank = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(layout.length / 2, kPlankThickness / 2);
            b2FixtureDef fd;
            fd.shape = &box;
            // A mass of 1, with the shape's inertia scaled to it.
            fd.density = 1.0f / (layout.length * kPlankThickness);
            fd.friction = 0.4f;
            fd.filter = BarFilter(layout.barLayer);
            plank->CreateFixture(&fd);
            for (Vector2 at : layout.pins) {
                b2BodyDef pinDef;
                pinDef.position.Set(at.x, at.y);
                b2Body* pin = world.CreateBody(&pinDef);
                b2CircleShape circle;
                circle.m_radius = kPinRadius;
                b2FixtureDef pd;
                pd.shape = &circle;
                pd.friction = 0.4f;
                pd.filter = Filter(kPinBit);
                pin->CreateFixture(&pd);
                b2RevoluteJointDef jd;
                jd.bodyA = plank;
                jd.bodyB = pin;
                jd.localAnchorA = plank->GetLocalPoint(b2Vec2(at.x, at.y));
                jd.localAnchorB.SetZero();
                jd.referenceAngle = pin->GetAngle() - plank->GetAngle();
                world.CreateJoint(&jd);
            }
        }
    }
    void Step() { world.Step(kStep, 8, 3); }
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The bare scene copies the shared scene's shapes; a change there must not go unnoticed here.
bool ShapesMatch(Engine& e) {
    for (CircleCollider2D* pin : e.FindObjectsOfType<CircleCollider2D>())
        if (pin->radius() != kPinRadius) return false;
    for (BoxCollider2D* box : e.FindObjectsOfType<BoxCollider2D>())
        if (!box->isTrigger() && box->size().y != kPlankThickness) return false;
    return true;
}

template <class Scene>
double TimeSteps(Scene& scene, int steps) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i)
        scene.Step();
    return Seconds(std::chrono::steady_clock::now() - start);
}

// One iteration is one episode of both scenes, taking turns block by block: both measure the
// same motion, and slow drifts of a shared machine fall on both alike. Reports microseconds per
// step of each and ours / bare. `settled` measures the episode after the first one, when nearly
// every plank sleeps and fixed costs per step weigh the most.
void BM_StepOursAgainstBare(benchmark::State& state) {
    Log::SetStderr(false);
    const bool foreignWrites = state.range(0) != 0;
    const bool settled = state.range(1) != 0;
    double oursTime = 0, bareTime = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto ours = std::make_unique<OurScene>();
        auto bare = std::make_unique<BareScene>();
        if (!ShapesMatch(ours->e)) {
            state.ResumeTiming();
            state.SkipWithError("the bare scene no longer matches the shared plank scene");
            break;
        }
        SceneObject& ui = ours->e.CreateObject("ui");
        if (settled) {
            TimeSteps(*ours, kEpisodeSteps);
            TimeSteps(*bare, kEpisodeSteps);
        }
        state.ResumeTiming();
        for (int block = 0; block < kEpisodeSteps / kBlockSteps; ++block) {
            // Whichever goes first gets the other's cold cache: take turns at that too.
            if (block % 2) bareTime += TimeSteps(*bare, kBlockSteps);
            if (!foreignWrites) {
                oursTime += TimeSteps(*ours, kBlockSteps);
            } else {
                // A game script moving something without physics each step, as menus do; the
                // write itself is timed with ours, which only makes ours look slower.
                const auto start = std::chrono::steady_clock::now();
                for (int i = 0; i < kBlockSteps; ++i) {
                    ui.transform().SetPosition({static_cast<float>(i), 0});
                    ours->Step();
                }
                oursTime += Seconds(std::chrono::steady_clock::now() - start);
            }
            if (block % 2 == 0) bareTime += TimeSteps(*bare, kBlockSteps);
        }
        steps += kEpisodeSteps;
        state.PauseTiming();
        ours.reset();
        bare.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(std::max<int64_t>(steps, 1));
    state.counters["ours_us"] = oursTime / n * 1e6;
    state.counters["bare_us"] = bareTime / n * 1e6;
    state.counters["ratio"] = bareTime > 0 ? oursTime / bareTime : 0;
    Log::SetStderr(true);
}
BENCHMARK(BM_StepOursAgainstBare)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"foreign_writes", "settled"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// Each on its own, one step per iteration; the scene is rebuilt after every episode.
template <class Scene>
void BM_Step(benchmark::State& state) {
    Log::SetStderr(false);
    std::unique_ptr<Scene> scene;
    int episode = kEpisodeSteps;
    for (auto _ : state) {
        if (episode == kEpisodeSteps) {
            state.PauseTiming();
            scene.reset();
            scene = std::make_unique<Scene>();
            episode = 0;
            state.ResumeTiming();
        }
        ++episode;
        scene->Step();
    }
    scene.reset();
    Log::SetStderr(true);
}
BENCHMARK(BM_Step<OurScene>)->Name("BM_StepOurs")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step<BareScene>)->Name("BM_StepBare")->Unit(benchmark::kMicrosecond);

// A pin-sized circle at points spread over the board, as taps on holes and bolts are.
void BM_OverlapCircleAll(benchmark::State& state) {
    Log::SetStderr(false);
    auto scene = std::make_unique<OurScene>();
    for (int i = 0; i < kEpisodeSteps; ++i)
        scene->Step();
    std::vector<Vector2> points;
    for (int i = 0; i < 64; ++i) {
        const float u = static_cast<float>(i % 8) / 7.0f, v = static_cast<float>(i / 8) / 7.0f;
        points.push_back({(u - 0.5f) * kBoardWidth, (v - 0.5f) * kBoardHeight});
    }
    size_t next = 0, hits = 0;
    for (auto _ : state) {
        auto found = Physics2D::OverlapCircleAll(points[next], kPinRadius);
        hits += found.size();
        benchmark::DoNotOptimize(found.data());
        next = (next + 1) % points.size();
    }
    state.counters["hits_per_query"] =
        static_cast<double>(hits) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    scene.reset();
    Log::SetStderr(true);
}
BENCHMARK(BM_OverlapCircleAll)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
