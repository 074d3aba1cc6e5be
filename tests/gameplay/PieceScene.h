#pragma once
// A small play field built from the piece templates the way the level builder lays pieces out:
// planks on bar layers, bolts hinged to the planks under them (a hole mask on each plank and a
// board hole beneath), free holes, keys, time items and turbines, all under one level root.

#include "engine/backend/null/Headless.h"
#include "engine/core/Engine.h"

#include <memory>
#include <string>
#include <vector>

class Bar;
class BarConfigAsset;
class GameManager;
class BoardHole;
class Bolt;
class Key;
class Level;
class TimeItem;
class Turbine;

namespace gameplay_test {

constexpr float kPlankThickness = 0.7f;

class PieceScene {
public:
    // Boundary triggers tagged "Wall" around the board, fresh in-memory preferences.
    PieceScene();
    ~PieceScene();

    engine::Headless& headless() { return h_; }
    engine::Engine& engine() { return h_.engine(); }
    engine::SceneObject& root() { return *root_; }
    const std::shared_ptr<BarConfigAsset>& config() const { return config_; }

    // A plain plank ("Bar") of `length` along its x, on bar layer `deep`, made solid.
    Bar& AddBar(const std::string& name, engine::Vector2 at, float length, int deep = 1,
                float angle = 0);
    // A bolt at `at`, hinged to every plank within 0.14 of it, with a mask on each plank and a
    // board hole under it.
    Bolt& AddBolt(const std::string& name, engine::Vector2 at);
    // A hole marker on `bar` at the world point, as a bolt there would leave.
    void AddMarker(Bar& bar, engine::Vector2 at);
    BoardHole& AddHole(const std::string& name, engine::Vector2 at);
    Key& AddKey(engine::Vector2 at);
    TimeItem& AddTimeItem(engine::Vector2 at);
    // Mounted on `bar` at `at` with a hinge to the bar's body.
    Turbine& AddTurbine(Bar& bar, engine::Vector2 at, float power = 15);
    // Puts the level container on the root and initialises it.
    Level& InitLevel();
    // A play controller with an empty level catalogue (it builds nothing), effects named
    // "PieceDrop" and "Impact", and its timer's fly target at `timerAt`.
    GameManager& AddGameManager(engine::Vector2 timerAt = {0, 6});
    // Live effects of that name.
    std::vector<engine::SceneObject*> Effects(const std::string& name);
    // The clips played so far, in order.
    std::vector<std::string> Sounds();

    void Frames(int count) { h_.Frames(count); }
    void RunFor(double seconds) { h_.RunFor(seconds); }

private:
    engine::Headless h_;
    std::shared_ptr<BarConfigAsset> config_;
    engine::SceneObject* root_ = nullptr;
};

} // namespace gameplay_test
