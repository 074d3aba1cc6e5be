/*
 * Runs one play of a stage from loading to win or loss. Awake loads the stage, Start gathers its
 * bars, and Update then checks for a win, runs the clock and handles taps, in that order. The
 * flags isPaused, isGameFinished, levelLoadFailed_ and reloading_ each stop that loop, so popups,
 * the intro and a reload work by setting and clearing them. A stage comes either from a scene
 * template or from enciphered text built by the level reader, and both paths end in one Level
 * component.
 */
#include "gameplay/GameManager.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Preferences.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleBurst.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/Text.h"
#include "framework/Encryption.h"
#include "gameplay/Bar.h"
#include "gameplay/Bolt.h"
#include "gameplay/Level.h"
#include "gameplay/TutorialController.h"
#include "gameplay/boosters/PowerUpButton.h"
#include "gameplay/boosters/TimeUp.h"
#include "gui/AudioController.h"
#include "gui/AutoDisable.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "gui/Pause.h"
#include "gui/SoundName.h"
#include "level/LevelConfigAsset.h"
#include "level/LevelXmlReader.h"
#include "meta/DevTool.h"
#include "meta/GameService.h"
#include "meta/UserDataService.h"
#include "meta/pets/GameplayPetRescue.h"
#include "meta/win/WinPanel.h"
#include "monetisation/AdsService.h"

#include <fmt/format.h>

#include <exception>

using engine::PlayerPrefs;
using engine::Debug::Log;
using engine::Debug::LogError;
using engine::Debug::LogWarning;

namespace {

// The boosters whose price starts again at its first step on every level.
constexpr std::string_view kPerLevelBoosters[] = {"BONUS_60S", "UNDO", "UNSCREW", "UNLOCK_HOLE"};

constexpr float kVipTimeShare = 0.3f;
// The time-up popup's add-time gives this much play.
constexpr float kBonusSeconds = 60;
// Retry and skip of the time-up popup leave this many real seconds after the choice.
constexpr float kLeaveDelay = 1;
constexpr float kLowTime = 30;
// Where a bar leaving the board shows its burst, at the edge it left by.
constexpr float kPieceDropExitY = 10;
constexpr float kPieceDropEffectY = 13;

} // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

engine::Camera* GameManager::GameCamera() const {
    return _camera.get();
}

Level* GameManager::GetLevel() const {
    return level.get();
}

// Null while there is no GameService; callers have to check.
LevelConfigAsset* GameManager::levelConfigAsset() const {
    GameService* service = GameService::Instance();
    return service ? service->levelConfigAsset() : nullptr;
}

void GameManager::PlaySFX(std::string_view soundName) {
    if (AudioController* audio = AudioController::Instance()) audio->PlaySFX(soundName, 1, 0);
}

// ---- lifecycle -------------------------------------------------------------------------------

void GameManager::Awake() {
    if (devCanvas) devCanvas->SetActive(DevTool::ShowGameplayDevTool());
    if (WinPanel) WinPanel->gameObject().SetActive(false);
    instance = this;
    if (vfxTap.build) tapPool_ = std::make_unique<engine::ObjectPool>(vfxTap);
    if (vfxBarImpact.build) impactPool_ = std::make_unique<engine::ObjectPool>(vfxBarImpact);
    if (vfxPieceDrop.build) dropPool_ = std::make_unique<engine::ObjectPool>(vfxPieceDrop);
    if (debugTouch.build) debugTouchPool_ = std::make_unique<engine::ObjectPool>(debugTouch);
    // Loads last, when the instance and the pools are already set for whatever the load runs.
    LoadCurrentLevel();
    if (GUIManager* screens = GUIManager::Get()) screens->HideGUI(GUIName::GUI_LoadingHandler);
}

void GameManager::Start() {
    _camera = engine::Camera::main();
    // The stage was loaded in Awake, so its bars exist by now. A reload gathers them again itself,
    // as Start runs only once.
    bars.clear();
    for (Bar* bar : engine::FindObjectsOfType<Bar>())
        bars.emplace_back(bar);
    if (AudioController* audio = AudioController::Instance())
        audio->PlayBgMusic(SoundName::ingame_music);
    if (auto* ads = RArereruza::Services::AdsService::InstanceOrNull())
        ads->ShowBanner("Home_Screen");
}

