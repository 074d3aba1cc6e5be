/*
 * Puts together the shell shared by the popups and their standard parts: canvas and scaler, dim,
 * panel, optional ribbon and close button. Build comes first, as it makes the panel inside which
 * callers then place their buttons and body text. The Frame it returns holds plain pointers to
 * components that belong to the scene objects, so it can be dropped once the screen is laid out.
 */
#include "app/screens/PopupFrame.h"

#include "app/HudBuild.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "gui/EffectButtonCtrl.h"

#include <algorithm>

namespace popup {

using namespace engine;

namespace {
using hud::kCentre;
constexpr float kDimAlpha = 0.62f;
} // namespace

Frame Build(SceneObject& root, int sortingOrder, const std::string& title, Vector2 size,
            bool withClose, Vector2 offset) {
    Frame f;
    RectOf(root);
    f.canvas = &root.AddComponent<Canvas>();
    f.canvas->sortingOrder = sortingOrder;
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    scaler.MatchScreenShape(root.engine().screen());

    // The dim is the canvas's own image: it covers the screen and takes presses, so nothing
    // behind the popup reacts, and it stays put while transitions move the panel.
    f.dim = &root.AddComponent<Image>();
    f.dim->sprite = Sprites::Get("panel_dim");
    f.dim->SetColor({0, 0, 0, kDimAlpha});
    f.dim->raycastTarget = true;

    Image& panel =
        hud::AddImage(root.transform(), "Panel", "panel_popup", kCentre, offset, size, true);
    panel.raycastTarget = true;
    f.panel = &panel.transform();

    if (!title.empty()) {
        // The ribbon is 40 narrower than the panel but never wider than 720: a panel of 740 gets
        // 700, one of 860 gets 720. The title box does the same with 200 and 560, so it stays
        // narrower than the ribbon.
        Image& ribbon = hud::AddImage(*f.panel, "Ribbon", "panel_header", {0.5f, 1}, {0, 10},
                                      {std::min(size.x - 40, 720.f), 140}, true);
        ribbon.raycastTarget = false;
        f.title = &hud::AddLabel(ribbon.transform(), "Title", title, {0.5f, 1}, {0, -58},
                                 {std::min(size.x - 200, 560.f), 84}, 62, Color::white(), 4);
        f.title->upperCase = true;
    }
    if (withClose) {
        f.close = &hud::AddButton(*f.panel, "Close", "button_close", {1, 1}, {-28, -28}, {116, 116},
                                  false);
        AddPressEffect(*f.close);
    }
    return f;
}

Button& AddTextButton(Transform& parent, const char* name, const char* sprite,
                      const std::string& label, Vector2 anchor, Vector2 position, Vector2 size,
                      int fontSize) {
    Button& button = hud::AddButton(parent, name, sprite, anchor, position, size, true);
    // The text box is 40 narrower and 30 less tall than the button, so a 380 x 140 button leaves
    // 340 x 110 for its label. The text may shrink to half of fontSize, 28 for the default 56.
    Text& text = hud::AddLabel(button.transform(), "Label", label, kCentre, {0, 6},
                               {size.x - 40, size.y - 30}, fontSize, Color::white(), 4);
    text.resizeTextForBestFit = true;
    text.resizeTextMinSize = fontSize / 2;
    text.resizeTextMaxSize = fontSize;
    AddPressEffect(button);
    return button;
}

void AddPressEffect(Button& button) {
    // A second call on the same button adds nothing, so the feedback is not doubled.
    if (!button.gameObject().GetComponent<EffectButtonCtrl>())
        button.gameObject().AddComponent<EffectButtonCtrl>();
}

Text& AddBodyText(Transform& parent, const char* name, const std::string& text, Vector2 anchor,
                  Vector2 position, Vector2 size, int fontSize) {
    Text& body = hud::AddLabel(parent, name, text, anchor, position, size, fontSize, hud::kInk, 0,
                               "Lato-Bold");
    body.lineSpacing = 1.1f;
    body.horizontalOverflow = HorizontalWrapMode::Wrap;
    // Integer arithmetic rounds down: 46 gives 27 and 34 gives 20. The max is for a fontSize of 1,
    // which would otherwise give 0.
    body.resizeTextMinSize = std::max(1, fontSize * 3 / 5);
    return body;
}

} // namespace popup
