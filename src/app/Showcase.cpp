#include "app/Showcase.h"

#include "app/BoardView.h"
#include "app/HudBuild.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Half the view height: the board (9.28 units wide) with a margin at 9:16, and room above and
// below it for the HUD and the booster bar.
using boardview::kViewHalfHeight;
constexpr Vector3 kBoardCentre{0, -0.5f, 0};

// Drawing order of the world, back to front; planks sit between the holes and the bolts at
// their layer number.
constexpr int kOrderBackground = -200;
constexpr int kOrderBoard = -100;
constexpr int kOrderBoardHole = -50;
constexpr int kOrderItem = 40;
constexpr int kOrderBolt = 50;

Color Hex(const char* html) {
    Color c;
    Color::TryParseHtml(html, c);
    return c;
}

// The layer colours planks take, Bar1 first.
const Color kLayerColours[] = {Hex("#F2545B"), Hex("#3FA9F5"), Hex("#5BCB3C"), Hex("#FFC83D"),
                               Hex("#9B6BE8"), Hex("#FF8A3D"), Hex("#2EC4B6"), Hex("#FF6FB5"),
                               Hex("#A4D83A"), Hex("#5C6CF2")};
using hud::AddButton;
using hud::AddCanvas;
using hud::AddImage;
using hud::AddLabel;
using hud::kInk;

SpriteRenderer& AddSprite(SceneObject& object, const char* sprite, int order,
                          Color color = Color::white()) {
    auto& r = object.AddComponent<SpriteRenderer>();
    r.sprite = Sprites::Get(sprite);
    r.sortingOrder = order;
    r.color = color;
    return r;
}

SceneObject& SpriteObject(const char* name, Transform* parent, const char* sprite, Vector3 position,
                          int order, Color color = Color::white()) {
    SceneObject& o = Engine::Current().CreateObject(name, parent);
    o.transform().SetLocalPosition(position);
    AddSprite(o, sprite, order, color);
    return o;
}

// One plank: a sorting group at its layer, a shadow and the view cut by a mask at every hole,
// and the hole rims tinted with the plank's colour.
struct PlankLook {
    const char* name;
    const char* sprite;
    Vector2 centre;
    float angle = 0;
    Vector2 size;                // sliced size; zero draws the sprite at its own size
    float scale = 1;             // for pieces drawn at their own size
    int layer = 1;               // 1..10
    std::vector<Vector2> holes;  // in the plank's own units
    const char* glass = nullptr; // an extra view drawn under the main one
};

Transform& AddPlank(Transform& board, const PlankLook& look) {
    SceneObject& root = Engine::Current().CreateObject(look.name, &board);
    root.transform().SetLocalPosition({look.centre.x, look.centre.y, 0});
    root.transform().SetLocalEulerAngles({0, 0, look.angle});
    root.transform().SetLocalScale({look.scale, look.scale, 1});
    root.AddComponent<SortingGroup>().sortingOrder = look.layer;
    const Color colour = kLayerColours[(look.layer - 1) % 10];
    const bool sliced = look.size.x > 0;

    auto view = [&](const char* name, const char* sprite, Vector3 offset, int order, Color c) {
        SceneObject& o = SpriteObject(name, &root.transform(), sprite, offset, order, c);
        auto& r = *o.GetComponent<SpriteRenderer>();
        if (sliced) {
            r.drawMode = SpriteDrawMode::Sliced;
            r.size = look.size;
        }
        r.maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
        return &o;
    };
    view("Shadow", look.sprite, {0.03f, -0.08f, 0}, 0, {0, 0, 0, 0.28f});
    if (look.glass) view("Glass", look.glass, {}, 1, {colour.r, colour.g, colour.b, 0.85f});
    // A piece whose main sprite is an outline keeps its own colours.
    view("View", look.sprite, {}, 2, look.glass ? Color::white() : colour);

    for (size_t i = 0; i < look.holes.size(); ++i) {
        const Vector2 h = look.holes[i];
        SceneObject& hole =
            Engine::Current().CreateObject("Hole " + std::to_string(i), &root.transform());
        hole.transform().SetLocalPosition({h.x, h.y, 0});
        hole.transform().SetLocalScale({1 / look.scale, 1 / look.scale, 1});
        hole.AddComponent<SpriteMask>().sprite = Sprites::Get("hole_mask");
        SpriteObject("Rim", &hole.transform(), "bar_hole", {}, 3, colour);
    }
    return root.transform();
}

