/*
 * Builds the developer popup: a framed panel with two alternative groups, a code-entry view and a
 * settings view, plus a covering notice for level updates. The builder adds one GameConfig
 * component first, and each helper then creates its widgets, stores pointers to those the
 * component works with in its fields, and points button callbacks back at its methods. No
 * decisions are taken here; checking the code, switching groups and showing the notices are left
 * to GameConfig. The popup starts with the code group showing, and the settings, the wrong-code
 * line, the ticket notice and the loading cover inactive.
 */
#include "analytics/GameConfig.h"
#include "app/HudBuild.h"
#include "app/screens/PopupFrame.h"
#include "app/screens/ScreenTemplates.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

#include <string>

namespace screens {

using namespace engine;

namespace {

// Both groups place their rows at fixed distances from the panel's top. The lowest settings
// buttons are centred at -1316 and reach -1381, so a panel much shorter than 1480 would leave them
// hanging outside.
constexpr Vector2 kPanelSize{900, 1480};
// The placeholder's ink, faded so an empty field reads as waiting for input.
constexpr Color kPlaceholderInk{hud::kInk.r, hud::kInk.g, hud::kInk.b, 0.35f};
// The red of a refused entry, dark enough to read on cream.
constexpr Color kRefusedInk{0.82f, 0.16f, 0.14f, 1};

// A group filling the panel's content area; one of the two is shown at a time.
SceneObject& Group(Transform& panel, const char* name) {
    SceneObject& group = CreateUIObject(name, &panel);
    RectOf(group).Stretch();
    return group;
}

// The code field: a cream well with the typed digits large and centred.
InputField& AddCodeField(Transform& parent, GameConfig& screen) {
    Image& well =
        hud::AddImage(parent, "PasswordInput", "panel_inner", kTop, {0, -310}, {620, 150}, true);
    // The field's component sits on the well, so the well has to receive the press that starts an
    // edit.
    well.raycastTarget = true;
    Text& text =
        hud::AddLabel(well.transform(), "Text", "", kCentre, {0, 0}, {560, 110}, 80, hud::kInk);
    Text& placeholder = hud::AddLabel(well.transform(), "Placeholder", "CODE", kCentre, {0, 0},
                                      {560, 110}, 64, kPlaceholderInk);
    InputField& field = well.gameObject().AddComponent<InputField>();
    field.textComponent = &text;
    field.placeholder = &placeholder;
    field.characterLimit = 12;
    // Ending an edit runs the same handler as the CONFIRM button. The typed string is ignored
    // because the handler takes no argument.
    field.onEndEdit.Add(screen, [&screen](const std::string&) { screen.OnConfirmBtnClicked(); });
    return field;
}

// Three columns of four rows: 1-9, then clear, 0 and erase.
void AddKeypad(Transform& parent, GameConfig& screen) {
    constexpr Vector2 kKey{200, 124};
    constexpr float kColumn = 220;
    constexpr float kRow = 140;
    constexpr float kFirstRow = -530;
    for (int i = 0; i < 12; ++i) {
        // Index to place: i % 3 gives columns at -220, 0 and 220, and i / 3 gives rows at -530,
        // -670, -810 and -950. Key 10 therefore lands at (0, -950), the middle of the bottom row.
        const Vector2 at{(static_cast<float>(i % 3) - 1) * kColumn,
                         kFirstRow - static_cast<float>(i / 3) * kRow};
        // Holds the index, not the digit: the 1 key is Key0 and the 0 key is Key10. The clear and
        // erase keys pass their own names instead.
        const std::string name = "Key" + std::to_string(i);
        if (i < 9 || i == 10) {
            // Indices 0 to 8 give digits 1 to 9, and index 10 gives 0.
            const int digit = i < 9 ? i + 1 : 0;
            Button& key = popup::AddTextButton(parent, name.c_str(), "button_blue",
                                               std::to_string(digit), kTop, at, kKey, 64);
            // The digit is captured by value, since the local is gone after this pass of the loop,
            // while the screen is captured by reference.
            key.onClick.Add(screen, [&screen, digit] { screen.OnDigitBtnClicked(digit); });
        } else if (i == 9) {
            Button& key =
                popup::AddTextButton(parent, "KeyClear", "button_red", "C", kTop, at, kKey, 64);
            key.onClick.Add(screen, [&screen] { screen.OnClearEntryBtnClicked(); });
        } else {
            Button& key = popup::AddTextButton(parent, "KeyErase", "button_yellow", "DEL", kTop, at,
                                               kKey, 52);
            key.onClick.Add(screen, [&screen] { screen.OnEraseBtnClicked(); });
        }
    }
}

void BuildPasswordGroup(Transform& panel, GameConfig& screen) {
    SceneObject& group = Group(panel, "PasswordGroup");
    popup::AddBodyText(group.transform(), "Hint", "Enter the developer code", kTop, {0, -170},
                       {760, 90}, 50);
    screen.passwordInput = &AddCodeField(group.transform(), screen);
    // Fits the gap between the field, whose lower edge is at -385, and the first keys, whose upper
    // edge is at -468. Moving either one needs this line moved too.
    Text& wrong = hud::AddLabel(group.transform(), "WrongCode", "Wrong code", kTop, {0, -420},
                                {620, 50}, 40, kRefusedInk, 0, "Lato-Bold");
    wrong.gameObject().SetActive(false);
    screen.wrongCodeText = &wrong;
    AddKeypad(group.transform(), screen);
    Button& confirm = popup::AddTextButton(group.transform(), "Confirm", "button_green", "CONFIRM",
                                           kBottom, {0, 170}, {460, 140});
    confirm.onClick.Add(screen, [&screen] { screen.OnConfirmBtnClicked(); });
    screen.passwordGroup = &group;
}

// One labelled switch on a cream row: the grey track, with the green one shown while on.
Toggle& AddSwitchRow(Transform& parent, const char* name, const std::string& label, float y) {
    Image& row = hud::AddImage(parent, name, "panel_inner", kTop, {0, y}, {740, 116}, true);
    // The label spans 30 to 550 from the row's left edge and the switch 550 to 710, so a wider
    // label would run under the switch.
    Text& text = hud::AddLabel(row.transform(), "Label", label, {0, 0.5f}, {290, 0}, {520, 80}, 44,
                               hud::kInk, 0, "Lato-Bold");
    text.alignment = TextAnchor::MiddleLeft;
    Image& track =
        hud::AddImage(row.transform(), "Switch", "toggle_off", {1, 0.5f}, {-110, 0}, {160, 80});
    track.raycastTarget = true;
    // Same size as the track and drawn over it, so the green art hides the grey completely while
    // the switch is on.
    Image& on = hud::AddImage(track.transform(), "On", "toggle_on", kCentre, {0, 0}, {160, 80});
    Toggle& toggle = track.gameObject().AddComponent<Toggle>();
    toggle.targetGraphic = &track;
    toggle.graphic = &on;
    return toggle;
}

// Shown over the content while the level catalogue refreshes.
SceneObject& AddLoading(Transform& panel) {
    // The panel's cream inset, over everything inside the wooden frame.
    Image& cover = hud::AddImage(panel, "Loading", "panel_inner", kCentre, {0, 0}, {0, 0}, true);
    RectTransform& area = RectOf(cover.gameObject());
    // Stretch comes first because the offsets are insets from the stretched edges; the zero size
    // given above plays no part. On a 900 by 1480 panel the cover ends up 812 by 1392.
    area.Stretch();
    area.SetOffsetMin({44, 44});
    area.SetOffsetMax({-44, -44});
    // Takes the presses over its area, so the buttons underneath can't be used while the cover is
    // up.
    cover.raycastTarget = true;
    Image& badge = hud::AddImage(cover.transform(), "Icon", "button_round_blue", kCentre, {0, 110},
                                 {170, 170});
    hud::AddImage(badge.transform(), "Glyph", "icon_retry", kCentre, {0, 6}, {124, 124});
    hud::AddLabel(cover.transform(), "Label", "UPDATING LEVELS...", kCentre, {0, -70}, {700, 90},
                  54, hud::kInk);
    cover.gameObject().SetActive(false);
    return cover.gameObject();
}

// The notice after tickets are added: a wooden plate over the tickets button, hidden until then.
void AddTicketToast(Transform& parent, GameConfig& screen, Vector2 position) {
    Image& plate =
        hud::AddImage(parent, "TicketToast", "banner_level", kTop, position, {620, 170}, true);
    // The plate overlaps the tickets button, so it must let presses through for the button to work
    // while the notice shows.
    plate.raycastTarget = false;
    screen.ticketToastAmount = &hud::AddLabel(plate.transform(), "Amount", "", kCentre, {0, 22},
                                              {540, 70}, 60, Color::white(), 4);
    screen.ticketToastBalance = &hud::AddLabel(plate.transform(), "Balance", "", kCentre, {0, -40},
                                               {540, 44}, 36, Color::white(), 3, "Lato-Bold");
    // Placed on the plate, the group's settings apply to the plate and both labels together.
    screen.ticketToast = &plate.gameObject().AddComponent<CanvasGroup>();
    plate.gameObject().SetActive(false);
}

void BuildContentGroup(Transform& panel, GameConfig& screen) {
    SceneObject& group = Group(panel, "ContentGroup");
    Transform& at = group.transform();
    constexpr float kFirstRow = -190;
    constexpr float kRow = 130;
    // The switches get no listener here, unlike the buttons below; the screen only receives
    // pointers to them. Rows step down by 130, from -190 to -710.
    screen.enableLogToggle = &AddSwitchRow(at, "LogRow", "Log viewer", kFirstRow);
    screen.hideGameplayUIToggle =
        &AddSwitchRow(at, "HideUIRow", "Hide gameplay UI", kFirstRow - kRow);
    screen.disableAdsToggle = &AddSwitchRow(at, "AdsRow", "Disable ads", kFirstRow - 2 * kRow);
    screen.showDevToolToggle =
        &AddSwitchRow(at, "DevToolRow", "Gameplay dev tool", kFirstRow - 3 * kRow);
    screen.debugModeToggle = &AddSwitchRow(at, "DebugRow", "Debug mode", kFirstRow - 4 * kRow);

    constexpr Vector2 kWide{720, 130};
    constexpr float kFirstButton = -890;
    constexpr float kButtonRow = 142;
    Button& update = popup::AddTextButton(at, "UpdateLevels", "button_blue", "UPDATE LEVELS", kTop,
                                          {0, kFirstButton}, kWide);
    update.onClick.Add(screen, [&screen] { screen.OnUpdateLevelsBtnClicked(); });
    Button& tickets = popup::AddTextButton(at, "AddTickets", "button_yellow", "ADD 1000 TICKETS",
                                           kTop, {0, kFirstButton - kButtonRow}, kWide);
    tickets.onClick.Add(screen, [&screen] { screen.OnAddTicketsBtnClicked(); });
    Button& clear = popup::AddTextButton(at, "ClearCache", "button_red", "CLEAR CACHE", kTop,
                                         {0, kFirstButton - 2 * kButtonRow}, kWide);
    clear.onClick.Add(screen, [&screen] { screen.OnClearCacheBtnClicked(); });
    // The last row holds two: the rating request and the advert mediation's test suite.
    constexpr Vector2 kHalf{350, 130};
    // Centres at -185 and 185 with a width of 350 leave a gap of 20 and span -360 to 360, matching
    // the 720 of the wide buttons above.
    Button& rating = popup::AddTextButton(at, "Rating", "button_green", "RATING", kTop,
                                          {-185, kFirstButton - 3 * kButtonRow}, kHalf);
    rating.onClick.Add(screen, [&screen] { screen.OnRatingBtnClicked(); });
    Button& debugger =
        popup::AddTextButton(at, "MediationDebugger", "button_purple", "ADS DEBUGGER", kTop,
                             {185, kFirstButton - 3 * kButtonRow}, kHalf, 44);
    debugger.onClick.Add(screen, [&screen] { screen.OnMediationDebuggerBtnClicked(); });
    // Added after the buttons so that it draws over them. Its centre is -890 - 142 + 40 = -992, 40
    // above that of the tickets button.
    AddTicketToast(at, screen, {0, kFirstButton - kButtonRow + 40});
    screen.contentGroup = &group;
    // Only the code group is left active, so the popup opens on the code entry.
    group.SetActive(false);
}

void Build(SceneObject& root) {
    popup::Frame frame = popup::Build(root, popup::kOrderDeveloper, "DEVELOPER", kPanelSize);
    // Must exist before the groups are built: they fill its fields and their callbacks hold a
    // reference to it.
    GameConfig& screen = root.AddComponent<GameConfig>();
    BuildPasswordGroup(*frame.panel, screen);
    BuildContentGroup(*frame.panel, screen);
    // Added after both groups so that it draws on top of whichever one is showing.
    screen.loading = &AddLoading(*frame.panel);
    // The frame's close button is a pointer that may be null, in which case there is nothing to
    // connect.
    if (frame.close) frame.close->onClick.Add(screen, [&screen] { screen.OnCloseBtnClicked(); });
}

} // namespace

// Only pairs the name with the build function; no objects are created until Build is called with a
// root.
Template GameConfigScreen() {
    return {"GameConfig", Build};
}

} // namespace screens
