#include "app/GameScene.h"

#include "app/AdsBuild.h"
#include "app/BoardView.h"
#include "app/BoosterBar.h"
#include "app/DevCanvas.h"
#include "app/EffectBuild.h"
#include "app/HudBuild.h"
#include "app/PetRescueBuild.h"
#include "app/TicketBuild.h"
#include "app/TutorialView.h"
#include "app/WinPanelBuild.h"
#include "app/screens/PopupFrame.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "level/LevelXmlReader.h"
#include "meta/GMUIHelper.h"
#include "meta/GameService.h"
#include "meta/shop/TicketPanel.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace {

// The board sits where a shown level is placed.
constexpr Vector3 kBoardCentre = Level::kShownPosition;
// Half the view height at 9:16: the board with a margin, the HUD above it and room for the
// booster bar below; the view is centred a little above the board.
using boardview::kViewHalfHeight;
// The advert banner's strip along the bottom stays free: the view grows by the banner's share of
// the screen below the board, whose top stays under the level plate (3/16 of the view down).
constexpr float kBoardShare = 0.677f;
constexpr float kBannerShare = adsbuild::kBannerHeight / 1920;
constexpr float kPlayHalfHeight = kViewHalfHeight * kBoardShare / (kBoardShare - kBannerShare);
constexpr Vector3 kCameraPosition{
    0, kBoardCentre.y + 0.5f - 0.625f * (kPlayHalfHeight - kViewHalfHeight), -10};

// World drawing order: effects over the pieces (the backdrop and board lie under them).
constexpr int kOrderEffects = 100;

using hud::AddButton;
using hud::AddLabel;
using hud::kInk;

// Keeps a world-space object over a HUD element as the camera sees it, so that pieces can fly to
// the element.
class FollowHudElement : public Component {
public:
    Ref<RectTransform> element;
    Ref<Camera> camera;

    void LateUpdate() override {
        if (!element || !camera) return;
        const Vector3 screen = element->LocalToScreen().MultiplyPoint({0, 0, 0});
        const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        transform().SetPosition({world.x, world.y, 0});
    }
};

// ---- world ----------------------------------------------------------------------------------

Camera& AddCamera(Engine& engine) {
    return boardview::AddBoardCamera(engine, kCameraPosition, kPlayHalfHeight);
}

void AddBoard(Engine& engine) {
    boardview::AddBoardBackdrop(engine, kBoardCentre, kCameraPosition, kPlayHalfHeight);
}

// ---- effects --------------------------------------------------------------------------------

// A ring that grows and fades where the finger went down.
Template TapEffect() {
    return effect::Burst(
        "FX Tap", "Foreground", kOrderEffects,
        [](ParticleBurst& b) {
            b.sprite = Sprites::Get("fx_ring");
            b.count = 1;
            b.lifetime = {0.35f, 0.35f};
            b.speed = {0, 0};
            b.startSize = 0.35f;
            b.endSize = 1.1f;
            b.startColor = {1, 1, 1, 0.9f};
            b.endColor = {1, 1, 1, 0};
        },
        0.5f);
}

// Sparks where a bar knocks into a bar or a bolt.
Template BarImpactEffect() {
    return effect::Burst(
        "FX Bar Impact", "Foreground", kOrderEffects,
        [](ParticleBurst& b) {
            b.sprite = Sprites::Get("fx_spark");
            b.count = 7;
            b.lifetime = {0.25f, 0.45f};
            b.speed = {1.2f, 2.8f};
            b.radius = 0.05f;
            b.gravity = 4;
            b.startSize = 0.16f;
            b.endSize = 0.04f;
            b.startColor = {1, 0.95f, 0.8f, 1};
            b.endColor = {1, 0.85f, 0.55f, 0};
        },
        0.6f);
}

// Wood chips and stars thrown back into the view from the edge a bar left by; the controller
// turns `direction` towards the board.
Template PieceDropEffect() {
    return effect::Burst(
        "FX Piece Drop", "Foreground", kOrderEffects,
        [](ParticleBurst& b) {
            b.sprite = Sprites::Get("fx_wood_chip");
            b.count = 16;
            b.lifetime = {0.8f, 1.2f};
            b.speed = {5, 9};
            b.spread = 70;
            b.radius = 0.3f;
            b.gravity = 5;
            b.angularSpeed = {-360, 360};
            b.randomStartRotation = true;
            b.startSize = 0.38f;
            b.endSize = 0.18f;
            b.startColor = Color::white();
            b.endColor = {1, 1, 1, 0};
        },
        1.3f);
}

// ---- HUD ------------------------------------------------------------------------------------