// A tap comes last, so it is not handled on the frame that wins or loses the level.
void GameManager::Update() {
    if (isPaused || isGameFinished || levelLoadFailed_ || reloading_) return;
    CheckIfLevelCompleted();
    // A won level is not also timed out on the frame it was won.
    if (isGameFinished) return;
    Timer();
    if (isGameFinished) return;
    GameService::CheckInternet();
    if (engine::Input::GetMouseButtonDown(0)) HandleTap();
}

void GameManager::OnDestroy() {
    // Another manager may have taken over the instance in its Awake; only the current holder
    // clears it.
    if (instance.get() == this) instance.reset();
}

// ---- loading ---------------------------------------------------------------------------------

void GameManager::LoadCurrentLevel() {
    levelLoadFailed_ = false;
    if (levelErrorNotice) levelErrorNotice->SetActive(false);
    levelObjects.clear();
    levelTutorial_.reset();

    LevelConfigAsset* catalogue = levelConfigAsset();
    int index = PlayerPrefs::GetInt(CURRENT_LEVEL, 0);
    // A negative force2Level leaves the stored index in charge.
    if (force2Level >= 0) index = force2Level;
    // Without a catalogue the stored progress is kept: the content may come back.
    if (catalogue && index >= catalogue->LevelCount()) {
        PlayerPrefs::SetInt(CURRENT_LEVEL, 0);
        index = 0;
    }

    // Two stages share one shown level, the second being the hard one: indexes 6 and 7 both read
    // "Level 4", and 7 is hard.
    displayLevel_ = index / 2 + 1;
    if (levelText) levelText->text = fmt::format("Level {0}", displayLevel_);

    addTimer = 0;
    playTime = 0;
    timer = 0;
    hasUsedBonusTime = false;
    isGameFinished = false;

    if (pauseBtn) pauseBtn->SetActive(true);

    UserDataService* player = UserDataService::Instance();
    if (player && player->IsVipSubscription()) {
        // With a targetTime of 200 the share is 60, so the play starts at 260 and the clock shows
        // its added-time sprite for the first 60 seconds.
        addTimer = targetTime * kVipTimeShare;
        targetTime += addTimer;
    }

    Log("currentLevel: {}", index);

    engine::SceneObject* root = nullptr;
    if (!catalogue) {
        FailLevel(fmt::format("#{}", index), "there is no level catalogue");
    } else {
        const LevelAsset* asset = catalogue->GetLevel(index);
        if (!asset) {
            // A gap in the catalogue falls back to the first stage. The index stays as it was, so
            // the label and the hard flag still follow the stage that was asked for.
            asset = catalogue->GetLevel(0);
            if (asset)
                LogWarning("[GameManager] levelConfig is NULL! {0}: {1}", index, asset->name);
            else
                FailLevel(fmt::format("#{}", index), "the level catalogue is empty");
        }
        if (asset && asset->IsText()) {
            std::string why;
            // Success means the reader is alive and its object holds the built stage, which is why
            // it is used as the root without a check.
            if (BuildTextLevel(*asset, why))
                root = &xmlLevelReader->gameObject();
            else
                FailLevel(asset->name, why);
        } else if (asset) {
            if (asset->sceneTemplate.build) {
                root = &engine::Instantiate(asset->sceneTemplate);
                Log("[GameManager] Load levelConfig prefab: " + asset->name);
            } else {
                FailLevel(asset->name, "its scene template is empty");
            }
        }
    }

    if (root) {
        Level* found = root->GetComponent<Level>();
        // A root without a Level component gets one, so both kinds of stage go on the same way.
        // The level stays hidden until the buttons and the hard-level views are set.
        level = found ? found : &root->AddComponent<Level>();
        level->Init();
        level->Hide();
        if (GameplayPetRescue* rescue = gameplayPetRescue.get()) rescue->Init(*level);
    } else {
        level.reset();
        if (GameplayPetRescue* rescue = gameplayPetRescue.get()) rescue->Hide();
        Log("Level object must have Level component");
    }

    isHardLevel_ = index % 2 != 0;

    if (player)
        for (std::string_view id : kPerLevelBoosters)
            player->SetBoosterUsedTime(id, 0);

    if (retryBtn) retryBtn->gameObject().SetActive(isHardLevel_);
    BindBoosterButtons();
    if (hardLevelDisplay) hardLevelDisplay->SetActive(isHardLevel_);
    if (hardLevelAnimation) hardLevelAnimation->gameObject().SetActive(isHardLevel_);
    if (level) level->Show();
    RefreshBoosterButtons();
    RefreshTimerView();
    if (!levelLoadFailed_) CheckShowTutorial(root, levelTutorial_);

    // The animation object was switched on only for a hard stage, so an ordinary one never gets
    // the intro. It must also have active parents.
    if (!levelLoadFailed_ && hardLevelAnimation &&
        hardLevelAnimation->gameObject().activeInHierarchy())
        PlayHardIntro();
}

