/*
 * Builds the developer overlay and wires it to one GameplayDevTool on the canvas root.
 * AddDevCanvas creates the tool before the controls, because they store themselves in its fields
 * or call its methods when used. BuildPanel lays out the rows from the top down with the small
 * helpers for labels, fields and buttons. The tap marker is separate: DebugTouchMarker hands out a
 * template that BuildMarker fills in.
 */
#include "app/DevCanvas.h"

#include "app/HudBuild.h"
#include "app/screens/PopupFrame.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "gui/AutoDisable.h"
#include "meta/GameplayDevTool.h"

using namespace engine;

namespace {

// Above the HUD (0) and under every popup, so a popup over play is never covered.
constexpr int kOrderDevCanvas = 20;
// Offsets from this corner run right and up, so everything lower down has a negative y.
constexpr Vector2 kTopLeft{0, 1};
using hud::kCentre;
constexpr float kRowHeight = 84;
constexpr float kControlHeight = 72;
constexpr int kFontSize = 34;

constexpr float kMarkerSeconds = 0.5f;
constexpr Color kMarkerColour{1, 0.2f, 0.2f, 0.45f};
// Over the board's pieces and effects.
constexpr int kMarkerOrder = 400;

// A label left-aligned in ink at (x, y) from the panel's top-left corner.
Text& AddRowLabel(Transform& panel, const char* name, std::string text, float x, float y,
                  float width) {
    // Callers give the left edge but the position is the label's centre: x 28 with width 230 is
    // placed at 143. The y is already the centre of the row.
    Text& label = hud::AddLabel(panel, name, std::move(text), kTopLeft, {x + width / 2, y},
                                {width, kControlHeight}, kFontSize, hud::kInk, 0, "Lato-Bold");
    label.alignment = TextAnchor::MiddleLeft;
    return label;
}

InputField& AddField(Transform& panel, const char* name, InputField::ContentType type, float x,
                     float y, float width) {
    Image& well = hud::AddImage(panel, name, "panel_inner", kTopLeft, {x + width / 2, y},
                                {width, kControlHeight + 8}, true);
    // The input field sits on the well, so the well has to take the presses.
    well.raycastTarget = true;
    // Leaves 12 units free at each side of the well.
    Text& text = hud::AddLabel(well.transform(), "Text", "", kCentre, {0, 0},
                               {width - 24, kControlHeight}, kFontSize, hud::kInk);
    InputField& field = well.gameObject().AddComponent<InputField>();
    field.textComponent = &text;
    field.contentType = type;
    field.characterLimit = 8;
    return field;
}

Button& AddSmallButton(Transform& panel, const char* name, const char* sprite, const char* label,
                       float x, float y, float width) {
    return popup::AddTextButton(panel, name, sprite, label, kTopLeft, {x + width / 2, y},
                                {width, kControlHeight + 12}, kFontSize);
}

// One size row: its label, its field and the SET button that stores it.
InputField& AddSizeRow(Transform& panel, GameplayDevTool& tool, const char* name, const char* label,
                       float y, void (GameplayDevTool::*store)()) {
    // One name makes three object names: "HoleSize" gives HoleSizeLabel, HoleSizeInput and
    // HoleSizeSet.
    AddRowLabel(panel, (std::string(name) + "Label").c_str(), label, 28, y, 230);
    // Any text: a decimal comma must reach the size parser to be refused, not be dropped into a
    // ten times larger size.
    InputField& field = AddField(panel, (std::string(name) + "Input").c_str(),
                                 InputField::ContentType::Standard, 270, y, 170);
    Button& set = AddSmallButton(panel, (std::string(name) + "Set").c_str(), "button_green", "SET",
                                 460, y, 130);
    // The method pointer is copied because the listener outlives this call. The tool is held by
    // reference, so it must be alive whenever a click runs this.
    set.onClick.Add(tool, [&tool, store] { (tool.*store)(); });
    return field;
}

void BuildPanel(Transform& canvas, GameplayDevTool& tool) {
    constexpr float kWidth = 760;
    constexpr float kHeight = 560;
    // The centre comes out at (400, -620), so the panel covers x 20 to 780 and y -340 to -900.
    Image& panel = hud::AddImage(canvas, "Panel", "panel_inner", kTopLeft,
                                 {20 + kWidth / 2, -340 - kHeight / 2}, {kWidth, kHeight}, true);
    // Presses between the controls stop at the panel instead of reaching the board.
    panel.raycastTarget = true;
    Transform& at = panel.transform();

    // The centre line of the current row. Five steps of 84 bring the sixth and last row to -476,
    // inside the 560 high panel; another row needs a taller one.
    float y = -56;
    tool.abTestText = &AddRowLabel(at, "ABTest", "ABTest: default", 28, y, 700);

    y -= kRowHeight;
    AddRowLabel(at, "LevelLabel", "Level", 28, y, 110);
    // The row is packed from left to right: field 140 to 290, PREV 306 to 446, NEXT 456 to 596,
    // SET 606 to 736. Widening one means moving those after it.
    tool.levelInput =
        &AddField(at, "LevelInput", InputField::ContentType::IntegerNumber, 140, y, 150);
    Button& prev = AddSmallButton(at, "Prev", "button_blue", "PREV", 306, y, 140);
    prev.onClick.Add(tool, [&tool] { tool.PreviousLevelBtnClicked(); });
    Button& next = AddSmallButton(at, "Next", "button_blue", "NEXT", 456, y, 140);
    next.onClick.Add(tool, [&tool] { tool.NextLevelBtnClicked(); });
    Button& set = AddSmallButton(at, "SetLevel", "button_green", "SET", 606, y, 130);
    set.onClick.Add(tool, [&tool] { tool.SetLevelBtnClicked(); });

    y -= kRowHeight;
    tool.holeTouchSizeInput = &AddSizeRow(at, tool, "HoleSize", "Hole touch", y,
                                          &GameplayDevTool::SetHoleTouchColliderSize);
    y -= kRowHeight;
    tool.boltTouchSizeInput = &AddSizeRow(at, tool, "BoltSize", "Bolt touch", y,
                                          &GameplayDevTool::SetBoltTouchColliderSize);
    y -= kRowHeight;
    tool.touchSizeInput =
        &AddSizeRow(at, tool, "TouchSize", "Tap radius", y, &GameplayDevTool::SetTouchSize);

    y -= kRowHeight;
    Image& box = hud::AddImage(at, "DebugTouch", "checkbox_off", kTopLeft, {28 + 36, y}, {72, 72});
    box.raycastTarget = true;
    // The tick lies on the box at the same size, so it covers the off picture while it shows.
    Image& tick = hud::AddImage(box.transform(), "On", "checkbox_on", kCentre, {0, 0}, {72, 72});
    Toggle& toggle = box.gameObject().AddComponent<Toggle>();
    toggle.targetGraphic = &box;
    toggle.graphic = &tick;
    toggle.onValueChanged.Add(tool, [&tool](bool on) { tool.OnDebugTouchToggleChanged(on); });
    tool.debugTouchToggle = &toggle;
    AddRowLabel(at, "DebugTouchLabel", "Debug touch", 120, y, 300);

    // The tool gets the panel, not the canvas: the DEV tab is the panel's sibling, so hiding the
    // panel leaves the tab there to open it again.
    tool.panelGroup = &panel.gameObject();
}

// The circle is a child while the timer is on the root, so the whole marker is switched off
// together. Scaling the root sets the radius: scale 0.6 shows a radius of 0.3.
void BuildMarker(SceneObject& root) {
    SceneObject& circle = root.engine().CreateObject("Circle", &root.transform());
    auto& renderer = circle.AddComponent<SpriteRenderer>();
    renderer.sprite = Sprites::Get("hole_mask");
    // A sliced sprite without borders stretches to its size: 1 across, radius 0.5.
    renderer.drawMode = SpriteDrawMode::Sliced;
    renderer.size = {1, 1};
    renderer.color = kMarkerColour;
    renderer.sortingOrder = kMarkerOrder;
    auto& autoDisable = root.AddComponent<AutoDisable>();
    autoDisable.TimeDisable = kMarkerSeconds;
    autoDisable.usePool = true;
}

} // namespace

SceneObject& AddDevCanvas(Engine& engine) {
    Canvas& canvas = hud::AddCanvas(engine, "DevCanvas", kOrderDevCanvas);
    SceneObject& root = canvas.gameObject();
    GameplayDevTool& tool = root.AddComponent<GameplayDevTool>();

    // Covers y -237 to -327, ending just above the panel's top at -340, so the open panel does not
    // hide it.
    Button& tab = popup::AddTextButton(canvas.transform(), "DevTab", "button_purple", "DEV",
                                       kTopLeft, {90, -282}, {140, 90}, kFontSize);
    tab.onClick.Add(tool, [&tool] { tool.ToggleShowDevTool(); });
    BuildPanel(canvas.transform(), tool);
    return root;
}

// Nothing is built here: the template is a name and the function that fills in an instance.
Template DebugTouchMarker() {
    return {"DebugTouch", BuildMarker};
}
