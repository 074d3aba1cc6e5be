// The templates of the common popups: pause, settings, message, no internet and the purchase
// loading overlay.

#include "app/HudBuild.h"
#include "app/screens/PopupFrame.h"
#include "app/screens/ScreenTemplates.h"
#include "engine/core/Settings.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/VisualStateSwitcher.h"
#include "gui/ButtonToggle.h"
#include "gui/LoadingOverlay.h"
#include "gui/MessagePopup.h"
#include "gui/NoInternetConnectionPopup.h"
#include "gui/Pause.h"
#include "gui/Settings.h"

#include <functional>
#include <string>

namespace screens {

using engine::Button;
using engine::Color;
using engine::Image;
using engine::SceneObject;
using engine::Sprites;
using engine::Template;
using engine::Text;
using engine::Transform;
using engine::Vector2;

namespace {

constexpr Vector2 kWideButton{580, 140};
// The switches' inset sits just under the title ribbon, as far below it as from the panel's sides.
constexpr float kSwitchRowY = -270;
// The no-internet popup can hold the boot, so it shows over the loading screen.
constexpr int kOrderNoInternet = popup::kOrderLoading + 5;
// Over the purchase popups that open it.
constexpr int kOrderOverlay = popup::kOrderPopupOver + 10;

// A switched-off toggle dims its round backer and caption.
constexpr Color kOffBacker{0.74f, 0.71f, 0.68f, 1};
// The ink colour at 55% opacity, taken from the HUD's constant so that it follows a change there.
constexpr Color kOffCaption{hud::kInk.r, hud::kInk.g, hud::kInk.b, 0.55f};

// Turns its element round and round while it is shown, in real time, like a screw being
// driven in.
class Spin : public engine::Component {
public:
    float secondsPerTurn = 1.1f;

    // Starts from zero because a stopped tween leaves the angle wherever it was. FastBeyond360 is
    // needed for a full turn: by the shortest way, 0 and -360 are the same angle and nothing would
    // move. Linear easing hides the seam between the endless loops, and SetUpdate(true) keeps it
    // turning while game time is stopped.
    void OnEnable() override {
        transform().SetLocalEulerAngles({0, 0, 0});
        engine::DOLocalRotate(transform(), {0, 0, -360}, secondsPerTurn,
                              engine::RotateMode::FastBeyond360)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1)
            .SetUpdate(true);
    }
    // The loop has no end of its own. Left running, it would go on turning a hidden element, and
    // the next showing would add a second tween.
    void OnDisable() override { engine::DOKill(transform()); }
};

// Breathes its element's scale and alpha while it is shown, in real time.
class Pulse : public engine::Component {
public:
    float scale = 1.12f;
    float alpha = 0.45f;
    float seconds = 0.55f;