// Makes the reader on first use, deciphers the stage's text and has the reader build it. On false,
// `why` holds the reason and the caller passes it to FailLevel, which clears away what was built.
bool GameManager::BuildTextLevel(const LevelAsset& asset, std::string& why) {
    // A builder whose object is going at the end of this frame (the level it built was cleaned
    // up) is not used again.
    if (xmlLevelReader && xmlLevelReader->gameObject().IsDestroying()) xmlLevelReader.reset();
    if (!xmlLevelReader) {
        if (!xmlLevelReaderTemplate.build) {
            why = "there is no level builder";
            return false;
        }
        engine::SceneObject& made = engine::Instantiate(xmlLevelReaderTemplate);
        xmlLevelReader = made.GetComponent<LevelXmlReader>();
        if (!xmlLevelReader) {
            engine::Destroy(made);
            why = "the level builder's template has no LevelXmlReader";
            return false;
        }
    }
    xmlLevelReader->gameObject().SetActive(true);

    // The deciphered text's memory, kept from one stage to the next.
    thread_local std::string content;
    const engine::Status deciphered = RArereruza::Utils::Encryption::Decipher(
        asset.text, LevelConfigAsset::ENCRYPT_KEY(), content);
    if (!deciphered) {
        why = "its text does not decipher with the level password: " + deciphered.problem().Text();
        return false;
    }
    if (content.empty()) {
        why = "its text is empty or does not decipher with the level password";
        return false;
    }
    engine::Result<BuiltLevel> built = xmlLevelReader->ReadInPlace(content);
    if (!built) {
        levelObjects.clear();
        levelTutorial_.reset();
        why = built.problem().Text();
        return false;
    }
    // The pieces and the tutorial are taken over by the manager; LoadCurrentLevel passes the
    // tutorial on once the level is shown.
    levelObjects = std::move(built->pieces);
    levelTutorial_ = std::move(built->tutorial);
    Log("[GameManager] Load levelConfig text: " + asset.name);
    return true;
}

// Reports the reason and puts the manager in its failed state: Update stands still, and neither
// the tutorial nor the hard intro starts. The next LoadCurrentLevel clears the flag and the
// notice.
void GameManager::FailLevel(const std::string& levelName, const std::string& why) {
    levelLoadFailed_ = true;
    LogError("[GameManager] Level {} cannot be played: {}", levelName, why);
    // A half-built stage is not left on the board.
    if (xmlLevelReader) engine::Destroy(xmlLevelReader->gameObject());
    // The object itself lasts until the end of the frame; dropping the reference now makes the
    // next text stage start with a new reader.
    xmlLevelReader.reset();
    levelObjects.clear();
    if (levelErrorNotice) levelErrorNotice->SetActive(true);
}

// Holds the game, clock included, for 1.5 seconds: the warning shows at 0, its sound plays at 0.5,
// it hides at 1.0, and at 1.5 the object is switched off and play begins.
void GameManager::PlayHardIntro() {
    isPaused = true;
    hardLevelAnimation->Play("HardWarningShow");
    engine::Ref<GameManager> self(this);
    engine::Tweens::NewSequence()
        .AppendInterval(0.5f)
        .AppendCallback([] { PlaySFX(SoundName::warning); })
        .AppendInterval(0.5f)
        .AppendCallback([self] {
            if (self && self->hardLevelAnimation) self->hardLevelAnimation->Play("HardWarningHide");
        })
        .AppendInterval(0.5f)
        .AppendCallback([self] {
            if (!self) return;
            if (self->hardLevelAnimation) self->hardLevelAnimation->gameObject().SetActive(false);
            self->isPaused = false;
        })
        .SetLink(gameObject());
}

// ---- frame loop ------------------------------------------------------------------------------

bool GameManager::CheckIfLevelCompleted() {
    if (isGameFinished) return true;
    for (const engine::Ref<Bar>& bar : bars)
        if (bar && bar->screwed) return false;
    StartRoutine(ShowWinPanel());
    isGameFinished = true;
    return true;
}

