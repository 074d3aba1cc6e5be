#pragma once
// Small level documents written from a list of cells, for tests, benchmarks and tools:
//
//   std::string xml = scenes::LevelDocument({
//       scenes::BarCell("p1", {0, 2}, 4),             // a plank 4 long on layer Bar1
//       scenes::BoltCell("b1", {-1.65f, 2}),
//       scenes::BoltCell("b2", {1.65f, 2}),
//       scenes::HoleCell("h1", {0, -4}),
//   });
//
// Positions are board units: world units from the board's centre, y up, as the pieces sit
// relative to the board once the stage is shown. The text is a plain draw.io document.

#include "engine/core/Math.h"

#include <string>
#include <utility>
#include <vector>

namespace scenes {

// One `object` cell.
struct LevelCell {
    std::string id;
    std::string shape;
    int deep = 0; // 1..10: a bar on that layer; 0: a point piece chosen by `shape`
    engine::Vector2 at;
    // Bars: length by thickness. Point pieces keep their template's size.
    engine::Vector2 size{0.4f, 0.4f};
    float rotation = 0; // degrees, counter-clockwise
    // Further attributes of the `object` element: power, color, colorGlass, pet, tutorialData.
    std::vector<std::pair<std::string, std::string>> attributes;

    LevelCell& With(std::string name, std::string value) {
        attributes.emplace_back(std::move(name), std::move(value));
        return *this;
    }
};

constexpr float kPlankThickness = 0.7f;

LevelCell BarCell(std::string id, engine::Vector2 at, float length, int deep = 1,
                  float rotation = 0, std::string shape = "Bar");
LevelCell BoltCell(std::string id, engine::Vector2 at, bool locked = false);
LevelCell HoleCell(std::string id, engine::Vector2 at, bool bonus = false);
LevelCell KeyCell(std::string id, engine::Vector2 at);
LevelCell TimeItemCell(std::string id, engine::Vector2 at);
// Power 0 or less is the turbine's default.
LevelCell TurbineCell(std::string id, engine::Vector2 at, float power = 0);

// The draw.io document of the cells, in order, after the editor's two layer cells.
std::string LevelDocument(const std::vector<LevelCell>& cells);

} // namespace scenes
