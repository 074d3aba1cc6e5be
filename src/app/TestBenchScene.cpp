/*
 * Builds a scene for loading level documents and looking at them on a board. The board and its
 * camera come first, then the level reader at the same centre, then a canvas with the log, the
 * name field and the buttons. All of these are handed to one bench component, which is switched on
 * only when complete and then loads the optional starting document. Registration keeps the
 * options, so every load of the scene builds the same bench.
 */
#include "app/TestBenchScene.h"

#include "app/DesignerBoard.h"
#include "app/HudBuild.h"
#include "app/screens/PopupFrame.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/InputField.h"
#include "gameplay/Level.h"
#include "gameplay/editor/XmlGameManager.h"
#include "gui/AudioController.h"
#include "level/LevelXmlReader.h"

using namespace engine;

namespace {

// The board where play shows it; the camera leaves the log's rows above it free.
constexpr Vector3 kBoardCentre = Level::kShownPosition;
constexpr Vector3 kCameraAt{0, 1.3f, -10};
constexpr float kHalfHeight = 10.2f;

// The bench's controls, for the scene and its tests.
struct Controls {
    // These pointers own nothing: the components belong to objects under the canvas, and the
    // pointers are good only as long as those objects are.
    Text* log = nullptr;
    InputField* name = nullptr;
    Button *load = nullptr, *undo = nullptr, *clear = nullptr;
};

Controls BuildControls(Engine& engine, const TestBenchOptions& options) {
    Controls c;
    Canvas& canvas = hud::AddCanvas(engine, "Test Bench Canvas", 10);
    Transform& root = canvas.transform();
    // The bar is 220 high with its centre 110 below the top, so it fills 0 to 220. The log panel,
    // 200 high at 330, fills 230 to 430 and clears it by 10.
    hud::AddImage(root, "Top Bar", "panel_hud", hud::kTop, {0, -110}, {1080, 220}, true)
        .raycastTarget = true;
    hud::AddLabel(root, "Title", "TEST BENCH", hud::kTop, {0, -62}, {900, 80}, 56, Color::white(),
                  4);
    hud::AddLabel(root, "Folder", "documents from " + options.levelsFolder, hud::kTop, {0, -134},
                  {900, 50}, 30, Color::white(), 2, "Lato-Bold");
    Image& panel =
        hud::AddImage(root, "Log Panel", "panel_inner", hud::kTop, {0, -330}, {1000, 200}, true);
    Text& log = hud::AddLabel(panel.transform(), "Log", "", hud::kCentre, {0, 0}, {940, 180}, 28,
                              hud::kInk, 0, "Lato-Bold");
    // Log lines start in the top corner and grow downwards, where a centred label would shift with
    // each new line.
    log.alignment = TextAnchor::UpperLeft;
    c.log = &log;

    hud::AddImage(root, "Bottom Bar", "tab_bar", hud::kBottom, {0, 130}, {1080, 260}, true)
        .raycastTarget = true;
    Image& well =
        hud::AddImage(root, "File Name", "panel_inner", hud::kBottom, {0, 196}, {620, 78}, true);
    // The input field sits on this same object, so the image has to take the pointer for a press
    // to reach the field.
    well.raycastTarget = true;
    Text& typed = hud::AddLabel(well.transform(), "Text", "", hud::kCentre, {0, 0}, {580, 60}, 36,
                                hud::kInk, 0, "Lato-Bold");
    // Same rectangle, font and size as the typed text, so the hint stands just where the name will
    // appear.
    Text& placeholder =
        hud::AddLabel(well.transform(), "Placeholder", "level.drawio", hud::kCentre, {0, 0},
                      {580, 60}, 36, {0.35f, 0.2f, 0.1f, 0.45f}, 0, "Lato-Bold");
    auto& field = well.gameObject().AddComponent<InputField>();
    field.textComponent = &typed;
    field.placeholder = &placeholder;
    field.characterLimit = 120;
    c.name = &field;
    // The three buttons are 260 wide with centres 300 apart, which leaves gaps of 40. They reach
    // up to 134 from the bottom, and the name field starts at 157.
    c.load = &popup::AddTextButton(root, "Load", "button_green", "LOAD", hud::kBottom, {-300, 84},
                                   {260, 100}, 38);
    c.undo = &popup::AddTextButton(root, "Undo", "button_blue", "UNDO", hud::kBottom, {0, 84},
                                   {260, 100}, 38);
    c.clear = &popup::AddTextButton(root, "Clear", "button_red", "CLEAR", hud::kBottom, {300, 84},
                                    {260, 100}, 38);
    return c;
}

} // namespace

void SetUpTestBenchScene(Engine& engine, const TestBenchOptions& options) {
    AudioController::Instance();
    Camera& camera = designer::AddDesignerBoard(engine, kBoardCentre, kCameraAt, kHalfHeight);
    SceneObject& reader =
        Instantiate(LevelXmlReader::Template(), kBoardCentre, Quaternion::identity());
    const Controls controls = BuildControls(engine, options);

    SceneObject& benchObject = engine.CreateObject("XmlGameManager");
    // Inactive while its fields are filled, so the bench does not start up before its loader,
    // camera and controls are in place.
    benchObject.SetActive(false);
    auto& bench = benchObject.AddComponent<XmlGameManager>();
    bench.levelLoader = reader.GetComponent<LevelXmlReader>();
    bench._camera = &camera;
    bench.txtLog = controls.log;
    bench.ipFileName = controls.name;
    bench.loadLevel = controls.load;
    bench.undoBtn = controls.undo;
    bench.clearLevel = controls.clear;
    bench.levelsFolder = options.levelsFolder;
    benchObject.SetActive(true);
    // Comes last, since loading needs the finished bench. This path is passed on as given, without
    // the levels folder in front.
    if (options.document) bench.LoadPath(*options.document);
}

void RegisterTestBenchScene(Engine& engine, TestBenchOptions options) {
    // The options are captured by value because they outlive this call, while the engine is
    // captured by reference and must outlive the registration.
    engine.RegisterScene(TESTBENCH_SCENE,
                         [&engine, options] { SetUpTestBenchScene(engine, options); });
}