// HUD images are pictures only unless they are buttons, so taps beside a button reach the board.
Image& AddImage(Transform& parent, const char* name, const char* sprite, Vector2 anchor,
                Vector2 position, Vector2 size, bool sliced = false) {
    Image& image = hud::AddImage(parent, name, sprite, anchor, position, size, sliced);
    image.raycastTarget = false;
    return image;
}

// The banner pops in with a little overshoot and shrinks away.
void AddHardWarningClips(Animator& animator) {
    AnimationClip show{"HardWarningShow", 0.5f, false, {}};
    show.Track(
        AnimatedProperty::LocalScale,
        {{0, {0, 0, 1}}, {0.25f, {1.15f, 1.15f, 1}}, {0.38f, {0.96f, 0.96f, 1}}, {0.5f, {1, 1, 1}}},
        CurveInterpolation::Smooth);
    animator.AddClip(std::move(show));
    AnimationClip hide{"HardWarningHide", 0.35f, false, {}};
    hide.Track(AnimatedProperty::LocalScale,
               {{0, {1, 1, 1}}, {0.1f, {1.08f, 1.08f, 1}}, {0.35f, {0, 0, 1}}},
               CurveInterpolation::Smooth);
    animator.AddClip(std::move(hide));
}

struct Hud {
    Ref<Transform> canvas;
    Ref<SceneObject> topBar;
    Ref<Button> pause;
    Ref<Text> timerText;
    Ref<Image> timerImage;
    Ref<Text> levelText;
    Ref<SceneObject> hardBadge;
    Ref<Animator> hardWarning;
    Ref<SceneObject> levelErrorNotice;
};

Hud BuildHud(Engine& engine) {
    SceneObject& canvasObject = engine.CreateObject("HUD");
    auto& canvas = canvasObject.AddComponent<Canvas>();
    canvas.sortingOrder = 0;
    auto& scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    scaler.MatchScreenShape(engine.screen());
    Transform& hud = canvas.transform();
    const Vector2 top{0.5f, 1}, centre{0.5f, 0.5f};
    Hud out;

    // The wooden bar across the top takes presses, so a tap there never reaches the board.
    Image& bar = AddImage(hud, "Top Bar", "panel_hud", top, {0, -105}, {1080, 220}, true);
    bar.raycastTarget = true;
    RectOf(bar.gameObject()).SetAnchors({0, 1}, {1, 1});
    RectOf(bar.gameObject()).SetSizeDelta({0, 220});

    Button& pause =
        AddButton(hud, "Pause", "button_round_blue", {0, 1}, {105, -105}, {124, 124}, false);
    AddImage(pause.transform(), "Icon", "icon_pause", centre, {0, 2}, {70, 70});
    popup::AddPressEffect(pause);
    out.pause = &pause;
    out.canvas = &hud;
    out.topBar = &bar.gameObject();

    Image& timer = AddImage(hud, "Timer", "timer_normal", top, {0, -105}, {330, 121});
    out.timerImage = &timer;
    // The label sits in the darker well to the right of the stopwatch.
    out.timerText = &AddLabel(timer.transform(), "Time", "02:00", centre, {41, 0}, {200, 64}, 50);

    AddImage(hud, "Level Plate", "banner_level", top, {0, -290}, {460, 110}, true);
    out.levelText =
        &AddLabel(hud, "Level", "Level 1", top, {0, -290}, {400, 90}, 54, Color::white(), 3);

    // Beside the level plate, clear of the top bar's screws and of the ticket counter at its
    // right end.
    Image& badge = AddImage(hud, "Hard Badge", "banner_hard", top, {360, -290}, {244, 60});
    AddLabel(badge.transform(), "Label", "HARD", centre, {0, -5}, {170, 48}, 35, Color::white(), 3);
    badge.gameObject().SetActive(false);
    out.hardBadge = &badge.gameObject();

    Image& warning = AddImage(hud, "Hard Warning", "banner_hard", centre, {0, 180}, {900, 220});
    AddLabel(warning.transform(), "Label", "HARD LEVEL", centre, {0, -19}, {640, 100}, 86,
             Color::white(), 5);
    auto& animator = warning.gameObject().AddComponent<Animator>();
    AddHardWarningClips(animator);
    warning.gameObject().SetActive(false);
    out.hardWarning = &animator;

    // Over everything: a stage that cannot be read or built says so and offers the next one.
    SceneObject& notice = CreateUIObject("Level Error", &hud);
    RectOf(notice).Stretch();
    Image& dim = AddImage(notice.transform(), "Dim", "panel_dim", centre, {}, {});
    RectOf(dim.gameObject()).Stretch();
    dim.SetColor({0, 0, 0, 0.45f});
    dim.raycastTarget = true;
    Image& panel =
        AddImage(notice.transform(), "Panel", "panel_popup", centre, {0, 0}, {760, 520}, true);
    AddImage(panel.transform(), "Icon", "icon_info", {0.5f, 1}, {0, -105}, {110, 110});
    AddLabel(panel.transform(), "Text", "This level could not be loaded", centre, {0, 10},
             {620, 150}, 50, kInk, 0, "Lato-Bold");
    Button& next =
        AddButton(panel.transform(), "Next Level", "button_green", {0.5f, 0}, {0, 100}, {380, 130});
    AddLabel(next.transform(), "Label", "NEXT LEVEL", centre, {0, 8}, {340, 90}, 50, Color::white(),
             3);
    next.onClick.Add([] { GameManager::NextLevel(); });
    notice.SetActive(false);
    out.levelErrorNotice = &notice;
    return out;
}

