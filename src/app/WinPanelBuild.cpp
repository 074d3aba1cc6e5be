/*
 * Builds the win panel's object tree in code and connects it to the game. BuildWinPanel makes the
 * canvas and its WinPanel component, then runs four builders over them; each adds one full-size
 * group, stores pointers to its pieces in the panel's fields and leaves the group inactive.
 * Siblings made later draw over earlier ones, so the order of calls is also the order of layers.
 * Presses go back either to the panel itself or to the GameManager, which receives the finished
 * panel at the end.
 */
#include "app/WinPanelBuild.h"

#include "app/HudBuild.h"
#include "app/screens/PopupFrame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/GameManager.h"
#include "meta/GameService.h"
#include "meta/win/CardItem.h"
#include "meta/win/ProgressionConfigAsset.h"
#include "meta/win/StickerItem.h"
#include "meta/win/WinPanel.h"

#include <array>
#include <memory>
#include <string_view>

using namespace engine;

namespace {

using hud::kBottom;
using hud::kCentre;
using hud::kTop;
constexpr float kDimAlpha = 0.62f;
// A sticker slot on the card, and the stamp that presses the new sticker in a little larger.
constexpr float kStickerSize = 160;
constexpr float kStampSize = 230;
// The card drawn at 0.9 of its 600 x 760 art; its four wells sit 110 px either side of the
// middle, 84 px above and 134 px below it in the art.
constexpr float kCardScale = 0.9f;
// Comes to 540 x 684 canvas units.
constexpr Vector2 kCardSize{600 * kCardScale, 760 * kCardScale};
// 99 units, so the slots of a row stand at -99 and 99. At 160 wide they leave a gap of 38 between
// them.
constexpr float kWellX = 110 * kCardScale;
// 75.6 and -120.6 with up positive, so index 0 is the upper row. The rows are 196.2 apart, which
// leaves 36.2 between slots 160 high.
constexpr std::array<float, 2> kWellY{84 * kCardScale, -134 * kCardScale};

// Pictures take no presses unless they are buttons.
Image& Picture(Transform& parent, const char* name, const char* sprite, Vector2 anchor,
               Vector2 position, Vector2 size, bool sliced = false) {
    Image& image = hud::AddImage(parent, name, sprite, anchor, position, size, sliced);
    image.raycastTarget = false;
    return image;
}

// A container with no picture of its own. Stretched over its parent, it lets children anchor to
// the same edges as if they sat directly in that parent, while a single SetActive shows or hides
// them together.
SceneObject& Group(Transform& parent, const char* name) {
    SceneObject& group = CreateUIObject(name, &parent);
    RectOf(group).Stretch();
    return group;
}

// A title band over the top edge of a panel: its sprite, size and where the text sits on it.
struct Ribbon {
    const char* sprite = "panel_header";
    Vector2 size{720, 140};
    float textY = -58;
    Vector2 position{0, 10};
    int fontSize = 62;
};

// A wooden panel with a ribbon title, at the canvas centre plus `offset`.
Transform& TitledPanel(Transform& parent, const char* title, Vector2 size, Vector2 offset = {},
                       const Ribbon& look = {}) {
    Image& panel = hud::AddImage(parent, "Panel", "panel_popup", kCentre, offset, size, true);
    // The panel takes presses itself, so one that lands between its buttons does not fall through
    // to whatever lies beneath.
    panel.raycastTarget = true;
    // Only the plain header is drawn sliced; other ribbon art is stretched whole, so its size has
    // to suit its proportions. The string_view makes this compare the characters, where two plain
    // pointers would compare addresses.
    Image& ribbon = Picture(panel.transform(), "Ribbon", look.sprite, kTop, look.position,
                            look.size, look.sprite == std::string_view("panel_header"));
    // The text box grows with the font: 62 gives a height of 84, and the congratulation's 76 gives
    // 98. The text is anchored to the ribbon's top, so textY counts down from there.
    hud::AddLabel(ribbon.transform(), "Title", title, kTop, {0, look.textY},
                  {560, look.fontSize + 22.f}, look.fontSize, Color::white(), 4);
    return panel.transform();
}

// What a caller needs from a finished bar. The pointers do not own their targets; those live in
// the scene tree.
struct Bar {
    Image* fill = nullptr;
    Text* label = nullptr;
};

// A wooden trough with a green fill from the left and a count over it.
Bar AddBar(Transform& parent, const char* name, Vector2 position, Vector2 size) {
    Image& trough = Picture(parent, name, "progress_bg", kTop, position, size, true);
    Image& fill = Picture(trough.transform(), "Fill", "progress_fill", kCentre, {}, size);
    // The fill is as large as the trough and is cut off by its amount instead of being resized, so
    // its art is not squeezed. On a bar 560 wide, an amount of 0.25 shows the left 140 units.
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillOrigin = Image::Left;
    fill.SetFillAmount(0);
    Text& label = hud::AddLabel(trough.transform(), "Count", "0/0", kCentre, {0, 2},
                                {size.x - 40, size.y}, 44, Color::white(), 4);
    return {&fill, &label};
}

// One slot, layered from the bottom up as burst, hidden sticker, sticker and stamp. The order of
// creation makes the layers, so a new picture has to be inserted at its proper depth.
StickerItem& AddSticker(Transform& row, const char* name, float x) {
    SceneObject& slot = CreateUIObject(name, &row);
    hud::Place(slot, kCentre, {x, 0}, {kStickerSize, kStickerSize});
    auto& item = slot.AddComponent<StickerItem>();
    // The burst goes under the sticker it stamps.
    SceneObject& fx = CreateUIObject("Stamp FX", &slot.transform());
    hud::Place(fx, kCentre, {}, {250, 250});
    Picture(fx.transform(), "Burst", "win_stamp_fx", kCentre, {}, {250, 250});
    // One group alpha can fade the burst and anything added beneath it together.
    fx.AddComponent<CanvasGroup>();
    fx.SetActive(false);
    item.stampFX = &fx;
    item.hiddenImage =
        &Picture(slot.transform(), "Hidden", "card_sticker_hidden", kCentre, {}, {144, 144});
    // Slightly larger than the hidden picture's 144, so it covers that one. Keeping the aspect
    // lets sticker art of another shape fit into the square undistorted.
    item.stickerImage =
        &Picture(slot.transform(), "Sticker", "card_sticker_hidden", kCentre, {}, {168, 168});
    item.stickerImage->preserveAspect = true;
    item.stampIcon = &Picture(slot.transform(), "Stamp", "card_sticker_hidden", kCentre, {},
                              {kStampSize, kStampSize});
    item.stampIcon->preserveAspect = true;
    item.stampIcon->SetColor({1, 1, 1, 0.85f});
    // Only the stamp's own object is switched off; the slot and its other pictures stay active.
    item.stampIcon->gameObject().SetActive(false);
    return item;
}

// The card: its background and two rows of two sticker slots.
CardItem& AddCard(Transform& parent, Vector2 position, CanvasGroup*& fade) {
    Image& back = Picture(parent, "Card", "card_meadow", kTop, position, kCardSize);
    // The function already returns the CardItem, so the caller gets the group for fading the whole
    // card through this reference parameter.
    fade = &back.gameObject().AddComponent<CanvasGroup>();
    auto& card = back.gameObject().AddComponent<CardItem>();
    card.background = &back;
    card.defaultHiddenSticker = Sprites::Get("card_sticker_hidden");
    // The card's name plate, 292 px above its middle in the art.
    hud::AddLabel(back.transform(), "Title", "NEW STICKER!", kCentre, {0, 292 * kCardScale},
                  {262, 56}, 34, hud::kInk, 0, "Lato-Black");
    for (int r = 0; r < 2; ++r) {
        SceneObject& row = CreateUIObject(r == 0 ? "Row 1" : "Row 2", &back.transform());
        // A row is as wide as the card and centred on it, so the slots' x offsets count from the
        // card's middle.
        hud::Place(row, kCentre, {0, kWellY[r]}, {kCardSize.x, kStickerSize});
        card.rows[r] = &row;
        auto& list = r == 0 ? card.stickersRow1 : card.stickersRow2;
        // Left before right, so index 0 of each list is the left slot.
        list.emplace_back(&AddSticker(row.transform(), "Sticker 1", -kWellX));
        list.emplace_back(&AddSticker(row.transform(), "Sticker 2", kWellX));
    }
    return card;
}

// The three pictures share a centre 120 above the canvas's middle and shrink from 760 to 360, so
// each smaller one lies over the larger one before it.
void BuildCheck(WinPanel& panel, Transform& root) {
    SceneObject& check = Group(root, "Check");
    Picture(check.transform(), "Shine", "shine", kCentre, {0, 120}, {760, 760});
    Picture(check.transform(), "Glow", "popup_glow", kCentre, {0, 120}, {560, 560});
    Picture(check.transform(), "Mark", "win_check", kCentre, {0, 120}, {360, 360});
    check.SetActive(false);
    panel.checkGO = &check;
}

void BuildCongrats(WinPanel& panel, Transform& root) {
    SceneObject& congrats = Group(root, "Congrats");
    Picture(congrats.transform(), "Shine", "shine", kCentre, {0, 330}, {1000, 1000});
    // The band's text centre sits 122 px under the ribbon's top in the art.
    const Ribbon banner{"win_congrats_ribbon", {900, 260}, -122, {0, 90}, 76};
    Transform& body =
        TitledPanel(congrats.transform(), "WELL DONE!", {940, 1250}, {0, -110}, banner);
    panel.timeText = &hud::AddLabel(body, "Time", "YOU TOOK 0 SECONDS", kTop, {0, -128}, {820, 80},
                                    52, hud::kInk, 0, "Lato-Black");
    // A longer time shrinks from 52 down to 30 to stay within the 820 width.
    panel.timeText->resizeTextForBestFit = true;
    panel.timeText->resizeTextMinSize = 30;
    panel.timeText->resizeTextMaxSize = 52;
    CanvasGroup* fade = nullptr;
    // Positions refer to the card's centre, so half its height is added to put its top edge 190
    // below the panel's top: -190 - 342 = -532.
    CardItem& card = AddCard(body, {0, -190 - kCardSize.y / 2}, fade);
    card.gameObject().SetActive(false);
    panel.cardItem = &card;
    panel.canvasGroupCardItem = fade;
    // The pet takes up the same part of the panel as the card, with centres 520 and 532 below the
    // top. Both start switched off.
    Image& pet = Picture(body, "Pet", "pet_cat_icon", kTop, {0, -520}, {360, 360});
    pet.preserveAspect = true;
    pet.gameObject().SetActive(false);
    panel.petImageGO = &pet.gameObject();
    Button& next = popup::AddTextButton(body, "Continue", "button_green", "CONTINUE", kBottom,
                                        {0, 120}, {520, 150}, 62);
    next.onClick.Add(panel, [&panel] { panel.ContinueResult(); });
    congrats.SetActive(false);
    panel.congratsGO = &congrats;
}

void BuildProgression(WinPanel& panel, GameManager& controller, Transform& root) {
    SceneObject& screen = Group(root, "Level Complete");
    // The panel keeps the CanvasGroup and not the bare object, so it can fade the screen as well
    // as reach its object.
    panel.LevelCompleteScreen = &screen.AddComponent<CanvasGroup>();
    Transform& body = TitledPanel(screen.transform(), "PROGRESS", {900, 880}, {0, 190});

    popup::AddBodyText(body, "Range Caption", "Levels to the ticket reward", kTop, {-95, -140},
                       {580, 70}, 44);
    // Shifted left to make room for the ticket box: the bar spans -375 to 185 and the box 196 to
    // 404.
    Bar range = AddBar(body, "Range Progress", {-95, -240}, {560, 70});
    panel.progress = range.fill;
    panel.txtTicked = range.label;
    Image& box = Picture(body, "Ticket Box", "win_ticket_box", kTop, {300, -225}, {208, 160});
    // The box's brass plate, 46 px above its bottom in the art.
    panel.txtTickedAmount = &hud::AddLabel(box.transform(), "Amount", "X0", kBottom, {0, 37},
                                           {150, 50}, 40, Color::white(), 4);
    panel.tickedBox = &box.gameObject();

    // The sticker caption, icon and bar sit in a group of their own, so they can be hidden
    // together without touching the ticket bar above.
    SceneObject& stickers = Group(body, "Sticker Progress");
    popup::AddBodyText(stickers.transform(), "Sticker Caption", "Stickers on this card", kTop,
                       {0, -375}, {760, 70}, 44);
    Picture(stickers.transform(), "Icon", "card_sticker_hidden", kTop, {-330, -480}, {110, 110});
    Bar sticker = AddBar(stickers.transform(), "Sticker Bar", {65, -480}, {600, 70});
    panel.stickerProgress = sticker.fill;
    panel.txtStickerProgress = sticker.label;
    panel.unlockStickerGroup = &stickers;

    // The player goes on from here once the range's reward, if any, is claimed.
    Ref<GameManager> game(&controller);
    Button& next = popup::AddTextButton(body, "Next Level", "button_green", "NEXT LEVEL", kBottom,
                                        {0, 110}, {520, 150}, 62);
    // The handler holds its own copy of the Ref and tests it at each press, so an empty Ref makes
    // the press do nothing.
    next.onClick.Add(panel, [game] {
        if (game) game->NextLevelBtn(false);
    });
    screen.SetActive(false);
}

void BuildRewardPopup(WinPanel& panel, GameManager& controller, Transform& root) {
    SceneObject& popupObject = Group(root, "Reward Popup");
    Image& dim = hud::AddImage(popupObject.transform(), "Dim", "panel_dim", kCentre, {}, {});
    // The picture was added with no size; stretching it is what makes it cover the canvas.
    RectOf(dim.gameObject()).Stretch();
    dim.SetColor({0, 0, 0, 0.45f});
    // Catches presses around the popup, so the progression screen's button beneath cannot be
    // pressed while the reward waits.
    dim.raycastTarget = true;
    Transform& body = TitledPanel(popupObject.transform(), "REWARD", {760, 660}, {0, -80});
    Picture(body, "Shine", "shine", kTop, {0, -220}, {460, 460});
    Picture(body, "Ticket", "ticket", kTop, {0, -200}, {240, 180});
    panel.txtRewardAmount =
        &hud::AddLabel(body, "Amount", "X0", kTop, {0, -350}, {400, 90}, 72, Color::white(), 5);
    Ref<GameManager> game(&controller);
    Button& claim = popup::AddTextButton(body, "Claim", "button_green", "CLAIM", kBottom, {0, 110},
                                         {440, 150}, 62);
    claim.onClick.Add(panel, [game] {
        if (game) game->ClaimTicked();
    });
    popupObject.SetActive(false);
    panel.rewardPopup = &popupObject;
}

} // namespace