void AddBoardHole(Transform& board, Vector2 at, const char* sprite = "board_hole") {
    SpriteObject("Board Hole", &board, sprite, {at.x, at.y, 0}, kOrderBoardHole);
}

// A bolt seen from above with its shadow; a picked-up bolt leans back and glows.
void AddBolt(Transform& board, Vector2 at, bool locked = false, bool picked = false) {
    AddBoardHole(board, at);
    SceneObject& bolt = Engine::Current().CreateObject("Bolt", &board);
    bolt.transform().SetLocalPosition({at.x, at.y, 0});
    if (picked) {
        SpriteObject("Highlight", &bolt.transform(), "bolt_highlight", {}, kOrderBolt);
        bolt.transform().SetLocalPosition({at.x, at.y + 0.12f, 0});
        bolt.transform().SetLocalEulerAngles({35, 0, 0});
    }
    SpriteObject("Shadow", &bolt.transform(), "bolt_shadow", {0.03f, picked ? -0.2f : -0.06f, 0},
                 kOrderBolt + 1);
    SpriteObject("Head", &bolt.transform(), locked ? "bolt_locked" : "bolt", {}, kOrderBolt + 2);
    if (locked)
        SpriteObject("Lock", &bolt.transform(), "padlock", {0.2f, -0.18f, 0}, kOrderBolt + 3);
}