SceneValues ReadSceneValues(const GameSceneOptions& options) {
    if (options.values) return *options.values;
    auto loaded = SceneValues::Load();
    if (loaded) return *loaded;
    Debug::LogError(loaded.problem().Text());
    return {};
}

} // namespace

void SetUpGameScene(Engine& engine, const GameSceneOptions& options) {
    const SceneValues values = ReadSceneValues(options);
    Camera& camera = AddCamera(engine);
    AddBoard(engine);
    boardview::AddBoardWalls(engine);
    const Hud hud = BuildHud(engine);
    const BoosterBar boosters = AddBoosterBar(*hud.canvas);
    TicketPanel& ticketCounter =
        tickets::AddTicketPanel(*hud.canvas, "ingame", {1, 1}, {-205, -105});
    TutorialController& tutorial = AddTutorialView(engine, camera);
    SceneObject& devCanvas = AddDevCanvas(engine);

    // The developer's clean-recording switch hides these but keeps them working.
    auto& uiHelper = engine.CreateObject("GMUIHelper").AddComponent<GMUIHelper>();
    for (SceneObject* o :
         {hud.topBar.get(), &hud.pause->gameObject(), &hud.timerImage->gameObject(),
          &hud.levelText->gameObject(), &ticketCounter.gameObject()})
        uiHelper.gameplayUI.emplace_back(o);
    for (const Ref<PowerUpButton>& button : {boosters.retry, boosters.unscrew})
        if (button) uiHelper.gameplayUI.emplace_back(&button->gameObject());
    if (boosters.undo) uiHelper.gameplayUI.emplace_back(&boosters.undo->gameObject());

    SceneObject& flyTarget = engine.CreateObject("Timer Fly Target");
    auto& follow = flyTarget.AddComponent<FollowHudElement>();
    follow.camera = &camera;
    follow.element = RectOf(hud.timerImage->gameObject());

    // Every field is in place before the controller wakes and loads the stage.
    SceneObject& controllerObject = engine.CreateObject("GameManager");
    controllerObject.SetActive(false);
    auto& controller = controllerObject.AddComponent<GameManager>();
    controller.xmlLevelReaderTemplate = LevelXmlReader::Template();
    controller.TimerText = hud.timerText;
    controller.timerSprites = {Sprites::Get("timer_normal"), Sprites::Get("timer_low"),
                               Sprites::Get("timer_added")};
    controller.timerImage = hud.timerImage;
    controller.timerFlyTarget = &flyTarget;
    controller.levelText = hud.levelText;
    controller.targetTime = values.targetTime;
    controller.force2Level = values.force2Level;
    controller.hardLevelDisplay = hud.hardBadge;
    controller.hardLevelAnimation = hud.hardWarning;
    controller.vfxTap = TapEffect();
    controller.vfxBarImpact = BarImpactEffect();
    controller.vfxPieceDrop = PieceDropEffect();
    controller.levelErrorNotice = hud.levelErrorNotice;
    controller.pauseBtn = &hud.pause->gameObject();
    controller.retryBtn = boosters.retry;
    controller.unscrewBtn = boosters.unscrew;
    controller.undoBtn = boosters.undo;
    controller.tutorialController = &tutorial;
    controller.devCanvas = &devCanvas;
    controller.debugTouch = DebugTouchMarker();
    hud.pause->onClick.Add(controller, [&controller] { controller.Pause(); });
    AddPetRescue(engine, *hud.canvas, controller);
    BuildWinPanel(engine, controller);
    controllerObject.SetActive(true);
}

void RegisterGameScene(Engine& engine, GameSceneOptions options) {
    engine.RegisterScene(GameService::GAME_SCENE,
                         [&engine, options] { SetUpGameScene(engine, options); });
}
