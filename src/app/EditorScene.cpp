/*
 * Builds the level editor scene and connects its parts. RegisterEditorScene ties the build to the
 * scene's name; SetUpEditorScene then makes the board and camera, the creator and the manager that
 * point at each other, the piece templates, and last the toolbar. That order matters, because the
 * bar template and the toolbar both read the creator's piece table. BuildToolbar fills the lists
 * in LevelEditorUI in the order of kActions, kKinds and the layer numbers, so an index in a list
 * stands for the same entry in its table.
 */
#include "app/EditorScene.h"

#include "app/DesignerBoard.h"
#include "app/HudBuild.h"
#include "app/screens/PopupFrame.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "gameplay/editor/LevelEditorCreator.h"
#include "gameplay/editor/LevelEditorInspector.h"
#include "gameplay/editor/LevelEditorManager.h"
#include "gameplay/editor/LevelEditorTemplates.h"
#include "gameplay/editor/LevelEditorUI.h"
#include "level/BarConfigAsset.h"

#include <array>
#include <memory>

using namespace engine;

namespace {

// The board at the world's origin, so that world points are board points; the camera a little
// above it, leaving the toolbar's rows free.
constexpr Vector3 kBoardCentre{0, 0, 0};
constexpr Vector3 kCameraAt{0, 0.8f, -10};
// With the camera at y 0.8 the view runs from -9.4 to 11.
constexpr float kHalfHeight = 10.2f;

// Five columns of 216 fill the canvas's width of 1080; buttons 196 wide leave gaps of 20.
constexpr float kRowStep = 216;
constexpr Vector2 kToolButton{196, 92};
constexpr int kToolFont = 32;

struct Row {
    const char* name;
    const char* label;
};

// Shares its index with kHints: entry 1 is ADD, its hint is kHints[1] and its panel is named "Add
// Panel". Reorder or extend both tables together.
constexpr std::array<Row, 5> kActions{{{"Free", "MOVE"},
                                       {"Add", "ADD"},
                                       {"Edit", "EDIT"},
                                       {"Delete", "DELETE"},
                                       {"Move_Camera", "CAMERA"}}};
// The position here is also the button's position in objectTypeButtons, so reordering changes what
// an index in that list means.
constexpr std::array<Row, 5> kKinds{{{"Bar", "BAR"},
                                     {"BoardHole", "HOLE"},
                                     {"Bolt", "BOLT"},
                                     {"HoleMask", "MASK"},
                                     {"Key", "KEY"}}};
// What each action's panel tells the designer.
constexpr std::array<const char*, 5> kHints{"Drag a piece to move it",
                                            "Tap the board to place the chosen piece",
                                            "Change the piece picked last in the F1 panel",
                                            "Tap a piece to remove it", "Drag to move the view"};

// A gold tab behind the chosen button of a row.
SceneObject& AddFrame(Transform& row, const char* name, Vector2 size) {
    Image& frame = hud::AddImage(row, name, "tab_on", hud::kTop, {0, 0}, size, true);
    return frame.gameObject();
}

// A failed load is logged and answered with a default table, so the caller can look up layers
// without checking for null and the editor still opens.
std::shared_ptr<BarConfigAsset> PieceTable() {
    auto loaded = BarConfigAsset::Load();
    if (loaded) return *loaded;
    Debug::LogError(loaded.problem().Text());
    return std::make_shared<BarConfigAsset>();
}

void BuildToolbar(Engine& engine, LevelEditorManager& manager) {
    Canvas& canvas = hud::AddCanvas(engine, "Editor Canvas", 10);
    Transform& root = canvas.transform();
    auto& ui = canvas.gameObject().AddComponent<LevelEditorUI>();
    ui.manager = &manager;

    // Takes presses, so a tap between the buttons does not reach the board. Its 320 units cover
    // all three rows; the lowest, the swatches, ends at -312.
    hud::AddImage(root, "Top Bar", "panel_hud", hud::kTop, {0, -160}, {1080, 320}, true)
        .raycastTarget = true;
    SceneObject& tools = CreateUIObject("Tools", &root);
    // A strip of no height on the canvas's top edge, so the offsets of its children count from the
    // top of the screen.
    hud::Place(tools, hud::kTop, {0, 0}, {1080, 0});

    // Created before the buttons so that it lies behind them. It is 20 wider and 24 higher than a
    // button, which leaves a gold rim of 10 at the sides and 12 above and below.
    ui.selectActionTf = &AddFrame(tools.transform(), "Select Action", {216, 116});
    // The columns centre on -432, -216, 0, 216 and 432. The 2 is the middle index of five, so
    // another entry needs a new offset and step.
    for (size_t i = 0; i < kActions.size(); ++i) {
        Button& b = popup::AddTextButton(
            tools.transform(), kActions[i].name, "button_blue", kActions[i].label, hud::kTop,
            {(static_cast<float>(i) - 2) * kRowStep, -78}, kToolButton, kToolFont);
        ui.actionButtons.emplace_back(&b);
    }
    SceneObject& kinds = CreateUIObject("Kinds", &root);
    hud::Place(kinds, hud::kTop, {0, 0}, {1080, 0});
    ui.selectObjectTf = &AddFrame(kinds.transform(), "Select Object", {216, 116});
    for (size_t i = 0; i < kKinds.size(); ++i) {
        Button& b = popup::AddTextButton(
            kinds.transform(), kKinds[i].name, "button_green", kKinds[i].label, hud::kTop,
            {(static_cast<float>(i) - 2) * kRowStep, -186}, kToolButton, kToolFont);
        ui.objectTypeButtons.emplace_back(&b);
    }

    // The bar colours, one swatch per bar layer, over the board's top edge.
    SceneObject& group = CreateUIObject("Bar Group", &root);
    hud::Place(group, hud::kTop, {0, 0}, {1080, 0});
    ui.barGroup = &group;
    ui.selectBarObjectTf = &AddFrame(group.transform(), "Select Bar", {100, 84});
    // Prefers the creator's table, which the bar template is also made from, so that swatches and
    // bars agree in colour. Loading a table here is the fallback for a missing creator or one
    // without a table.
    const std::shared_ptr<BarConfigAsset> table = manager.creator && manager.creator->barConfigAsset
                                                      ? manager.creator->barConfigAsset
                                                      : PieceTable();
    // Layers count from 1 but the list from 0, so barButtons[0] is layer 1. The centres run from
    // -459 to 459, with 5.5 as the middle of 1 to 10, and the 88 wide swatches stay 14 apart.
    for (int layer = 1; layer <= 10; ++layer) {
        const std::string name = "Bar" + std::to_string(layer);
        Button& swatch =
            hud::AddButton(group.transform(), name.c_str(), "plank", hud::kTop,
                           {(static_cast<float>(layer) - 5.5f) * 102, -286}, {88, 52}, true);
        // A layer without an entry keeps the plank picture's own colour.
        if (const BarDefine* define = table->GetBarDefine(layer))
            swatch.GetComponent<Image>()->SetColor(define->color);
        ui.barButtons.emplace_back(&swatch);
    }

    // The panels all lie on the same spot, so only one can be read at a time; the list keeps them
    // in the order of kActions.
    for (size_t i = 0; i < kHints.size(); ++i) {
        Image& panel = hud::AddImage(root, (std::string(kActions[i].name) + " Panel").c_str(),
                                     "panel_inner", hud::kTop, {0, -372}, {760, 72}, true);
        hud::AddLabel(panel.transform(), "Hint", kHints[i], hud::kCentre, {0, 0}, {720, 60}, 32,
                      hud::kInk, 0, "Lato-Bold");
        ui.actionPanels.emplace_back(&panel.gameObject());
    }

    // The level's name and the commands along the bottom.
    hud::AddImage(root, "Bottom Bar", "tab_bar", hud::kBottom, {0, 130}, {1080, 260}, true)
        .raycastTarget = true;
    Image& well =
        hud::AddImage(root, "Level Name", "panel_inner", hud::kBottom, {0, 196}, {620, 78}, true);
    well.raycastTarget = true;
    Text& typed = hud::AddLabel(well.transform(), "Text", "", hud::kCentre, {0, 0}, {580, 60}, 36,
                                hud::kInk, 0, "Lato-Bold");
    // Fills the same rectangle as the typed text, in a fainter colour, so the two must not show
    // together.
    Text& placeholder =
        hud::AddLabel(well.transform(), "Placeholder", "level name", hud::kCentre, {0, 0},
                      {580, 60}, 36, {0.35f, 0.2f, 0.1f, 0.45f}, 0, "Lato-Bold");
    auto& field = well.gameObject().AddComponent<InputField>();
    field.textComponent = &typed;
    field.placeholder = &placeholder;
    field.characterLimit = 40;
    ui.saveLevel = &field;

    struct Command {
        const char* name;
        const char* sprite;
        const char* label;
        // Points at the field of the ui that receives the button, so one loop can fill four
        // separately named fields.
        Ref<Button>* slot;
    };
    const Command commands[] = {{"Generate", "button_green", "GENERATE", &ui.btnGenerate},
                                {"Save", "button_yellow", "SAVE", &ui.btnSave},
                                {"Load", "button_blue", "LOAD", &ui.btnLoad},
                                {"Back", "button_red", "BACK", &ui.btnBack}};
    // Four buttons centre on -384, -128, 128 and 384, with 1.5 as the middle of 0 to 3.
    for (size_t i = 0; i < std::size(commands); ++i) {
        Button& b = popup::AddTextButton(
            root, commands[i].name, commands[i].sprite, commands[i].label, hud::kBottom,
            {(static_cast<float>(i) - 1.5f) * 256, 84}, {240, 100}, 36);
        *commands[i].slot = &b;
    }
}

} // namespace

