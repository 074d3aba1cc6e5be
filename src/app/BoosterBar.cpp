#include "app/BoosterBar.h"

#include "app/AdsBuild.h"
#include "app/HudBuild.h"
#include "app/screens/PopupFrame.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VisualStateSwitcher.h"
#include "gameplay/boosters/BoosterConfig.h"
#include "gameplay/boosters/PowerUpButton.h"

#include <vector>

using namespace engine;

namespace {

using hud::kCentre;
// Centre of the booster sockets above the bottom edge of the canvas, over the advert banner's
// strip: low enough that a socket and its badges stay clear of the board's frame, with the
// caption still above the banner.
constexpr float kRowHeight = 161 + adsbuild::kBannerHeight;
constexpr float kSlotSize = 160;
// Measured centre to centre: 160-wide slots leave 140 between them, and the 260-wide captions
// leave 40.
constexpr float kSpacing = 300;
constexpr Color kGreyed{0.62f, 0.6f, 0.58f, 1};
constexpr Color kCaptionGreyed{0.85f, 0.83f, 0.8f, 1};

// Keeps the shown buttons of the row evenly spaced and centred, so the row stays balanced when
// the retry button is hidden on normal stages.
class BoosterRow : public Component {
public:
    // Runs late so that buttons shown or hidden earlier in the frame are already counted.
    void LateUpdate() override {
        Transform& row = transform();
        std::vector<Transform*> shown;
        for (size_t i = 0; i < row.childCount(); ++i)
            if (Transform* child = row.GetChild(i); child->gameObject().activeSelf())
                shown.push_back(child);
        // Positions are written only when the list of active children changes, including their
        // order; a button moved by other code stays moved until then.
        if (shown == arranged_) return;
        arranged_ = shown;
        // Offsets are counted from the middle of the list: three buttons land at -300, 0 and 300,
        // two at -150 and 150. With none shown the loop does not run, so the wrapped size minus
        // one is never used.
        for (size_t i = 0; i < shown.size(); ++i) {
            const float x =
                (static_cast<float>(i) - static_cast<float>(shown.size() - 1) / 2) * kSpacing;
            RectOf(shown[i]->gameObject()).SetAnchoredPosition({x, 0});
        }
    }

private:
    std::vector<Transform*> arranged_;
};

struct BoosterButtonKind {
    const char* name;
    std::string_view id;
    const char* icon;
    const char* caption;
};

template <class T>
T& AddBoosterButton(Transform& row, const BoosterButtonKind& kind, bool withDisable) {
    Button& button =
        hud::AddButton(row, kind.name, "booster_slot", kCentre, {}, {kSlotSize, kSlotSize}, false);
    popup::AddPressEffect(button);
    Transform& slot = button.transform();
    auto* slotImage = button.gameObject().GetComponent<Image>();

    // The first-use look: a warm glow that breathes behind the icon and a "NEW" tag.
    Image& glow = hud::AddImage(slot, "Glow", "popup_glow", kCentre, {}, {230, 230});
    glow.raycastTarget = false;
    DOScale(glow.transform(), 1.12f, 0.8f).SetLoops(-1, LoopType::Yoyo);
    Image& icon = hud::AddImage(slot, "Icon", kind.icon, kCentre, {0, 3}, {140, 140});
    icon.raycastTarget = false;
    // The tag sits on the socket's upper left corner, where the round socket leaves the square
    // empty, so it never reaches up over the board's frame.
    Image& tag = hud::AddImage(slot, "New", "badge_new", {0, 1}, {14, -24}, {108, 50});
    tag.raycastTarget = false;
    hud::AddLabel(tag.transform(), "Label", "NEW", kCentre, {0, 2}, {90, 40}, 29, Color::white(),
                  3);

    Image& badge =
        hud::AddImage(slot, "Badge", "booster_count_badge", {1, 1}, {-16, -26}, {64, 64});
    badge.raycastTarget = false;
    // Sized so that two digits stay inside the badge's rim.
    Text& amount = hud::AddLabel(badge.transform(), "Amount", "0", kCentre, {0, 2}, {52, 44}, 31,
                                 Color::white(), 3);
    badge.gameObject().SetActive(false);

    Text& caption = hud::AddLabel(slot, "Caption", kind.caption, {0.5f, 0}, {0, -38}, {260, 56}, 40,
                                  Color::white(), 4);

    auto& states = button.gameObject().AddComponent<VisualStateSwitcher>();
    auto colours = [&](VisualStateSwitcher::State& state, Color face, Color text) {
        state.colors = {{&icon, face}, {slotImage, face}, {&caption, text}};
    };
    colours(states.AddState("Normal"), Color::white(), Color::white());
    VisualStateSwitcher::State& first = states.AddState("FirstTime");
    first.activeObjects = {&glow.gameObject(), &tag.gameObject()};
    colours(first, Color::white(), Color::white());
    if (withDisable) colours(states.AddState("Disable"), kGreyed, kCaptionGreyed);
    states.SetState(0);

    T& powerUp = button.gameObject().AddComponent<T>();
    powerUp.id = std::string(kind.id);
    powerUp.visualState = &states;
    powerUp.amountTxt = &amount;
    button.onClick.Add(powerUp, [&powerUp] { powerUp.OnBtnClicked(); });
    return powerUp;
}

} // namespace

BoosterBar AddBoosterBar(Transform& hudCanvas) {
    SceneObject& row = CreateUIObject("Booster Bar", &hudCanvas);
    // Beneath the rest of the HUD, so notices and banners over the board cover it.
    row.transform().SetAsFirstSibling();
    hud::Place(row, {0.5f, 0}, {0, kRowHeight}, {1080, kSlotSize});
    row.AddComponent<BoosterRow>();

    BoosterBar bar;
    // Only undo is built with the Disable state, and with its own component type, so the returned
    // reference keeps that type.
    bar.retry = &AddBoosterButton<PowerUpButton>(
        row.transform(), {"Retry", BoosterConfig::RETRY, "booster_retry", "RETRY"}, false);
    bar.undo = &AddBoosterButton<UndoButton>(
        row.transform(), {"Undo", BoosterConfig::UNDO, "booster_undo", "UNDO"}, true);
    bar.unscrew = &AddBoosterButton<PowerUpButton>(
        row.transform(), {"Unscrew", BoosterConfig::UNSCREW, "booster_unscrew", "UNSCREW"}, false);
    return bar;
}
