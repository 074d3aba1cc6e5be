#include "app/TutorialView.h"

#include "app/HudBuild.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/Level.h"
#include "gameplay/TutorialController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

using hud::kCentre;
// Above the HUD and its booster bar, below every screen and popup.
constexpr int kOrderCanvas = 10;
// World drawing order: over every piece and effect.
constexpr int kOrderMarker = 250;
constexpr int kOrderHand = 300;

// The fingertip rests a little below and right of the target, so the piece stays in sight, and
// comes down onto it on every tap.
constexpr Vector3 kFingerRest{0.2f, -0.26f, 0};
constexpr Vector3 kFingerPress{0.04f, -0.07f, 0};
constexpr float kHandScale = 1.1f;
constexpr float kPressedScale = 0.88f;
// The ripple of each tap grows from just inside the bolt to well around it.
constexpr float kRippleStart = 0.4f;
constexpr float kRippleEnd = 1.5f;

// The text plate, in canvas units.
constexpr Vector2 kPlateSize{940, 120};
constexpr Vector2 kTextSize{780, 100};
constexpr int kFontSize = 48;
constexpr float kOutline = 3;
// The booster bar's shade: the bottom of the canvas up to above the booster captions.
constexpr float kShadeHeight = 440;

constexpr Color kMarkerColour{1, 0.86f, 0.36f, 1};
constexpr Color kShadeColour{0.1f, 0.05f, 0.02f, 1};

float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// A texture of the shade colour whose alpha at each pixel (u, v in 0..1, v up) comes from
// `alphaAt`; stretched over the screen, its few pixels blend into a smooth gradient. Rows run top
// down.
SpriteRef GradientSprite(const char* name, int width, int height, float (*alphaAt)(float, float)) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const float v = 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            const auto i =
                (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            rgba[i + 0] = static_cast<uint8_t>(kShadeColour.r * 255);
            rgba[i + 1] = static_cast<uint8_t>(kShadeColour.g * 255);
            rgba[i + 2] = static_cast<uint8_t>(kShadeColour.b * 255);
            rgba[i + 3] = static_cast<uint8_t>(std::lround(alphaAt(u, v) * 255));
        }
    return Sprites::FromPixels(name, width, height, std::move(rgba));
}

// Clear over the middle of the screen, darkening softly towards the edges and corners.
float VignetteAlpha(float u, float v) {
    const float dx = u * 2 - 1, dy = v * 2 - 1;
    return 0.5f * SmoothStep(0.7f, 1.42f, std::sqrt(dx * dx + dy * dy));
}

// Even over the booster bar, fading out upwards into the board.
float ShadeAlpha(float /*u*/, float v) {
    return 0.55f * (1 - SmoothStep(0.55f, 1.f, v));
}

// Makes its children's local positions world units from the board's centre while their own
// contents keep canvas units: the element sits on the board's centre at a world scale of 1, and
// each child is scaled back up to the canvas.
class BoardSpace : public Component {
public:
    Ref<Canvas> canvas;

    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow() {
        Canvas* c = canvas.get();
        if (!c) return;
        const float unit = c->transform().lossyScale().x; // world units per canvas unit
        if (unit <= 0) return;
        Transform& t = transform();
        t.SetLocalScale({1 / unit, 1 / unit, 1});
        const Vector3 plane = c->transform().position();
        t.SetPosition({Level::kShownPosition.x, Level::kShownPosition.y, plane.z});
        for (Transform* child : t.children())
            child->SetLocalScale({unit, unit, 1});
    }
};

// Keeps the plate under the text wherever the text is put, and only while it shows.
class TextPlate : public Component {
public:
    Ref<Text> text;

    void LateUpdate() override {
        Text* label = text.get();
        if (!label) return;
        const bool shown = label->gameObject().activeSelf();
        for (Transform* child : transform().children())
            child->gameObject().SetActive(shown);
        if (shown) transform().SetLocalPosition(label->transform().localPosition());
    }
};

Tween FadeRenderer(SpriteRenderer& renderer, float to, float duration) {
    SpriteRenderer* r = &renderer;
    return Tweens::To<float>([r] { return r->color.a; }, [r](float a) { r->color.a = a; }, to,
                             duration)
        .SetLink(renderer.gameObject());
}

