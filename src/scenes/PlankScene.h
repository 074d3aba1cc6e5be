#pragma once
// Scenes of planks hinged on pins, shared by the headless demo, the engine tests and the benches.
// A plank is a dynamic body whose child "View" carries its box collider on a "BarN" layer; a pin is
// a static body on the "Bolt" layer with one hinge joint per plank it holds.

#include "engine/core/Engine.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Rigidbody2D;
class HingeJoint2D;
} // namespace engine

namespace scenes {

// The board is 9.28 x 12.61 world units, centred at the origin.
constexpr float kBoardWidth = 9.28f;
constexpr float kBoardHeight = 12.61f;

struct PlankSpec {
    std::string name;
    engine::Vector2 position;
    float angle = 0;                   // degrees
    float length = 4;                  // along the plank's x
    int barLayer = 1;                  // 1..10, physics layer "Bar1".."Bar10"
    std::vector<engine::Vector2> pins; // world points
};

struct Plank {
    engine::Ref<engine::SceneObject> object;
    engine::Ref<engine::Rigidbody2D> body;
    std::vector<engine::Ref<engine::HingeJoint2D>> joints;
};

// A main camera that shows the board, and four boundary triggers tagged "Wall" outside it.
void AddCameraAndWalls(engine::Engine& e);
// Bars on different layers ignore each other; bars on the same layer collide.
void SeparateBarLayers();
// One plank and its pins.
Plank AddPlank(engine::Engine& e, const PlankSpec& spec);

// The demo: two planks pinned twice, one swinging on a single pin on another layer, one free
// plank that falls through the bottom wall.
std::vector<PlankSpec> DemoPlanks();

// `count` planks in a grid over the board, neighbours on different layers, every third one
// swinging on a single pin.
std::vector<PlankSpec> GridPlanks(int count);

} // namespace scenes