// Expects a controller that is already built, since the panel and two of the button handlers are
// tied to it here.
void BuildWinPanel(Engine& engine, GameManager& controller) {
    Canvas& canvas = hud::AddCanvas(engine, "Win Panel", popup::kOrderScreen);
    Transform& root = canvas.transform();
    auto& panel = canvas.gameObject().AddComponent<WinPanel>();
    panel.gameManager = &controller;

    // Made first so that it lies beneath the four groups. It is separate from them, so the same
    // shade can stay up while one group gives way to another.
    SceneObject& backdrop = Group(root, "Backdrop");
    Image& dim = backdrop.AddComponent<Image>();
    dim.sprite = Sprites::Get("panel_dim");
    dim.SetColor({0, 0, 0, kDimAlpha});
    // Stops presses from reaching the board while the shade is up.
    dim.raycastTarget = true;
    backdrop.SetActive(false);
    panel.backdrop = &backdrop;

    BuildCheck(panel, root);
    BuildCongrats(panel, root);
    BuildProgression(panel, controller, root);
    // Last, so the reward and its own shade cover the progression screen.
    BuildRewardPopup(panel, controller, root);

    // Handed over only after the builders have run, so the controller receives a panel whose
    // fields are already set.
    controller.WinPanel = &panel;
    controller.progressionConfigAsset = ProgressionConfigAsset::Shipped();
}
