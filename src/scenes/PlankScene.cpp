/*
 * Builds physics scenes of planks hung on hinge pins. DemoPlanks and GridPlanks return plain
 * specs, and AddPlank turns one spec into a dynamic body, its collider child and one static pin
 * per hinge point. AddCameraAndWalls and SeparateBarLayers set up the surroundings; without the
 * latter, planks crossing on different bar layers may collide.
 */
#include "scenes/PlankScene.h"

#include "engine/core/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <fmt/format.h>

using namespace engine;

namespace scenes {

namespace {
constexpr float kPlankThickness = 0.6f;
constexpr float kPinRadius = 0.22f;
} // namespace

void AddCameraAndWalls(Engine& e) {
    SceneObject& cam = e.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    // Fits the board's width on a 9:16 screen.
    cam.AddComponent<Camera>().orthographicSize = kBoardWidth / 2 / (9.0f / 16.0f);

    struct WallSpec {
        const char* name;
        Vector2 position;
        Vector2 size;
    };
    // The bottom wall is centred at y = -6.305 - 3 = -9.305 and is 2 high, so its upper edge is at
    // -8.305, just below the view, whose half height is 4.64 / 0.5625, about 8.25.
    const WallSpec walls[] = {
        {"Wall Bottom", {0, -kBoardHeight / 2 - 3}, {40, 2}},
        {"Wall Top", {0, kBoardHeight / 2 + 6}, {40, 2}},
        {"Wall Left", {-kBoardWidth / 2 - 4, 0}, {2, 40}},
        {"Wall Right", {kBoardWidth / 2 + 4, 0}, {2, 40}},
    };
    for (const WallSpec& w : walls) {
        SceneObject& o = e.CreateObject(w.name);
        o.SetTag("Wall");
        o.SetLayer(Layers::NameToLayer("Wall"));
        o.transform().SetPosition(w.position);
        auto& box = o.AddComponent<BoxCollider2D>();
        box.SetSize(w.size);
        // A trigger reports overlap without pushing back, so a falling plank passes through it.
        box.SetIsTrigger(true);
    }
}

// Looks up Bar1 alone and takes the ten bar layers to have consecutive numbers. A layer is not
// paired with itself, so bars sharing one still collide.
void SeparateBarLayers() {
    const int first = Layers::NameToLayer("Bar1");
    for (int a = first; a < first + 10; ++a)
        for (int b = first; b < first + 10; ++b)
            if (a != b) Physics2D::IgnoreLayerCollision(a, b, true);
}

Plank AddPlank(Engine& e, const PlankSpec& spec) {
    const int layer = Layers::NameToLayer(fmt::format("Bar{}", spec.barLayer));
    SceneObject& root = e.CreateObject(spec.name);
    root.SetTag("Bar");
    root.SetLayer(layer);
    // The pose must be set before the pins are made, because their anchors are computed from it.
    root.transform().SetPositionAndRotation(spec.position, Quaternion::Euler(0, 0, spec.angle));
    auto& body = root.AddComponent<Rigidbody2D>();
    SceneObject& view = e.CreateObject("View", &root.transform());
    view.SetLayer(layer);
    view.AddComponent<BoxCollider2D>().SetSize({spec.length, kPlankThickness});

    Plank plank{Ref<SceneObject>(&root), Ref<Rigidbody2D>(&body), {}};
    const int boltLayer = Layers::NameToLayer("Bolt");
    for (size_t i = 0; i < spec.pins.size(); ++i) {
        Vector2 at = spec.pins[i];
        SceneObject& pin = e.CreateObject(fmt::format("{} Pin {}", spec.name, i + 1));
        pin.SetTag("Bolt");
        pin.SetLayer(boltLayer);
        pin.transform().SetPosition(at);
        pin.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Static);
        pin.AddComponent<CircleCollider2D>().SetRadius(kPinRadius);
        auto& joint = pin.AddComponent<HingeJoint2D>();
        // Automatic anchors are turned off so that the joint keeps the anchor set next.
        joint.SetAutoConfigureConnectedAnchor(false);
        // The connected anchor is in the plank's own space. For the walnut plank at (0, 3.5)
        // turned by 90 degrees, the world pin (0, 5.5) becomes (2, 0), 2 units along its length.
        joint.SetConnectedAnchor(root.transform().InverseTransformPoint(at));
        joint.SetConnectedBody(&body);
        plank.joints.emplace_back(&joint);
    }
    return plank;
}

// Oak and walnut share a centre and cross there, hence their different layers.
std::vector<PlankSpec> DemoPlanks() {
    return {
        {"Oak plank", {0, 3.5f}, 0, 6.5f, 1, {{-2.5f, 3.5f}, {2.5f, 3.5f}}},
        {"Walnut plank", {0, 3.5f}, 90, 5, 2, {{0, 5.5f}, {0, 1.5f}}},
        {"Birch plank", {0.5f, 0}, 0, 5, 2, {{-1.5f, 0}}},
        {"Pine plank", {0.5f, -3}, 0, 4.5f, 1, {}},
    };
}

std::vector<PlankSpec> GridPlanks(int count) {
    std::vector<PlankSpec> out;
    const int columns = 5;
    // Rounds up so that a part-filled last row counts: 12 planks give 16 / 5 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    const float dx = (kBoardWidth - 1.4f) / static_cast<float>(columns - 1);
    // With a single row the divisor stays 1 instead of 0. Three rows lie 11.11 / 2 = 5.555 apart.
    const float dy = (kBoardHeight - 1.5f) / static_cast<float>(std::max(rows - 1, 1));
    for (int i = 0; i < count; ++i) {
        const int col = i % columns, row = i / columns;
        const Vector2 at{-kBoardWidth / 2 + 0.7f + static_cast<float>(col) * dx,
                         kBoardHeight / 2 - 0.75f - static_cast<float>(row) * dy};
        // Neighbours sit on different layers, as in a level where planks cross.
        PlankSpec p{fmt::format("Plank {}", i + 1), at, 0, 1.6f, 1 + (row + col) % 5, {}};
        // Pins sit 0.55 from the centre; with the 0.22 pin radius they reach 0.77, inside the
        // plank's half length of 0.8. Planks 1, 4, 7 and so on get just this left one.
        p.pins.push_back(at - Vector2{0.55f, 0});
        if (i % 3 != 0) p.pins.push_back(at + Vector2{0.55f, 0});
        out.push_back(p);
    }
    return out;
}

} // namespace scenes
