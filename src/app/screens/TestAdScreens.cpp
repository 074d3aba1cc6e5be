// The templates of the desktop advert networks' screens: the full-screen test advert, the test
// banner strip along the bottom, and the panel shown while a rewarded advert loads.

#include "app/AdsBuild.h"
#include "app/HudBuild.h"
#include "app/screens/PopupFrame.h"
#include "app/screens/ScreenTemplates.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "monetisation/AdsTestScreen.h"

namespace screens {

using namespace engine;

namespace {

// The banner over every popup and the developer options; the full-screen advert over the banner;
// both under the loading screen.
constexpr int kOrderTestBanner = 75;
// The test store's sheet, at 70 + 15 = 85, still comes out over this.
constexpr int kOrderTestAd = 80;
// Over the booster offer, under the advert it waits for.
constexpr int kOrderAdLoading = 58;
constexpr Color kTestInk{0.55f, 0.12f, 0.55f, 1};

void BuildTestAd(SceneObject& root) {
    popup::Frame f = popup::Build(root, kOrderTestAd, "TEST ADVERT", {1000, 1640});
    // Replaces the colour set by Build: alpha goes from 0.62 to 0.96, so the game almost
    // disappears behind the advert. The dim goes on taking presses.
    f.dim->SetColor({0.1f, 0.05f, 0.12f, 0.96f});
    AdsTestScreen& screen = root.AddComponent<AdsTestScreen>();
    Transform& panel = *f.panel;

    // The words given here are starting texts. The screen keeps pointers to the kind, placement,
    // countdown and hint, so they can change without the layout being built again.
    screen.kindTxt =
        &hud::AddLabel(panel, "Kind", "INTERSTITIAL", kTop, {0, -210}, {860, 90}, 64, kTestInk, 0);
    screen.placementTxt = &hud::AddLabel(panel, "Placement", "-", kTop, {0, -300}, {860, 60}, 42,
                                         hud::kInk, 0, "Lato-Bold");

    Image& card = hud::AddImage(panel, "Card", "panel_inner", kCentre, {0, 40}, {820, 760}, true);
    // The card and the images on it ignore presses, which then land on the panel. Build set that
    // to take them, so they do not reach the game behind.
    card.raycastTarget = false;
    Image& glow =
        hud::AddImage(card.transform(), "Glow", "popup_glow", kTop, {0, -230}, {460, 460});
    glow.raycastTarget = false;
    Image& icon = hud::AddImage(card.transform(), "Icon", "icon_ad", kTop, {0, -230}, {260, 260});
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    hud::AddLabel(card.transform(), "Network", "BOLTWOOD TEST NETWORK", kTop, {0, -450}, {740, 70},
                  50, hud::kInk);
    popup::AddBodyText(card.transform(), "Note",
                       "This is a test advert. No real advert is shown and nothing is charged.",
                       kTop, {0, -590}, {720, 180}, 44);

    Image& well =
        hud::AddImage(panel, "CountdownWell", "panel_hud", kBottom, {0, 230}, {640, 130}, true);
    well.raycastTarget = false;
    screen.countdownTxt = &hud::AddLabel(well.transform(), "Countdown", "CLOSE IN 3", kCentre,
                                         {0, 0}, {600, 100}, 60, Color::white(), 4);
    screen.hintTxt = &hud::AddLabel(panel, "Hint", "", kBottom, {0, 110}, {860, 60}, 38, hud::kInk,
                                    0, "Lato-Bold");

    // The button exists because Build was called with its default withClose of true; with false,
    // f.close would be null here. The screen also gets the button's whole object, which can be
    // shown or hidden as one, art included.
    f.close->onClick.Add(screen, [&screen] { screen.OnCloseBtnClicked(); });
    screen.closeBtn = &f.close->gameObject();
}

// Made without popup::Build, whose dim would cover the screen and take the presses meant for the
// game. Here the canvas object has no image of its own, so presses are taken along the bottom
// strip and the rest of the screen stays usable. The scaler is set up as for the popups, so sizes
// mean the same in both.
void BuildTestBanner(SceneObject& root) {
    RectOf(root);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = kOrderTestBanner;
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    scaler.MatchScreenShape(root.engine().screen());
    AdsTestBanner& screen = root.AddComponent<AdsTestBanner>();

    SceneObject& strip = CreateUIObject("Strip", &root.transform());
    RectTransform& area = RectOf(strip);
    // Anchored to both bottom corners with a width delta of 0, the strip is as wide as the canvas
    // on any screen shape. The pivot on its lower edge makes it rise from the bottom by
    // kBannerHeight.
    area.SetAnchorMin({0, 0});
    area.SetAnchorMax({1, 0});
    area.SetPivot({0.5f, 0});
    area.SetSizeDelta({0, adsbuild::kBannerHeight});
    area.SetAnchoredPosition({0, 0});
    Image& back = strip.AddComponent<Image>();
    back.sprite = Sprites::Get("panel_dim");
    back.SetColor({0.16f, 0.08f, 0.2f, 1});
    back.raycastTarget = true;

    // Being 24 less tall than the strip and centred, the inset leaves 12 above and below; a strip
    // of 150 would hold one of 126. Its width is fixed and leaves 20 at each side on a canvas 1080
    // wide.
    Image& inner = hud::AddImage(strip.transform(), "Inner", "panel_inner", kCentre, {0, 0},
                                 {1040, adsbuild::kBannerHeight - 24}, true);
    inner.raycastTarget = false;
    Image& icon = hud::AddImage(inner.transform(), "Icon", "icon_ad", {0, 0.5f}, {80, 0}, {90, 90});
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    screen.placementTxt = &hud::AddLabel(inner.transform(), "Label", "TEST BANNER", kCentre,
                                         {40, 16}, {820, 60}, 46, kTestInk);
    hud::AddLabel(inner.transform(), "Note", "Boltwood test network - not a real advert", kCentre,
                  {40, -30}, {820, 40}, 30, hud::kInk, 0, "Lato-Bold");
}

} // namespace

Template TestAdScreen() {
    return {"TestAd", BuildTestAd};
}

Template TestBannerScreen() {
    return {"TestBanner", BuildTestBanner};
}

} // namespace screens

namespace adsbuild {

using namespace engine;

// The builder is a lambda without captures, so the template depends on nothing that ends with this
// call.
Template AdLoadingPanel() {
    return {
        "AdLoading", [](SceneObject& root) {
            // The empty title and the false for withClose leave f.title and f.close null. The
            // panel therefore has no button to dismiss it, and the code that shows it has to take
            // it away. Until then its dim keeps the offer below from being pressed again. The
            // constant lives in an unnamed namespace inside screens, which this qualified name can
            // reach just within the same file.
            popup::Frame f = popup::Build(root, screens::kOrderAdLoading, "", {720, 440}, false);
            Image& icon =
                hud::AddImage(*f.panel, "Icon", "icon_ad", hud::kTop, {0, -150}, {150, 150});
            icon.preserveAspect = true;
            icon.raycastTarget = false;
            hud::AddLabel(*f.panel, "Label", "LOADING ADVERT...", hud::kBottom, {0, 150}, {620, 80},
                          56, Color::white(), 4);
            popup::AddBodyText(*f.panel, "Note", "Test network", hud::kBottom, {0, 70}, {600, 60},
                               38);
        }};
}

} // namespace adsbuild
