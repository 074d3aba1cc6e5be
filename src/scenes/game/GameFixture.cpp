/*
 * Runs the game without a display, for code that plays it by taps. The constructor points the
 * process-wide preferences, settings and services at one data folder, installs a level catalogue
 * and loads the game scene; the destructor takes down the engine and puts the settings back. Taps
 * find a piece through the live GameManager, press at its current position and advance frames,
 * while the RunUntil methods step frames until a state or a time limit is reached. Since
 * preferences and settings are global, two fixtures must not be alive at once.
 */
#include "scenes/game/GameFixture.h"

#include "app/GameBoot.h"
#include "app/GameScene.h"
#include "app/MenuScene.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/Camera.h"
#include "engine/core/Preferences.h"
#include "engine/core/Settings.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "framework/Encryption.h"
#include "gameplay/GameManager.h"
#include "level/LevelConfigAsset.h"
#include "meta/GameService.h"
#include "meta/UserDataService.h"
#include "meta/pets/PetConfigAsset.h"
#include "platform/ads/AdSimulation.h"

#include <fmt/format.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace scenes {

namespace {

// Two stages make one level: index 3 gives 3 / 2 + 1 = 2 and 3 % 2 + 1 = 2, so "2_2". Given names
// cover the first stages and the rest fall back to this pattern.
std::string StageName(const GameFixtureOptions& options, size_t index) {
    if (index < options.stageNames.size()) return options.stageNames[index];
    return fmt::format("{}_{}", index / 2 + 1, index % 2 + 1);
}

std::shared_ptr<LevelConfigAsset> CatalogueOf(const GameFixtureOptions& options) {
    // The shipped catalogue takes precedence: stages and stageNames are then ignored.
    if (options.shippedCatalogue) {
        auto shipped = LevelConfigAsset::Load();
        if (!shipped) throw std::runtime_error("GameFixture: " + shipped.problem().Text());
        return std::move(shipped).value();
    }
    auto catalogue = std::make_shared<LevelConfigAsset>();
    const std::string password = LevelConfigAsset::ENCRYPT_KEY();
    for (size_t i = 0; i < options.stages.size(); ++i) {
        auto asset = std::make_shared<LevelAsset>();
        asset->name = StageName(options, i);
        asset->kind = LevelAsset::Kind::Text;
        asset->text = RArereruza::Utils::Encryption::Encrypt(options.stages[i], password);
        catalogue->levels.push_back(std::move(asset));
    }
    return catalogue;
}

// Mixes in the raw bytes, so values that compare equal but differ in bits, such as 0.0 and -0.0,
// give different hashes.
template <class T>
void HashBits(uint64_t& hash, T value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
}

} // namespace