void BuildBoard(Engine& engine) {
    boardview::AddBoardCamera(engine, {0, 0, -10});

    SceneObject& background =
        SpriteObject("Background", nullptr, "background_game", {}, kOrderBackground);
    // Drawn for the reference screen: 1080 x 1920 pixels over the view height.
    const float backgroundScale = 2 * kViewHalfHeight / 19.2f * 1.1f;
    background.transform().SetLocalScale({backgroundScale, backgroundScale, 1});

    SceneObject& boardObject = SpriteObject("Board", nullptr, "board", kBoardCentre, kOrderBoard);
    Transform& board = boardObject.transform();

    // The pause popup covers the middle of the board, so the pieces sit above and below it.
    // Free holes waiting for a bolt, a locked one and one to buy.
    for (Vector2 h : {Vector2{-0.3f, 5.55f}, Vector2{3.85f, 5.55f}, Vector2{-1.2f, 3.5f},
                      Vector2{3.85f, -2.95f}, Vector2{-2.6f, -2.95f}})
        AddBoardHole(board, h);
    AddBoardHole(board, {-3.85f, -6.1f}, "hole_locked");
    AddBoardHole(board, {3.85f, -6.1f}, "hole_bonus");

    // A caged kitten on its bar: the pet sits behind the cage, the bolts on the cage's tray.
    {
        Transform& cage = AddPlank(board, {"Cage Bar", "cage", {-2.95f, 4.45f}, 0, {}, 1, 5, {}});
        SceneObject& pet = SpriteObject("Kitten", &cage, "pet_cat_trapped", {0, -0.05f, 0}, -5);
        pet.AddComponent<SortingGroup>().sortingOrder = -5;
        AddBolt(board, {-3.4f, 3.71f});
        AddBolt(board, {-2.5f, 3.71f});
    }

    // Two planks pinned together by one bolt, the upper one drawn over the lower; the far end of
    // the upper plank is locked, and the lower plank's free end has its bolt picked up.
    const Vector2 locked{-1.1f, 4.75f}, shared{1.9f, 4.75f}, lifted{3.55f, 3.45f};
    AddPlank(board, {"Red Plank",
                     "plank",
                     {(locked.x + shared.x) / 2, locked.y},
                     0,
                     {shared.x - locked.x + 0.7f, 0.7f},
                     1,
                     2,
                     {{-(shared.x - locked.x) / 2, 0}, {(shared.x - locked.x) / 2, 0}}});
    const float blueLength = std::hypot(lifted.x - shared.x, lifted.y - shared.y);
    AddPlank(board, {"Blue Plank",
                     "plank",
                     {(shared.x + lifted.x) / 2, (shared.y + lifted.y) / 2},
                     std::atan2(lifted.y - shared.y, lifted.x - shared.x) * 180 / 3.14159265f,
                     {blueLength + 0.7f, 0.7f},
                     1,
                     1,
                     {{-blueLength / 2, 0}, {blueLength / 2, 0}}});
    AddBolt(board, locked, true);
    AddBolt(board, shared);
    AddBolt(board, lifted, false, true);
    SpriteObject("Time Item", &board, "time_item", {0.45f, 3.75f, 0}, kOrderItem);

    // Below the popup: a swinging plank, an L with a turbine, a square and a long plank that has
    // lost one bolt already (its empty hole shows the board through it).
    const Vector2 greenTop{-3.7f, -3.4f}, greenLow{-1.6f, -5.0f};
    const float greenLength = std::hypot(greenLow.x - greenTop.x, greenLow.y - greenTop.y);
    AddPlank(board,
             {"Green Plank",
              "plank",
              {(greenTop.x + greenLow.x) / 2, (greenTop.y + greenLow.y) / 2},
              std::atan2(greenLow.y - greenTop.y, greenLow.x - greenTop.x) * 180 / 3.14159265f,
              {greenLength + 0.7f, 0.7f},
              1,
              4,
              {{-greenLength / 2, 0}, {greenLength / 2, 0}}});
    AddBolt(board, greenTop);
    AddBolt(board, greenLow);
    {
        Transform& l = AddPlank(board, {"L Piece",
                                        "plank_l",
                                        {1.05f, -4.35f},
                                        0,
                                        {},
                                        1,
                                        6,
                                        {{-0.65f, 0.65f}, {0.65f, -0.65f}}});
        SpriteObject("Turbine", &l, "turbine_base", {-0.62f, -0.62f, 0}, 4);
        SceneObject& blades = SpriteObject("Blades", &l, "turbine_blades", {-0.62f, -0.62f, 0}, 5);
        blades.transform().SetLocalEulerAngles({0, 0, 18});
        AddBolt(board, {0.4f, -3.7f});
        AddBolt(board, {1.7f, -5.0f});
    }
    AddPlank(board, {"Square", "square", {3.3f, -4.2f}, 12, {1.1f, 1.1f}, 1, 3, {{0, 0}}});
    AddBolt(board, {3.3f, -4.2f});
    AddPlank(board, {"Long Plank",
                     "plank_long",
                     {0.0f, -5.75f},
                     0,
                     {5.8f, 0.7f},
                     1,
                     8,
                     {{-2.55f, 0}, {2.55f, 0}}});
    AddBolt(board, {-2.55f, -5.75f});
    AddBoardHole(board, {2.55f, -5.75f});

    SceneObject& key = SpriteObject("Key", &board, "key", {-0.75f, -3.45f, 0}, kOrderItem);
    key.transform().SetLocalEulerAngles({0, 0, -18});
}

// UI ----------------------------------------------------------------------------------------

