#pragma once
// Runs one level of the game scene: loads the stage the player is on, builds it, runs the frame
// loop (completion check, timer, taps), decides win and time-up and moves on to the hard partner.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "gameplay/ILevelObject.h"
#include "level/DiagramFile.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class Camera;
class Image;
class ObjectPool;
class Text;
class Transform;
} // namespace engine
class Bar;
class BoardHole;
class Bolt;
class GameplayPetRescue;
class PowerUpButton;
class TutorialController;
class Turbine;
class UndoButton;
class Level;
struct LevelAsset;
class LevelConfigAsset;
class LevelXmlReader;
class ProgressionConfigAsset;
class WinPanel;
struct ProgressionDisplayData;

class GameManager : public engine::Component {
public:
    static constexpr float DEFAULT_TOUCH_SIZE = 0.1f;
    static constexpr std::string_view PLAY_LEVEL_FUNNEL = "PLAY_LEVEL_FUNNEL";
    static constexpr std::string_view CURRENT_LEVEL = "CurrentLevel";

    // The live controller; none outside the game scene.
    static inline engine::Ref<GameManager> instance;

    // Shown and hidden by the controller; the panel calls back its continue and claim.
    engine::Ref<::WinPanel> WinPanel;
    // The progression ranges; none pays nothing.
    std::shared_ptr<const ProgressionConfigAsset> progressionConfigAsset;
    engine::Template xmlLevelReaderTemplate;
    engine::Ref<LevelXmlReader> xmlLevelReader;
    engine::Ref<engine::Text> TimerText;
    std::array<engine::SpriteRef, 3> timerSprites; // normal, last 30 s, time added
    engine::Ref<engine::Image> timerImage;
    // A world-space point kept over the timer: where time items fly to.
    engine::Ref<engine::SceneObject> timerFlyTarget;
    engine::Ref<engine::Text> levelText;
    float targetTime = 120;
    float timer = 0;
    float addTimer = 0;
    float playTime = 0;
    engine::Ref<engine::SceneObject> hardLevelDisplay;
    engine::Ref<engine::Animator> hardLevelAnimation;
    engine::Template vfxTap, vfxBarImpact, vfxPieceDrop;
    engine::Ref<engine::SceneObject> pauseBtn;
    // The booster buttons; `undoBtn` is an UndoButton.
    engine::Ref<PowerUpButton> retryBtn, unscrewBtn;
    engine::Ref<UndoButton> undoBtn;
    engine::Ref<TutorialController> tutorialController;
    // Counts the level's cages and frees their pets.
    engine::Ref<GameplayPetRescue> gameplayPetRescue;
    // The developer overlay, shown when the developer switch asks for it.
    engine::Ref<engine::SceneObject> devCanvas;
    // The developer's touch marker, spawned where a tap lands while debug touch is on.
    engine::Template debugTouch;
    // Shown instead of the board when the stage cannot be read or built.
    engine::Ref<engine::SceneObject> levelErrorNotice;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<Bolt> SelectedBolt;
    std::vector<engine::Ref<Bar>> bars;
    bool isGameFinished = false;
    bool unsrcew = false;
    bool hasUsedBonusTime = false;
    engine::Ref<Level> level;
    bool isPaused = false;
    std::vector<LevelObjectRef> levelObjects;
    int force2Level = -1;
    // Tickets the win of a finished range grants, paid by the claim.
    int tickedToClaim = 0;

    int DisplayLevel() const { return displayLevel_; }
    bool IsHardLevel() const { return isHardLevel_; }
    // The stage at the stored index could not be read or built; the frame loop stays still.
    bool LevelLoadFailed() const { return levelLoadFailed_; }
    engine::Camera* GameCamera() const;
    Level* GetLevel() const;
    // A tutorial is running.
    bool IsTutorial() const;
    // The tap radius: the developer's touch-size override, else DEFAULT_TOUCH_SIZE.
    static float TouchRadius();
    LevelConfigAsset* levelConfigAsset() const;