GameFixture::TempFolder::TempFolder(std::string existing) {
    if (!existing.empty()) {
        path = std::move(existing);
        // Keeps the destructor from deleting a folder the caller handed in.
        owned = false;
        return;
    }
    path = (fs::temp_directory_path() / "boltwood-game-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so path holds the real folder name
    // afterwards.
    if (!::mkdtemp(path.data()))
        throw std::runtime_error("GameFixture: cannot make a data folder in " +
                                 fs::temp_directory_path().string());
}

GameFixture::TempFolder::~TempFolder() {
    if (!owned) return;
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

// The order matters: preferences and settings are in place before the engine and the services
// start, and the catalogue, the stored level and the VIP days are set before the scene that plays
// with them is loaded.
GameFixture::GameFixture(GameFixtureOptions options) : dataFolder_(options.dataFolder) {
    engine::Log::SetStderr(false);
    capture_ = std::make_unique<engine::ScopedLogCapture>();
    engine::PlayerPrefs::Use(
        std::make_shared<engine::Preferences>(dataFolder_.path + "/prefs.json"));
    // Kept so that the destructor can put back the settings that were in use before.
    previousSettings_ = engine::Settings::Current();
    engine::Settings::Use(std::make_shared<const engine::Settings>(engine::Settings::Load(
        engine::Assets::Path("config/settings.json"), dataFolder_.path + "/settings.json")));

    headless_ = std::make_unique<engine::Headless>(options.seed, options.screen);
    // Set before the services boot. Adverts::None also selects scripted mode, so just OnScreen
    // leaves it off.
    platform::ads::AdSimulation::Shared()->SetScripted(options.adverts !=
                                                       GameFixtureOptions::Adverts::OnScreen);
    BootGameServices(options.adverts != GameFixtureOptions::Adverts::None);
    GameService::Instance()->SetLevelConfigAsset(CatalogueOf(options));
    if (options.pets) GameService::Instance()->SetPetConfigAsset(options.pets);
    engine::PlayerPrefs::SetInt(GameManager::CURRENT_LEVEL, options.startIndex);
    if (options.vip) UserDataService::Instance()->AddVipDays(7, "vip_weekly");

    RegisterGameScene(engine(), GameSceneOptions{options.values});
    RegisterMenuScene(engine()); // where going home lands
    engine().LoadSceneAsync(GameService::GAME_SCENE);
    headless_->Frame();
}

GameFixture::~GameFixture() {
    // The engine goes first, while preferences, settings and log capture are still in place for
    // whatever runs during its teardown; the capture goes last.
    headless_.reset();
    engine::PlayerPrefs::Use(nullptr);
    engine::Settings::Use(previousSettings_);
    capture_.reset();
}

GameManager& GameFixture::game() const {
    GameManager* live = GameManager::instance.get();
    if (!live) throw std::logic_error("GameFixture: there is no live play controller");
    return *live;
}

ILevelObject* GameFixture::Piece(std::string_view id) const {
    GameManager* live = GameManager::instance.get();
    if (!live) return nullptr;
    // References that no longer lead to a piece are skipped, and the first match wins.
    for (const LevelObjectRef& piece : live->levelObjects)
        if (ILevelObject* p = piece.get(); p && p->xmlObjectId() == id) return p;
    return nullptr;
}

engine::Vector2 GameFixture::WorldPoint(std::string_view id) const {
    ILevelObject* piece = Piece(id);
    if (!piece)
        throw std::runtime_error(fmt::format("GameFixture: the stage has no piece \"{}\"", id));
    const engine::Vector3 at = piece->gameObject().transform().position();
    return {at.x, at.y};
}

void GameFixture::TapWorld(engine::Vector2 point) {
    if (!headless_->PressAtWorld(point))
        throw std::logic_error("GameFixture: there is no main camera to tap through");
    headless_->Frame();
}

void GameFixture::TapUI(const engine::SceneObject& element) {
    const auto* rect = element.GetComponent<engine::RectTransform>();
    if (!rect)
        throw std::logic_error("GameFixture: " + element.name() + " is not an interface element");
    // The middle is taken in the element's own space and then carried to the screen, so the tap
    // lands right whatever the pivot, scale or parent.
    const engine::Vector2 middle = rect->rect().center();
    const engine::Vector3 at = rect->LocalToScreen().MultiplyPoint({middle.x, middle.y, 0});
    headless_->PressAtScreen({at.x, at.y});
    headless_->Frames(2);
}

void GameFixture::TapPiece(std::string_view id) {
    TapWorld(WorldPoint(id));
}

// A wait runs its frames even when play is paused or finished. A tap first waits for play to
// resume and then looks up the piece, so it hits where the piece has moved to by then.
void GameFixture::Play(const std::vector<LevelMove>& moves) {
    for (const LevelMove& move : moves) {
        if (move.kind == LevelMove::Kind::Wait) {
            RunFor(move.seconds);
            continue;
        }
        if (!RunUntilPlaying(10))
            throw std::runtime_error(
                fmt::format("GameFixture: play did not resume before tapping \"{}\"", move.id));
        TapPiece(move.id);
        Frames(kFramesAfterTap);
    }
}

void GameFixture::Play(std::string_view movesJson) {
    // The whole script is parsed before the first move, so malformed text throws with nothing
    // tapped.
    engine::Result<std::vector<LevelMove>> moves = ParseLevelMoves(movesJson);
    if (!moves) throw std::runtime_error("GameFixture: " + moves.problem().Text());
    Play(*moves);
}

// State is checked before the deadline, so a stage already won returns true even with maxSeconds
// at 0, and no frame is run. The limit is measured on the headless clock.
bool GameFixture::RunUntilWon(double maxSeconds) {
    const double end = headless_->clock().RealSeconds() + maxSeconds;
    while (true) {
        if (GameManager* live = GameManager::instance.get()) {
            if (live->LevelLoadFailed()) return false;
            // A finished game counts as won when time is left on targetTime; at zero or below it
            // was lost.
            if (live->isGameFinished) return live->targetTime > 0;
        }
        if (headless_->clock().RealSeconds() >= end) return false;
        headless_->Frame();
    }
}

bool GameFixture::RunUntilPlaying(double maxSeconds) {
    const double end = headless_->clock().RealSeconds() + maxSeconds;
    while (true) {
        // Fetched anew each time round, because a frame may replace or remove the controller.
        GameManager* live = GameManager::instance.get();
        if (live && live->GetLevel() && !live->isPaused && !live->isGameFinished &&
            !live->LevelLoadFailed())
            return true;
        if (headless_->clock().RealSeconds() >= end) return false;
        headless_->Frame();
    }
}

// Each body's values feed the running hash in turn, so the same poses visited in another order
// give another result. With no bodies the starting value is returned.
uint64_t GameFixture::PoseHash() const {
    uint64_t hash = 14695981039346656037ull;
    for (engine::Rigidbody2D* body : headless_->engine().FindObjectsOfType<engine::Rigidbody2D>()) {
        const engine::Vector2 at = body->position();
        HashBits(hash, at.x);
        HashBits(hash, at.y);
        HashBits(hash, body->rotation());
    }
    return hash;
}

std::vector<std::string> GameFixture::SoundsPlayed() const {
    std::vector<std::string> clips;
    for (const engine::AudioEvent& play : headless_->engine().recordingAudio()->Plays())
        clips.push_back(play.clip);
    return clips;
}

int GameFixture::StoredLevel() const {
    // Gives 0, the first stage, when nothing is stored.
    return engine::PlayerPrefs::GetInt(GameManager::CURRENT_LEVEL, 0);
}

GameFixtureOptions GameFixtureOptions::OneStage(std::string document) {
    GameFixtureOptions options;
    // Braced elements are evaluated left to right, so the copy is made before the text is moved
    // from.
    options.stages = {document, std::move(document)};
    options.values = SceneValues{120, -1};
    return options;
}

} // namespace scenes