void SetUpEditorScene(Engine& engine) {
    Camera& camera = designer::AddDesignerBoard(engine, kBoardCentre, kCameraAt, kHalfHeight);

    // Instantiate is not given an engine, so `engine` has to be the current one.
    SceneObject& creatorObject = Instantiate(LevelEditorCreator::Template());
    auto* creator = creatorObject.GetComponent<LevelEditorCreator>();

    SceneObject& managerObject = engine.CreateObject("LevelEditorManager");
    auto& manager = managerObject.AddComponent<LevelEditorManager>();
    SceneObject& placed = engine.CreateObject("LevelRoot", &managerObject.transform());
    manager.levelRoot = &placed.transform();
    manager.mainCamera = &camera;
    manager.creator = creator;
    // Creator and manager each refer to the other, so both must exist before either link is set.
    creator->manager = &manager;
    manager.barTemplate = LevelEditorTemplates::Bar(creator->barConfigAsset);
    manager.boardHoleTemplate = LevelEditorTemplates::BoardHole();
    manager.boltTemplate = LevelEditorTemplates::Bolt();
    manager.holeMaskTemplate = LevelEditorTemplates::HoleMask();
    manager.keyTemplate = LevelEditorTemplates::Key();
    managerObject.AddComponent<LevelEditorInspector>().manager = &manager;
    // Comes last because it finds the piece table through manager.creator; any earlier and it
    // would load a table of its own.
    BuildToolbar(engine, manager);
}

void RegisterEditorScene(Engine& engine) {
    engine.RegisterScene(EDITOR_SCENE, [&engine] { SetUpEditorScene(engine); });
}