// Moves four counters: playTime is the whole play, targetTime what is left, addTimer how long the
// added-time look lasts, and timer the play before any bonus time.
void GameManager::Timer() {
    const float dt = engine::Time::deltaTime();
    playTime += dt;
    targetTime -= dt;
    if (addTimer > 0) addTimer -= dt;
    if (!hasUsedBonusTime) timer += dt;
    if (targetTime <= 0) {
        // The routine raises isGameFinished before its first wait, and Update looks at that flag
        // right after this call.
        StartRoutine(ShowLosePanel());
        return;
    }
    RefreshTimerView();
}

void GameManager::RefreshTimerView() {
    if (TimerText) TimerText->text = engine::NumberFormat::MinutesSeconds(targetTime, true);
    // Added time wins over low time: with addTimer at 5 and 12 seconds left the third sprite
    // shows, and the low-time one follows when addTimer runs out. At exactly 30 seconds the time
    // already counts as low.
    const engine::SpriteRef& sprite = addTimer > 0             ? timerSprites[2]
                                      : targetTime <= kLowTime ? timerSprites[1]
                                                               : timerSprites[0];
    if (timerImage && timerImage->sprite != sprite) timerImage->sprite = sprite;
}

void GameManager::Record() {
    if (isGameFinished || !level) return;
    level->Record();
    RefreshUndoButton();
}

void GameManager::Undo() {
    if (isGameFinished || !level) return;
    level->Undo();
    RefreshUndoButton();
}

// Refused during a tutorial, where the picked bolt stays picked. Otherwise the bolt drops back and
// the selection is cleared, even if the bolt itself is gone.
void GameManager::DeselectCurrentBolt() {
    if (IsTutorial()) {
        LogWarning("Donot DeselectCurrentBolt tutorial");
        return;
    }
    if (Bolt* bolt = SelectedBolt.get()) bolt->Deselect();
    SelectedBolt.reset();
}

void GameManager::AddTime(float seconds) {
    // Replaced, not summed: with 4 seconds of the added-time look left, adding 10 makes it 10,
    // while targetTime grows by the full 10.
    addTimer = seconds;
    targetTime += seconds;
}

// Brings a lost level back to life. The time is set and not added, since the clock has run out;
// clearing isGameFinished lets Update run again, and hasUsedBonusTime stops `timer` for the rest
// of the play.
void GameManager::AddBonusTime(float seconds) {
    isGameFinished = false;
    targetTime = seconds;
    hasUsedBonusTime = true;
}

// ---- end of a level --------------------------------------------------------------------------

engine::Routine GameManager::ShowLosePanel() {
    // The loss is settled here, but the popup opens 0.8 seconds later. Its three choices come back
    // through callbacks that hold a Ref, as the manager may be gone when one is made.
    PlaySFX(SoundName::timeup);
    isGameFinished = true;
    co_await engine::WaitForSeconds{0.8f};

    engine::Ref<GameManager> self(this);
    TimeUp::Data actions;
    actions.OnAddTime = [self] {
        if (self) self->AddBonusTime(kBonusSeconds);
    };
    // Retry and skip leave the scene a second of real time later; the scene's controller owns
    // the wait.
    auto leaveLater = [self](void (GameService::*leave)()) {
        if (!self) return;
        engine::Tweens::DelayedCall(
            kLeaveDelay,
            [leave] {
                if (GameService* service = GameService::Instance()) (service->*leave)();
            },
            true)
            .SetLink(self->gameObject());
    };
    actions.OnRetry = [leaveLater] { leaveLater(&GameService::PlayGame); };
    actions.OnSkip = [leaveLater] { leaveLater(&GameService::GoToHome); };
    if (GUIManager* screens = GUIManager::Get())
        screens->ShowGUI(GUIName::GUI_TimeUpHandler, {actions});
    co_await engine::WaitForSeconds{0.5f};
}

// Stops the frame loop until the popup calls OnResume.
void GameManager::Pause() {
    isPaused = true;
    DeselectCurrentBolt();
    engine::Ref<GameManager> self(this);
    ::Pause::Data data;
    data.OnResume = [self] {
        if (self) self->isPaused = false;
    };
    if (GUIManager* screens = GUIManager::Get())
        screens->ShowGUI(GUIName::GUI_PauseHandler, {data});
}

