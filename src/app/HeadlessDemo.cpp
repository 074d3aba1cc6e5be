/*
 * Runs a fixed set of planks through simulated time with no window and judges each by the number
 * of pins that hold it. RunHeadlessDemo builds the board, hangs a watcher component on each demo
 * plank, advances the engine, then compares what the watchers recorded with what the pin count
 * calls for. Watchers print exits while the simulation runs, so those lines land between the
 * "Running" and "After" headings. One unexpected plank is enough to make the exit status 1.
 */
#include "app/HeadlessDemo.h"

#include "engine/backend/null/Headless.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "scenes/PlankScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Notes when its plank enters a boundary trigger, and how far it has turned.
class LeaveWatcher : public Component {
public:
    std::FILE* out = nullptr;
    // Negative until the plank leaves; 0 is a valid time, so the tests use >= 0.
    double leftAt = -1;
    std::string through;
    float startAngle = 0;
    // In degrees. DeltaAngle goes the shorter way round, so this tops out at 180: from 10 to 350
    // counts as 20, not 340.
    float widestTurn = 0;
    void Start() override { startAngle = transform().eulerAngles().z; }
    void Update() override {
        float turned = std::fabs(Mathf::DeltaAngle(startAngle, transform().eulerAngles().z));
        widestTurn = std::max(widestTurn, turned);
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        // Only the first wall counts, so a plank that touches a second one keeps its time and is
        // printed once.
        if (!other.CompareTag("Wall") || leftAt >= 0) return;
        leftAt = Time::timeAsDouble();
        through = other.name();
        fmt::print(out, "  {:5.2f} s  {} left the board through {}\n", leftAt, name(), through);
    }
};

struct Watched {
    scenes::PlankSpec spec;
    scenes::Plank plank;
    LeaveWatcher* watcher;
};

} // namespace

int RunHeadlessDemo(double seconds, std::FILE* out) {
    Headless h;
    Engine& e = h.engine();
    scenes::AddCameraAndWalls(e);
    scenes::SeparateBarLayers();

    fmt::print(out, "Boltwood headless demo: {:.2f} x {:.2f} board, {:.0f} frames per second\n",
               scenes::kBoardWidth, scenes::kBoardHeight, 1 / Headless::kFrameTime);
    std::vector<Watched> planks;
    for (const scenes::PlankSpec& spec : scenes::DemoPlanks()) {
        scenes::Plank p = scenes::AddPlank(e, spec);
        auto& w = p.object->AddComponent<LeaveWatcher>();
        w.out = out;
        // The watcher is kept as a plain pointer, so the plank's object has to outlive the report
        // loop.
        planks.push_back({spec, p, &w});
        fmt::print(out, "  {:<13} layer Bar{}, {} pin{}\n", spec.name, spec.barLayer,
                   spec.pins.size(), spec.pins.size() == 1 ? "" : "s");
    }
    fmt::print(out, "Running {:.1f} s:\n", seconds);
    h.RunFor(seconds);

    fmt::print(out, "After {:.1f} s:\n", seconds);
    int faults = 0;
    for (const Watched& w : planks) {
        Vector3 pos = w.plank.object->transform().position();
        float turned = Mathf::DeltaAngle(w.spec.angle, w.plank.object->transform().eulerAngles().z);
        std::string what;
        bool expected = true;
        switch (w.spec.pins.size()) {
            case 0:
                what = w.watcher->leftAt >= 0 ? "fell off the board" : "is still on the board";
                // A run too short for the fall to reach a wall also counts as unexpected.
                expected = w.watcher->leftAt >= 0;
                break;
            case 1:
                what = fmt::format("swings on its pin, up to {:.0f} degrees, now {:.0f}",
                                   w.watcher->widestTurn, turned);
                // Judged by the widest swing, not the final angle: a plank that reached 120
                // degrees and came back to 10 passes.
                expected = w.watcher->widestTurn > 90;
                break;
            default:
                what =
                    fmt::format("stays put, turned at most {:.2f} degrees", w.watcher->widestTurn);
                // Two or more pins must stop both turning and sliding, so angle and position are
                // each checked.
                expected =
                    w.watcher->widestTurn < 1 && Vector2::Distance(pos, w.spec.position) < 0.05f;
                break;
        }
        if (!expected) ++faults;
        fmt::print(out, "  {:<13} at ({:6.2f}, {:6.2f}) {}{}\n", w.spec.name, pos.x, pos.y, what,
                   expected ? "" : "  <- unexpected");
    }
    fmt::print(out, "{}\n",
               faults == 0 ? "Every plank behaved as the game needs."
                           : "Some planks did not behave as expected.");
    return faults == 0 ? 0 : 1;
}