void BuildHud(Engine& engine, SceneObject& popup) {
    Transform& hud = AddCanvas(engine, "HUD", 0).transform();
    const Vector2 top{0.5f, 1}, bottom{0.5f, 0};

    Image& bar = AddImage(hud, "Top Bar", "panel_hud", top, {0, -105}, {1080, 220}, true);
    RectOf(bar.gameObject()).SetAnchors({0, 1}, {1, 1});
    RectOf(bar.gameObject()).SetSizeDelta({0, 220});

    Button& pause =
        AddButton(hud, "Pause", "button_round_blue", {0, 1}, {105, -105}, {124, 124}, false);
    AddImage(pause.transform(), "Icon", "icon_pause", {0.5f, 0.5f}, {0, 2}, {70, 70});
    Ref<SceneObject> shown(&popup);
    pause.onClick.Add([shown] {
        if (SceneObject* o = shown.get()) o->SetActive(true);
    });

    AddImage(hud, "Timer", "timer_normal", top, {0, -105}, {330, 121});
    AddLabel(hud, "Time", "01:47", top, {41, -105}, {200, 64}, 50);

    AddImage(hud, "Tickets Plate", "panel_inner", {1, 1}, {-150, -105}, {230, 84}, true);
    AddImage(hud, "Ticket", "ticket_small", {1, 1}, {-240, -105}, {84, 63});
    AddLabel(hud, "Tickets", "1,250", {1, 1}, {-128, -105}, {150, 70}, 44, kInk);

    AddImage(hud, "Level Plate", "banner_level", top, {0, -290}, {460, 110}, true);
    AddLabel(hud, "Level", "Level 12", top, {0, -290}, {400, 90}, 54, Color::white(), 3);

    const char* boosters[] = {"booster_undo", "booster_unscrew", "booster_unlock_hole",
                              "booster_bonus_time", "booster_retry"};
    const char* counts[] = {"3", "1", "2", "5", "1"};
    for (int i = 0; i < 5; ++i) {
        const Vector2 at{-400.0f + 200.0f * static_cast<float>(i), 120};
        Button& slot = AddButton(hud, boosters[i], "booster_slot", bottom, at, {170, 170}, false);
        AddImage(slot.transform(), "Icon", boosters[i], {0.5f, 0.5f}, {0, 4}, {140, 140});
        AddImage(slot.transform(), "Badge", "booster_count_badge", {1, 1}, {-18, -20}, {62, 62});
        AddLabel(slot.transform(), "Count", counts[i], {1, 1}, {-18, -19}, {60, 60}, 38);
    }
}

SceneObject& BuildPausePopup(Engine& engine) {
    Canvas& canvas = AddCanvas(engine, "Pause Popup", 10);
    Transform& root = canvas.transform();
    const Vector2 centre{0.5f, 0.5f};

    Image& dim = AddImage(root, "Dim", "panel_dim", centre, {}, {});
    RectOf(dim.gameObject()).Stretch();
    dim.SetColor({0, 0, 0, 0.4f});

    Image& panel = AddImage(root, "Panel", "panel_popup", centre, {0, -10}, {760, 480}, true);
    Transform& p = panel.transform();
    AddImage(p, "Glow", "popup_glow", {0.5f, 1}, {0, -10}, {520, 260}).SetColor({1, 1, 1, 0.35f});
    AddImage(p, "Ribbon", "panel_header", {0.5f, 1}, {0, 0}, {660, 140}, true);
    AddLabel(p, "Title", "PAUSED", {0.5f, 1}, {0, 6}, {520, 96}, 62, Color::white(), 4);

    Button& close = AddButton(p, "Close", "button_close", {1, 1}, {-34, -34}, {96, 96}, false);

    // Two lines of body text, as a popup's description wraps.
    AddLabel(p, "Text", "Take a breather! Your board will wait right here.", centre, {0, 30},
             {600, 130}, 42, kInk, 0, "Lato-Bold")
        .horizontalOverflow = HorizontalWrapMode::Wrap;

    Button& resume = AddButton(p, "Resume", "button_green", {0.5f, 0}, {-165, 95}, {300, 122});
    AddLabel(resume.transform(), "Label", "RESUME", centre, {0, 6}, {280, 90}, 48, Color::white(),
             3);
    Button& home = AddButton(p, "Home", "button_red", {0.5f, 0}, {165, 95}, {300, 122});
    AddLabel(home.transform(), "Label", "HOME", centre, {0, 6}, {280, 90}, 48, Color::white(), 3);

    SceneObject& popup = canvas.gameObject();
    Ref<SceneObject> shown(&popup);
    for (Button* b : {&close, &resume, &home})
        b->onClick.Add([shown] {
            if (SceneObject* o = shown.get()) o->SetActive(false);
        });
    return popup;
}

} // namespace

void SetUpShowcase(Engine& engine) {
    BuildBoard(engine);
    SceneObject& popup = BuildPausePopup(engine);
    BuildHud(engine, popup);
}
