#pragma once
// The game headless: a fresh data folder and stored preferences, the app-wide services, "Game
// Scene" as the game sets it up, and a catalogue of stages from document texts (enciphered here
// with the level password) or the shipped one. Tests, benchmarks and tools drive it with taps at
// world points and with scripted moves.
//
//   scenes::GameFixtureOptions options;
//   options.stages = {scenes::LevelDocument({...}), scenes::LevelDocument({...})};
//   scenes::GameFixture game(options);
//   game.Play({scenes::PickBolt("b1"), scenes::TapHole("h1"), scenes::Wait(1)});
//   EXPECT_TRUE(game.RunUntilWon(10));

#include "app/SceneValues.h"
#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "level/LevelMoves.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Settings;
}
class GameManager;
class ILevelObject;
class PetConfigAsset;

namespace scenes {

// Steps of a scripted play.
inline LevelMove PickBolt(std::string id) {
    return {LevelMove::Kind::PickBolt, std::move(id), 0};
}
inline LevelMove TapHole(std::string id) {
    return {LevelMove::Kind::TapHole, std::move(id), 0};
}
inline LevelMove ToggleTurbine(std::string id) {
    return {LevelMove::Kind::ToggleTurbine, std::move(id), 0};
}
inline LevelMove Wait(float seconds) {
    return {LevelMove::Kind::Wait, {}, seconds};
}

struct GameFixtureOptions {
    // Plain level documents in catalogue order: normal, hard, normal, hard, ...
    std::vector<std::string> stages;
    // Their catalogue names; "1_1", "1_2", "2_1", ... where none is given.
    std::vector<std::string> stageNames;
    // Plays assets/config/level_catalogue.json with the content the build enciphered instead.
    bool shippedCatalogue = false;
    // The scene's values; what assets/config/scene_values.json says when none.
    std::optional<SceneValues> values;
    // The stored "CurrentLevel" when the scene loads.
    int startIndex = 0;
    // The player holds an active VIP subscription.
    bool vip = false;
    // The pet catalogue; assets/config/pet_config.json when none.
    std::shared_ptr<PetConfigAsset> pets;
    // The advert services: none (no watch buttons, no banner, no interstitial), on the desktop
    // networks' scripted mode (answers on the next frame, adverts watched unless queued
    // otherwise, nothing on screen), or with the test adverts on screen.
    enum class Adverts { None, Scripted, OnScreen };
    Adverts adverts = Adverts::None;
    uint64_t seed = 12345;
    engine::ScreenSize screen{};
    // An existing data folder to run over and leave in place (a restart of the game); a fresh
    // temporary one, removed afterwards, when empty.
    std::string dataFolder;

    // One document as both the normal and the hard stage, with a 120 s start time.
    static GameFixtureOptions OneStage(std::string document);
};

class GameFixture {
public:
    // Frames run after every tap of Play, so the move settles before the next one.
    static constexpr int kFramesAfterTap = 5;

    // Loads the scene and runs the frame that shows it. Throws when the shipped catalogue cannot
    // be loaded.
    explicit GameFixture(GameFixtureOptions options = {});
    ~GameFixture();
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    engine::Headless& headless() { return *headless_; }
    engine::Engine& engine() { return headless_->engine(); }
    const std::string& dataFolder() const { return dataFolder_.path; }
    // Every log line since the fixture was made.
    engine::CaptureSink& log() const { return **capture_; }

    // The live play controller; throws std::logic_error when there is none.
    GameManager& game() const;
    // The piece of the loaded stage with this cell id, or none.
    ILevelObject* Piece(std::string_view id) const;
    template <class T>
    T* PieceAs(std::string_view id) const {
        return dynamic_cast<T*>(Piece(id));
    }
    // Where the piece is now; throws std::runtime_error naming the id when there is none.
    engine::Vector2 WorldPoint(std::string_view id) const;

    // The pointer goes down at the world point (through the camera) on one frame and up on the
    // next.
    void TapWorld(engine::Vector2 point);
    void TapPiece(std::string_view id);
    // A finger on the middle of an interface element (down, then up on the next frame); throws
    // std::logic_error when it has no rectangle.
    void TapUI(const engine::SceneObject& element);
    // Each pick, hole or turbine step waits until play runs, taps the piece where it is now and
    // runs kFramesAfterTap frames; a wait runs frames for its seconds. Throws for a missing piece
    // or when play does not resume within 10 s.
    void Play(const std::vector<LevelMove>& moves);
    void Play(std::string_view movesJson);

    // Runs frames until the loaded stage is won (true), or until its time runs out, a stage
    // fails to load or `maxSeconds` pass (false).
    bool RunUntilWon(double maxSeconds);
    // Runs frames until the frame loop runs: a stage loaded, not paused, not finished.
    bool RunUntilPlaying(double maxSeconds = 10);
    void RunFor(double seconds) { headless_->RunFor(seconds); }
    void Frames(int count) { headless_->Frames(count); }

    // FNV-1a of the position and angle bits of every active body, in hierarchy order.
    uint64_t PoseHash() const;
    // The clips started on the effect channels and the music channel, oldest first.
    std::vector<std::string> SoundsPlayed() const;
    // The stored "CurrentLevel".
    int StoredLevel() const;

private:
    // A fresh folder in the temporary directory, removed with what it holds when dropped: after
    // everything else of the fixture, and also when the fixture's constructor throws.
    struct TempFolder {
        // `existing` is used and kept; without one a new folder is made.
        explicit TempFolder(std::string existing);
        ~TempFolder();
        TempFolder(const TempFolder&) = delete;
        TempFolder& operator=(const TempFolder&) = delete;
        std::string path;
        bool owned = true;
    };

    TempFolder dataFolder_;
    std::shared_ptr<const engine::Settings> previousSettings_;
    std::unique_ptr<engine::ScopedLogCapture> capture_;
    std::unique_ptr<engine::Headless> headless_;
};

} // namespace scenes