// Swaps the stage over two frame ends. The first wait lets the old objects go before the new stage
// is loaded; after the second the bars are searched, so the list holds the new ones. Until then
// reloading_ keeps Update from taking the destroyed bars for a win.
engine::Routine GameManager::IReloadLevel() {
    reloading_ = true;
    CleanUp();
    co_await engine::EndOfFrame{};
    LoadCurrentLevel();
    co_await engine::EndOfFrame{};
    bars.clear();
    for (Bar* bar : engine::FindObjectsOfType<Bar>())
        bars.emplace_back(bar);
    reloading_ = false;
}

void GameManager::ReloadLevel() {
    StartRoutine(IReloadLevel());
}

void GameManager::ForceWin() {
    // Set at once, so Update cannot find the level won as well and start a second win panel.
    isGameFinished = true;
    StartRoutine(ShowWinPanel());
}

void GameManager::CleanUp() {
    // A text stage has its Level on the reader's own object, so the reader goes with it and
    // BuildTextLevel has to make another.
    if (Level* live = level.get()) engine::Destroy(live->gameObject());
    level.reset();
}

// ---- effects ---------------------------------------------------------------------------------

engine::SceneObject* GameManager::SpawnEffect(engine::ObjectPool* pool, engine::Vector3 position,
                                              engine::Quaternion rotation) {
    // A pool exists only for an effect whose template was set, so a missing effect is skipped
    // without an error.
    if (!pool) return nullptr;
    engine::SceneObject& effect = pool->Spawn(position, rotation);
    // Given on every spawn, so the effect knows the pool it came from.
    if (AutoDisable* autoDisable = effect.GetComponent<AutoDisable>()) autoDisable->pool = pool;
    if (engine::ParticleBurst* burst = effect.GetComponent<engine::ParticleBurst>()) burst->Play();
    return &effect;
}

void GameManager::ShowFXImpact(engine::Vector3 position) {
    SpawnEffect(impactPool_.get(), position);
}

// Shows the burst at the edge the bar left by, facing back into the board. A bar at (2, 11) gives
// (2, 13) at -90 degrees; one at (2, -11) gives (2, -13) at 90. Any height up to 10 counts as the
// lower edge.
void GameManager::ShowFXPieceDrop(engine::Vector3 position) {
    const bool top = position.y > kPieceDropExitY;
    const float angle = top ? -90.f : 90.f;
    const engine::Vector3 at{position.x, top ? kPieceDropEffectY : -kPieceDropEffectY, 0};
    if (engine::SceneObject* effect =
            SpawnEffect(dropPool_.get(), at, engine::Quaternion::Euler(0, 0, angle)))
        if (auto* burst = effect->GetComponent<engine::ParticleBurst>()) burst->direction = angle;
    PlaySFX(SoundName::piece_drop);
}

// ---- level choice from tools -----------------------------------------------------------------

namespace {

// Zero without a catalogue; the callers below then end up at stage 0.
int StageCount(GameManager& controller) {
    LevelConfigAsset* catalogue = controller.levelConfigAsset();
    return catalogue ? catalogue->LevelCount() : 0;
}

void StoreAndPlay(int index) {
    GameService::SetCurrentLevelIndex(index);
    if (GameService* service = GameService::Instance()) service->PlayGame();
}

} // namespace

void GameManager::NextLevel() {
    GameManager* controller = instance.get();
    if (!controller) return;
    int next = PlayerPrefs::GetInt(CURRENT_LEVEL, 0) + 1;
    // Wraps past the end: with 20 stages, 19 is followed by 0.
    if (next >= StageCount(*controller)) next = 0;
    StoreAndPlay(next);
}

void GameManager::PreviousLevel() {
    GameManager* controller = instance.get();
    if (!controller) return;
    int previous = PlayerPrefs::GetInt(CURRENT_LEVEL, 0) - 1;
    // Wraps to the last stage, from 0 to 19 out of 20. The lower bound keeps the index at 0 when
    // there are no stages.
    if (previous < 0) previous = std::max(0, StageCount(*controller) - 1);
    StoreAndPlay(previous);
}

void GameManager::LoadLevel(int levelIndex) {
    GameManager* controller = instance.get();
    if (!controller) return;
    // With 20 stages, 25 becomes 19 and -3 becomes 0. The inner max matters when there are none:
    // std::clamp needs an upper bound that is not below the lower one.
    StoreAndPlay(std::clamp(levelIndex, 0, std::max(0, StageCount(*controller) - 1)));
}

void GameManager::ClearData() {
    // Wipes every stored preference, not just the level index.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
}