Transform& AddHand(Engine& engine, Transform& parent) {
    SceneObject& hand = engine.CreateObject("Hand", &parent);

    // A ripple where the fingertip lands.
    SceneObject& ripple = engine.CreateObject("Ripple", &hand.transform());
    auto& rippleView = ripple.AddComponent<SpriteRenderer>();
    rippleView.sprite = Sprites::Get("fx_ring");
    rippleView.SetSortingLayerName("Foreground");
    rippleView.sortingOrder = kOrderHand - 1;
    rippleView.color = {kMarkerColour.r, kMarkerColour.g, kMarkerColour.b, 0};

    SceneObject& finger = engine.CreateObject("Finger", &hand.transform());
    auto& fingerView = finger.AddComponent<SpriteRenderer>();
    fingerView.sprite = Sprites::Get("tutorial_hand");
    fingerView.SetSortingLayerName("Foreground");
    fingerView.sortingOrder = kOrderHand;
    Transform& f = finger.transform();
    f.SetLocalPosition(kFingerRest);
    f.SetLocalScale({kHandScale, kHandScale, 1});
    f.SetLocalEulerAngles({0, 0, 12});

    Transform& r = ripple.transform();
    r.SetLocalScale({kRippleStart, kRippleStart, 1});
    Tweens::NewSequence()
        .Append(DOLocalMove(f, kFingerPress, 0.28f).SetEase(Ease::OutQuad))
        .Join(DOScale(f, kHandScale * kPressedScale, 0.28f).SetEase(Ease::OutQuad))
        .AppendCallback([&r, &rippleView] {
            r.SetLocalScale({kRippleStart, kRippleStart, 1});
            rippleView.color.a = 1;
        })
        .Append(DOScale(r, kRippleEnd, 0.45f).SetEase(Ease::OutQuad))
        .Join(FadeRenderer(rippleView, 0, 0.45f))
        .Join(DOLocalMove(f, kFingerRest, 0.4f).SetEase(Ease::InOutSine).SetDelay(0.1f))
        .Join(DOScale(f, kHandScale, 0.4f).SetEase(Ease::InOutSine).SetDelay(0.1f))
        .AppendInterval(0.3f)
        .SetLoops(-1)
        .SetLink(hand);
    hand.SetActive(false);
    return hand.transform();
}

Transform& AddHoleMarker(Engine& engine, Transform& parent) {
    SceneObject& marker = engine.CreateObject("Hole Marker", &parent);
    auto& ring = marker.AddComponent<SpriteRenderer>();
    ring.sprite = Sprites::Get("fx_ring");
    ring.SetSortingLayerName("Foreground");
    ring.sortingOrder = kOrderMarker;
    ring.color = kMarkerColour;
    marker.transform().SetLocalScale({0.75f, 0.75f, 1});
    DOScale(marker.transform(), 1.05f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    FadeRenderer(ring, 0.45f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    marker.SetActive(false);
    return marker.transform();
}

struct Overlays {
    SceneObject* shade = nullptr;
    SceneObject* vignette = nullptr;
    Text* text = nullptr;
};

Overlays AddCanvasParts(Engine& engine, Camera& camera) {
    Canvas& canvas = hud::AddCanvas(engine, "Tutorial Canvas", kOrderCanvas);
    canvas.renderMode = RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    Transform& root = canvas.transform();
    Overlays out;

    SceneObject& vignette = CreateUIObject("Tutorial Overlay", &root);
    RectOf(vignette).Stretch();
    auto& vignetteImage = vignette.AddComponent<Image>();
    vignetteImage.sprite = GradientSprite("tutorial_vignette", 36, 64, VignetteAlpha);
    vignetteImage.raycastTarget = false;
    vignette.SetActive(false);
    out.vignette = &vignette;

    // Only a look: the boosters ignore presses while the tutorial runs, and the shade reaches
    // over the foot of the board, where a step's piece may be.
    SceneObject& shade = CreateUIObject("Gameplay UI Overlay", &root);
    RectTransform& shadeRect = RectOf(shade);
    shadeRect.SetAnchors({0, 0}, {1, 0});
    shadeRect.SetPivot({0.5f, 0});
    shadeRect.SetSizeDelta({0, kShadeHeight});
    shadeRect.SetAnchoredPosition({0, 0});
    auto& shadeImage = shade.AddComponent<Image>();
    shadeImage.sprite = GradientSprite("tutorial_shade", 4, 64, ShadeAlpha);
    shadeImage.raycastTarget = false;
    shade.SetActive(false);
    out.shade = &shade;

    SceneObject& board = CreateUIObject("Board Space", &root);
    RectOf(board).SetSizeDelta({0, 0});
    board.AddComponent<BoardSpace>().canvas = &canvas;

    SceneObject& plate = CreateUIObject("Text Plate", &board.transform());
    RectOf(plate).SetSizeDelta({0, 0});
    Image& plateImage =
        hud::AddImage(plate.transform(), "Plate", "banner_level", kCentre, {}, kPlateSize, true);
    plateImage.raycastTarget = false;
    plateImage.gameObject().SetActive(false);

    Text& text = hud::AddLabel(board.transform(), "Tutorial Text", "", kCentre, {}, kTextSize,
                               kFontSize, Color::white(), kOutline, "Lato-Black");
    text.resizeTextForBestFit = true;
    text.resizeTextMinSize = 32;
    text.resizeTextMaxSize = kFontSize;
    text.lineSpacing = 0.95f;
    text.gameObject().SetActive(false);
    plate.AddComponent<TextPlate>().text = &text;
    out.text = &text;
    return out;
}

} // namespace

TutorialController& AddTutorialView(Engine& engine, Camera& camera) {
    SceneObject& root = engine.CreateObject("Tutorial");
    Transform& hand = AddHand(engine, root.transform());
    Transform& marker = AddHoleMarker(engine, root.transform());
    const Overlays overlays = AddCanvasParts(engine, camera);

    SceneObject& controllerObject = engine.CreateObject("Tutorial Controller", &root.transform());
    controllerObject.SetActive(false);
    auto& controller = controllerObject.AddComponent<TutorialController>();
    controller.root = &root;
    controller.hand = &hand;
    controller.vfxHole = &marker;
    controller.txtTut = overlays.text;
    controller.uiGameplayOverlay = overlays.shade;
    controller.tutorialOverlay = overlays.vignette;
    root.SetActive(false);
    return controller;
}
