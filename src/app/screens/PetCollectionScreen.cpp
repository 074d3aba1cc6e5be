// The pet album: the wooden popup with a large preview of the selected pet above a scrolling grid
// of pet cards, three to a row.

#include "app/HudBuild.h"
#include "app/screens/PopupFrame.h"
#include "app/screens/ScreenTemplates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingGrid.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/VisualStateSwitcher.h"
#include "meta/pets/PetCollection.h"
#include "meta/pets/PetItem.h"

namespace screens {

using namespace engine;

namespace {

// Between the top of the screen and the advert banner along the bottom (about 150 units), with
// a margin above the banner.
constexpr Vector2 kPanelSize{980, 1640};
constexpr Vector2 kPanelOffset{0, 35};
// The album tile art is 300 x 340; cells draw it at 0.84.
constexpr Vector2 kCellSize{252, 286};
constexpr Vector2 kCellSpacing{30, 24};
constexpr Vector2 kGridSize{860, 940};
constexpr float kPreviewSize = 500;
// A locked pet shows as a dark silhouette on the grey tile.
constexpr Color kSilhouette{0.30f, 0.28f, 0.28f, 0.85f};
constexpr Color kLockedText{0.45f, 0.42f, 0.40f, 1};

// One pet tile: the tile (grey while locked), the pet's portrait standing on the tile's floor
// shade, its name (or unlock level) in the name band, the gold rim when selected and the lock of
// a locked pet.
void BuildPetItem(SceneObject& root) {
    RectOf(root);
    PetItem& item = root.AddComponent<PetItem>();

    Button& card = hud::AddButton(root.transform(), "Card", "album_item_bg", kCentre, {0, 0},
                                  kCellSize, false);
    popup::AddPressEffect(card);
    card.onClick.Add(item, [&item] { item.OnClicked(); });
    Image& tile = *card.gameObject().GetComponent<Image>();

    Image& icon =
        hud::AddImage(card.transform(), "Icon", "pet_cat_icon", kTop, {0, -112}, {156, 156});
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    Text& name =
        hud::AddLabel(card.transform(), "Name", "", kBottom, {0, 56}, {186, 44}, 36, hud::kInk);
    name.resizeTextForBestFit = true;
    name.resizeTextMinSize = 24;
    name.resizeTextMaxSize = 36;
    Image& lock = hud::AddImage(card.transform(), "Lock", "icon_lock", kTop, {0, -120}, {72, 84});
    lock.preserveAspect = true;
    lock.raycastTarget = false;
    Image& rim = hud::AddImage(card.transform(), "Highlight", "album_item_selected", kCentre,
                               {0, 0}, kCellSize);
    rim.raycastTarget = false;

    const SpriteRef open = Sprites::Get("album_item_bg");
    const SpriteRef locked = Sprites::Get("album_item_locked");
    VisualStateSwitcher& states = root.AddComponent<VisualStateSwitcher>();
    const auto look = [&](const char* stateName, const SpriteRef& tileSprite, Color iconColour,
                          Color textColour) -> VisualStateSwitcher::State& {
        VisualStateSwitcher::State& state = states.AddState(stateName);
        state.sprites = {{Ref<Image>(&tile), tileSprite}};
        state.colors = {{Ref<Graphic>(&icon), iconColour}, {Ref<Graphic>(&name), textColour}};
        return state;
    };
    look("normal", open, Color::white(), hud::kInk);
    look("selected", open, Color::white(), hud::kInk).activeObjects = {
        Ref<SceneObject>(&rim.gameObject())};
    look("locked", locked, kSilhouette, kLockedText).activeObjects = {
        Ref<SceneObject>(&lock.gameObject())};
    states.defaultState = PetItem::kStateNormal;

    item.petName = &name;
    item.icon = &icon;
    item.visualState = &states;
    item.selectedGlow = &rim;
}

void BuildPetCollection(SceneObject& root) {
    popup::Frame f =
        popup::Build(root, popup::kOrderPopup, "PET ALBUM", kPanelSize, true, kPanelOffset);
    PetCollection& screen = root.AddComponent<PetCollection>();
    Transform& panel = *f.panel;

    // The preview and the grid fade in together once the popup has shown.
    SceneObject& content = CreateUIObject("Content", &panel);
    RectTransform& contentRect = RectOf(content);
    contentRect.SetAnchors({0, 0}, {1, 1});
    contentRect.SetSizeDelta({0, 0});
    screen.canvasGroup = &content.AddComponent<CanvasGroup>();
    Transform& body = content.transform();

    // The selected pet stands on the podium of the preview stage.
    Image& stage = hud::AddImage(body, "PreviewStage", "album_preview_bg", kTop, {0, -370},
                                 {kPreviewSize, kPreviewSize});
    stage.raycastTarget = false;
    Image& preview =
        hud::AddImage(stage.transform(), "Preview", "pet_cat_icon", kCentre, {0, 6}, {310, 310});
    preview.preserveAspect = true;
    preview.raycastTarget = false;
    screen.petPreview = &preview;
    Image& lock =
        hud::AddImage(stage.transform(), "Lock", "icon_lock", kCentre, {0, 40}, {144, 168});
    lock.preserveAspect = true;
    lock.raycastTarget = false;
    screen.lockIcon = &lock.gameObject();
    screen.previewName = &hud::AddLabel(stage.transform(), "Name", "", kBottom, {0, 36}, {440, 70},
                                        56, Color::white(), 4);

    // The grid scrolls inside a cut-out window of its own.
    Image& window =
        hud::AddImage(body, "PetList", "panel_inner", kTop, {0, -1100}, kGridSize, true);
    window.SetColor({0.93f, 0.86f, 0.74f, 1});
    window.gameObject().AddComponent<RectMask2D>();
    ScrollList& scroll = window.gameObject().AddComponent<ScrollList>();
    scroll.movementType = ScrollList::MovementType::Elastic;
    SceneObject& list = CreateUIObject("Content", &window.transform());
    RectTransform& listRect = RectOf(list);
    listRect.SetAnchors({0, 1}, {1, 1});
    listRect.SetPivot({0.5f, 1});
    listRect.SetSizeDelta({0, 0});
    scroll.content = Ref<RectTransform>(&listRect);
    RecyclingGrid& grid = window.gameObject().AddComponent<RecyclingGrid>();
    grid.cellTemplate = {"PetItem", BuildPetItem};
    grid.cellSize = kCellSize;
    grid.spacing = kCellSpacing;
    grid.columns = 3;
    grid.paddingLeft = (kGridSize.x - 3 * kCellSize.x - 2 * kCellSpacing.x) / 2;
    grid.paddingTop = 24;
    grid.paddingBottom = 24;
    screen.petListView = &grid;

    f.close->onClick.Add(screen, [&screen] { screen.OnCloseButtonClicked(); });
}

} // namespace

Template PetCollectionScreen() {
    return {"PetCollection", BuildPetCollection};
}

} // namespace screens
