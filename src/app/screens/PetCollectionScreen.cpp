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

constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kBottom{0.5f, 0};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kPanelSize{980, 1700};
constexpr Vector2 kCellSize{250, 280};
constexpr Vector2 kCellSpacing{38, 30};
constexpr Vector2 kGridSize{860, 960};
// The gold of the selected card's rim.
constexpr Color kGold{1, 0.78f, 0.24f, 1};
// A locked pet shows as a dark silhouette on a paler card.
constexpr Color kSilhouette{0.34f, 0.27f, 0.24f, 1};
constexpr Color kLockedCard{0.86f, 0.82f, 0.76f, 1};
constexpr Color kLockedText{0.55f, 0.47f, 0.40f, 1};

// One pet card: the rim shown when selected, the card, the pet's icon, its name (or its unlock
// level) and the padlock of a locked pet.
void BuildPetItem(SceneObject& root) {
    RectOf(root);
    PetItem& item = root.AddComponent<PetItem>();

    Image& rim = hud::AddImage(root.transform(), "Highlight", "panel_inner", kCentre, {0, 0},
                               kCellSize + Vector2{22, 22}, true);
    rim.SetColor(kGold);
    rim.raycastTarget = false;
    Button& card =
        hud::AddButton(root.transform(), "Card", "panel_inner", kCentre, {0, 0}, kCellSize, true);
    popup::AddPressEffect(card);
    card.onClick.Add(item, [&item] { item.OnClicked(); });
    Image& cardImage = *card.gameObject().GetComponent<Image>();

    Image& icon =
        hud::AddImage(card.transform(), "Icon", "pet_cat_icon", kTop, {0, -118}, {190, 190});
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    Text& name =
        hud::AddLabel(card.transform(), "Name", "", kBottom, {0, 44}, {226, 56}, 40, hud::kInk);
    name.resizeTextForBestFit = true;
    name.resizeTextMinSize = 26;
    name.resizeTextMaxSize = 40;
    Image& padlock =
        hud::AddImage(card.transform(), "Padlock", "padlock", kTop, {0, -160}, {96, 96});
    padlock.preserveAspect = true;
    padlock.raycastTarget = false;

    VisualStateSwitcher& states = root.AddComponent<VisualStateSwitcher>();
    const auto look = [&](const char* stateName, Color iconColour, Color cardColour,
                          Color textColour) -> VisualStateSwitcher::State& {
        VisualStateSwitcher::State& state = states.AddState(stateName);
        state.colors = {{Ref<Graphic>(&icon), iconColour},
                        {Ref<Graphic>(&cardImage), cardColour},
                        {Ref<Graphic>(&name), textColour}};
        return state;
    };
    look("normal", Color::white(), Color::white(), hud::kInk);
    look("selected", Color::white(), Color::white(), hud::kInk).activeObjects = {
        Ref<SceneObject>(&rim.gameObject())};
    look("locked", kSilhouette, kLockedCard, kLockedText).activeObjects = {
        Ref<SceneObject>(&padlock.gameObject())};
    states.defaultState = PetItem::kStateNormal;

    item.petName = &name;
    item.icon = &icon;
    item.visualState = &states;
}

void BuildPetCollection(SceneObject& root) {
    popup::Frame f = popup::Build(root, popup::kOrderPopup, "PET ALBUM", kPanelSize);
    PetCollection& screen = root.AddComponent<PetCollection>();
    Transform& panel = *f.panel;

    // The preview and the grid fade in together once the popup has shown.
    SceneObject& content = CreateUIObject("Content", &panel);
    RectTransform& contentRect = RectOf(content);
    contentRect.SetAnchors({0, 0}, {1, 1});
    contentRect.SetSizeDelta({0, 0});
    screen.canvasGroup = &content.AddComponent<CanvasGroup>();
    Transform& body = content.transform();

    Image& stage =
        hud::AddImage(body, "PreviewPlate", "panel_inner", kTop, {0, -410}, {860, 480}, true);
    stage.raycastTarget = false;
    Image& glow =
        hud::AddImage(stage.transform(), "Glow", "popup_glow", kCentre, {0, 30}, {520, 520});
    glow.raycastTarget = false;
    Image& preview =
        hud::AddImage(stage.transform(), "Preview", "pet_cat_icon", kCentre, {0, 36}, {360, 360});
    preview.preserveAspect = true;
    preview.raycastTarget = false;
    screen.petPreview = &preview;
    Image& lock = hud::AddImage(stage.transform(), "Lock", "padlock", kCentre, {0, 36}, {200, 200});
    lock.preserveAspect = true;
    lock.raycastTarget = false;
    screen.lockIcon = &lock.gameObject();
    screen.previewName = &hud::AddLabel(stage.transform(), "Name", "", kBottom, {0, 52}, {600, 74},
                                        58, Color::white(), 4);

    // The grid scrolls inside a cut-out window of its own.
    Image& window =
        hud::AddImage(body, "PetList", "panel_inner", kTop, {0, -1160}, kGridSize, true);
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
    grid.paddingTop = 30;
    grid.paddingBottom = 30;
    screen.petListView = &grid;

    f.close->onClick.Add(screen, [&screen] { screen.OnCloseButtonClicked(); });
}

} // namespace

Template PetCollectionScreen() {
    return {"PetCollection", BuildPetCollection};
}

} // namespace screens