    // Scale and alpha are first put back to full, so each showing starts the same way. Yoyo runs
    // every other loop backwards: 0.55 s out and 0.55 s back make one breath of 1.1 s, which is
    // also the time of one turn of Spin.
    void OnEnable() override {
        transform().SetLocalScale({1, 1, 1});
        engine::DOScale(transform(), scale, seconds)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(true);
        // An element without an Image still pulses in scale.
        if (Image* image = GetComponent<Image>()) {
            Color c = image->color();
            c.a = 1;
            image->SetColor(c);
            engine::DOFade(*image, alpha, seconds)
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetUpdate(true);
        }
    }
    void OnDisable() override {
        engine::DOKill(transform());
        // The fade belongs to the image and not to the transform, so it has to be stopped
        // separately.
        if (Image* image = GetComponent<Image>()) engine::DOKill(*image);
    }
};

// What differs between one switch and the next; the layout and the states are shared in AddSwitch.
struct SwitchArt {
    const char* name;
    const char* iconOn;
    const char* iconOff;
    const char* caption;
};
constexpr SwitchArt kMusic{"MusicToggle", "icon_music_on", "icon_music_off", "MUSIC"};
constexpr SwitchArt kSound{"SoundToggle", "icon_sound_on", "icon_sound_off", "SOUND"};
constexpr SwitchArt kHaptic{"HapticToggle", "icon_haptic_on", "icon_haptic_off", "VIBRATION"};

// One switch: a round button with its icon, a caption and the switch art under it, all one
// press area. Authored off, as its toggle starts.
ButtonToggle& AddSwitch(Transform& parent, const SwitchArt& art, Vector2 position,
                        std::function<void()> onClick, const engine::Object& owner) {
    SceneObject& o = engine::CreateUIObject(art.name, &parent);
    hud::Place(o, kCentre, position, {220, 280});
    // Fully clear, but it still takes presses. It gives the button the whole 220 x 280 area,
    // caption and switch art included, and not just the round picture.
    Image& area = o.AddComponent<Image>();
    area.SetColor(Color::clear());
    area.raycastTarget = true;

    Image& backer =
        hud::AddImage(o.transform(), "Backer", "button_round_blue", kTop, {0, -75}, {150, 150});
    Image& icon =
        hud::AddImage(backer.transform(), "Icon", art.iconOff, kCentre, {0, 5}, {112, 112});
    Text& caption = hud::AddLabel(o.transform(), "Caption", art.caption, kTop, {0, -178}, {220, 44},
                                  34, kOffCaption);
    caption.resizeTextForBestFit = true;
    caption.resizeTextMinSize = 24;
    caption.resizeTextMaxSize = 34;
    Image& track = hud::AddImage(o.transform(), "Switch", "toggle_off", kTop, {0, -240}, {112, 56});
    // With the off icon and track above, this matches isOn = false below, so the switch looks
    // right even before a state is applied.
    backer.SetColor(kOffBacker);

    // Both states set the same four targets: sprites for the icon and track, colours for the
    // backer and caption. A target listed in one state only would keep its old look after
    // switching to the other.
    auto& states = o.AddComponent<engine::VisualStateSwitcher>();
    auto& on = states.AddState(ButtonToggle::kOn);
    on.sprites = {{&icon, Sprites::Get(art.iconOn)}, {&track, Sprites::Get("toggle_on")}};
    on.colors = {{&backer, Color::white()}, {&caption, hud::kInk}};
    auto& off = states.AddState(ButtonToggle::kOff);
    off.sprites = {{&icon, Sprites::Get(art.iconOff)}, {&track, Sprites::Get("toggle_off")}};
    off.colors = {{&backer, kOffBacker}, {&caption, kOffCaption}};
    // The default is an index, so it can be looked up only after the state has been added.
    states.defaultState = states.IndexOf(ButtonToggle::kOff);

    ButtonToggle& toggle = o.AddComponent<ButtonToggle>();
    toggle.isOn = false;
    toggle.visualState = &states;

    Button& button = o.AddComponent<Button>();
    // Press feedback goes to the round backer, because the button's own image is invisible.
    button.targetGraphic = &backer;
    button.onClick.Add(owner, std::move(onClick));
    popup::AddPressEffect(button);
    return toggle;
}

// The music, sound and haptic switches side by side on a lighter inset.
void AddSwitchRow(Transform& panel, SoundTogglesScreen& screen, float y) {
    // Pause and Settings both pass themselves in as a SoundTogglesScreen, so one row serves the
    // two popups. With its centre at -270 and a height of 330, the inset spans 105 to 435 below
    // the panel's top.
    Image& inset = hud::AddImage(panel, "Switches", "panel_inner", kTop, {0, y}, {740, 330}, true);
    Transform& row = inset.transform();
    // Centres 240 apart with switches 220 wide leave gaps of 20, and the row's ends at -350 and
    // 350 leave 20 to the inset's sides.
    screen.musicToggle = &AddSwitch(
        row, kMusic, {-240, 0}, [&screen] { screen.OnMusicClicked(); }, screen);
    screen.soundToggle = &AddSwitch(
        row, kSound, {0, 0}, [&screen] { screen.OnSFXClicked(); }, screen);
    screen.hapticToggle = &AddSwitch(
        row, kHaptic, {240, 0}, [&screen] { screen.OnHapticClicked(); }, screen);
}

// Long titles shrink to stay on the ribbon.
void FitTitle(const popup::Frame& f) {
    // A frame without a title is left alone.
    if (!f.title) return;
    f.title->resizeTextForBestFit = true;
    f.title->resizeTextMinSize = 36;
    // The current size is the upper limit, so a short title is not enlarged.
    f.title->resizeTextMaxSize = f.title->fontSize;
}

void BuildPause(SceneObject& root) {
    popup::Frame f = popup::Build(root, popup::kOrderPopup, "PAUSED", {860, 1045});
    Pause& screen = root.AddComponent<Pause>();
    f.close->onClick.Add(screen, [&screen] { screen.OnCloseBtnlicked(); });
    AddSwitchRow(*f.panel, screen, kSwitchRowY);

    // The three buttons are 170 apart and 140 high, leaving gaps of 30. The first begins 475 below
    // the panel's top, 40 under the switches; moving the row or changing its height means moving
    // these too.
    popup::AddTextButton(*f.panel, "Continue", "button_green", "CONTINUE", kTop, {0, -545},
                         kWideButton)
        .onClick.Add(screen, [&screen] { screen.OnContinueBtnlicked(); });
    popup::AddTextButton(*f.panel, "Restart", "button_blue", "RESTART", kTop, {0, -715},
                         kWideButton)
        .onClick.Add(screen, [&screen] { screen.OnRechallengeBtnlicked(); });
    popup::AddTextButton(*f.panel, "Home", "button_red", "HOME", kTop, {0, -885}, kWideButton)
        .onClick.Add(screen, [&screen] { screen.OnHomeBtnlicked(); });
}

// The screen's type is written with a leading :: because engine::Settings, read further down for
// the version, is a different class of the same name.
void BuildSettings(SceneObject& root) {
    popup::Frame f = popup::Build(root, popup::kOrderPopup, "SETTINGS", {860, 845});
    ::Settings& screen = root.AddComponent<::Settings>();
    f.close->onClick.Add(screen, [&screen] { screen.OnCloseBtnlicked(); });
    AddSwitchRow(*f.panel, screen, kSwitchRowY);

    Image& logo = hud::AddImage(*f.panel, "Logo", "logo", kTop, {0, -585}, {420, 210});
    logo.preserveAspect = true;

    const auto settings = engine::Settings::Current();
    // The same default covers both cases: no settings in use at all, and settings without this
    // key.
    const std::string version = settings ? settings->GetString("sdk.appVersion", "1.0.0") : "1.0.0";
    hud::AddLabel(*f.panel, "Version", "Version " + version, kTop, {0, -745}, {700, 50}, 34,
                  kOffCaption, 0, "Lato-Bold");

    // The testers' way in: an invisible press area over the title ribbon, with no feedback.
    Transform& ribbon = *f.title->transform().parent();
    // The ribbon is reached as the title's parent, so this relies on the frame having a title
    // placed directly on its ribbon. With another layer between them, the press area would cover
    // that layer instead.
    SceneObject& hidden = engine::CreateUIObject("ConfigButton", &ribbon);
    engine::RectOf(hidden).Stretch();
    Image& area = hidden.AddComponent<Image>();
    area.SetColor(Color::clear());
    area.raycastTarget = true;
    Button& config = hidden.AddComponent<Button>();
    // The default transition would change the look at a press and give the hidden button away.
    config.transition = engine::Selectable::Transition::None;
    config.onClick.Add(screen, [&screen] { screen.OnShowConfigClicked(); });
}

void BuildMessagePopup(SceneObject& root) {
    popup::Frame f = popup::Build(root, popup::kOrderPopupOver, "MESSAGE", {860, 760}, false);
    // The wording here is just the start; the screen gets the title and description to replace, so
    // the title must cope with longer text.
    FitTitle(f);
    MessagePopup& screen = root.AddComponent<MessagePopup>();
    screen.title = f.title;
    screen.description =
        &popup::AddBodyText(*f.panel, "Description", "", kTop, {0, -320}, {740, 330});
    popup::AddTextButton(*f.panel, "OK", "button_green", "OK", kBottom, {0, 140}, {380, 140})
        .onClick.Add(screen, [&screen] { screen.OnOKBtnClicked(); });
}

void BuildNoInternetPopup(SceneObject& root) {
    popup::Frame f = popup::Build(root, kOrderNoInternet, "NO INTERNET CONNECTION", {860, 780});
    // This title has 22 characters, far more than the other popups' titles, so it needs the
    // shrinking from the start.
    FitTitle(f);
    NoInternetConnectionPopup& screen = root.AddComponent<NoInternetConnectionPopup>();
    screen.title = f.title;
    screen.panel = f.panel;
    // The close button is the only control connected here; there is no separate OK or retry.
    f.close->onClick.Add(screen, [&screen] { screen.OnClose(); });
    hud::AddImage(*f.panel, "Icon", "icon_no_internet", kTop, {0, -290}, {220, 220});
    screen.message = &popup::AddBodyText(*f.panel, "Message",
                                         "Please check your internet connection and try again.",
                                         kTop, {0, -560}, {740, 220});
}

// Has an empty title and connects no button, so nothing built here lets the player dismiss it;
// code has to take it down.
void BuildLoadingOverlay(SceneObject& root) {
    popup::Frame f = popup::Build(root, kOrderOverlay, "", {420, 420}, false);
    root.AddComponent<LoadingOverlay>();
    // Added before the bolt at the same centre, so it glows from behind. Pulse swells it from 210
    // to about 235, while the bolt stays at 130 and only turns.
    hud::AddImage(*f.panel, "Glow", "bolt_highlight", kCentre, {0, 45}, {210, 210})
        .gameObject()
        .AddComponent<Pulse>();
    hud::AddImage(*f.panel, "Bolt", "bolt", kCentre, {0, 45}, {130, 130})
        .gameObject()
        .AddComponent<Spin>();
    hud::AddLabel(*f.panel, "Label", "PLEASE WAIT", kBottom, {0, 108}, {300, 44}, 36, hud::kInk);
}

} // namespace

// Returns the name and the builder without running it, so asking for a template creates no
// objects. The other functions below do the same.
Template PauseScreen() {
    return {"Pause", BuildPause};
}

Template SettingsScreen() {
    return {"Settings", BuildSettings};
}

Template MessagePopupScreen() {
    return {"MessagePopup", BuildMessagePopup};
}

Template NoInternetConnectionPopupScreen() {
    return {"NoInternetConnectionPopup", BuildNoInternetPopup};
}

Template LoadingOverlayScreen() {
    return {"LoadingOverlay", BuildLoadingOverlay};
}

} // namespace screens