    void LoadCurrentLevel();
    bool CheckIfLevelCompleted();
    void Timer();
    void Record();
    void Undo();
    void DeselectCurrentBolt();
    engine::Routine ShowWinPanel();
    engine::Routine ShowLosePanel();
    engine::Routine IReloadLevel();
    void ReloadLevel();
    void ForceWin();
    // Where the level just won stands in its progression range.
    ProgressionDisplayData CalculateProgression(bool isHard, int currentPassLevel) const;
    // Continue after a win; the stored stage was already advanced at the win.
    void NextLevelBtn(bool addLevel);
    // The win panel's claim of the range's tickets.
    void ClaimTicked();
    // The interstitial pacing after a hard win: by time since the last one, or by levels.
    bool CanShownIS();
    void SetPause(bool pause) { isPaused = pause; }
    void AddTime(float seconds);
    void AddBonusTime(float seconds);
    void ShowFXImpact(engine::Vector3 position);
    void ShowFXPieceDrop(engine::Vector3 position);
    void CleanUp();
    // Opens the pause popup; its resume action un-pauses.
    void Pause();
    // Starts the holder tutorial when the level root carries one, else the step tutorial when
    // there are steps.
    void CheckShowTutorial(engine::SceneObject* levelRoot,
                           const std::optional<std::vector<XmlTutorialData>>& xmlTutorialData);

    // Booster entries, bound to the buttons' clicks at every load; they act on a real use only.
    void OnUndoBtnClicked();
    void Unscrew();
    void ReplayLevelBtn();
    // Binds the three buttons' clicks to the entries above.
    void BindBoosterButtons();
    // The three buttons show their stock and state again.
    void RefreshBoosterButtons();
    // The undo button shows whether there is anything to undo.
    void RefreshUndoButton();

    static void NextLevel();
    static void PreviousLevel();
    static void LoadLevel(int level);
    static void ClearData();

    GameManager();
    ~GameManager() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // What one tap on the board does (the last step of the frame loop), in its steps.
    void HandleTap();
    void ShowTapEffects(engine::Vector2 point);
    void TapTurbine(Turbine& turbine);
    void TapBolt(Bolt& bolt);
    bool TutorialAllowsBolt(Bolt& bolt);
    void UnscrewBolt(Bolt& bolt);
    void ToggleBoltSelection(Bolt& bolt);
    void TapHole(BoardHole& hole);
    bool TutorialAllowsHole(BoardHole& hole);
    void ScrewSelectedBoltInto(BoardHole& hole);
    // A blocked or locked hole shakes, and so does the picked-up bolt it refuses.
    void ShakeRefusedHole(BoardHole& hole);
    // The timer label and sprite for the time left now.
    void RefreshTimerView();
    // The pet shown on the win panel: one of the stage's rescue targets, or none.
    std::string WinPetId() const;
    // A one-shot effect sound on the first channel.
    static void PlaySFX(std::string_view soundName);
    // Builds a text stage into `xmlLevelReader`; false, with the reason, when it cannot be.
    bool BuildTextLevel(const LevelAsset& asset, std::string& why);
    // Logs why the stage cannot be played, drops what was built of it and shows the notice.
    void FailLevel(const std::string& levelName, const std::string& why);
    // The hard-stage banner pops in and out while play waits.
    void PlayHardIntro();
    // A pooled burst at the pose, playing; none without a pool.
    engine::SceneObject* SpawnEffect(engine::ObjectPool* pool, engine::Vector3 position,
                                     engine::Quaternion rotation = {});

    int displayLevel_ = 1;
    bool isHardLevel_ = false;
    bool levelLoadFailed_ = false;
    // An in-place reload is between its clean-up and its new bar list.
    bool reloading_ = false;
    std::unique_ptr<engine::ObjectPool> tapPool_, impactPool_, dropPool_, debugTouchPool_;
    // The tutorial steps of the stage being loaded, when it has any.
    std::optional<std::vector<XmlTutorialData>> levelTutorial_;
};
