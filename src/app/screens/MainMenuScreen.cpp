// The main menu: a tab bar on a wooden plank along the bottom (shop, home, customise), the home
// tab with the logo, the level path and PLAY between the round buttons, the shop tab's list and
// the customise tab's locked looks.

#include "app/AdsBuild.h"
#include "app/HudBuild.h"
#include "app/TicketBuild.h"
#include "app/screens/PopupFrame.h"
#include "app/screens/ScreenTemplates.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VisualStateSwitcher.h"
#include "meta/LevelItemView.h"
#include "meta/MainMenu.h"
#include "meta/UserDataService.h"
#include "meta/pets/CollectionIcon.h"
#include "meta/shop/ShopTicketManager.h"
#include "meta/win/ProgressionConfigAsset.h"
#include "monetisation/IAPIcon.h"
#include "monetisation/IAPRestoreButton.h"
#include "monetisation/RemoveAdsIcon.h"
#include "monetisation/StarterPackButton.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace screens {

using namespace engine;

namespace {

// The plank under the tabs runs to the bottom edge; the banner strip covers its lower part.
constexpr float kTabBarHeight = 360;
constexpr float kTabRowY = 240;
constexpr Vector2 kTabSize{300, 130};
constexpr float kTabSpacing = 340;
// Lays its element out for the banner strip along the bottom, or, for a player without adverts,
// over the room the strip would take; again whenever that changes.
class BannerRoom : public Component {
public:
    // Lays the element out: `drop` is how far below its place with the banner it goes.
    std::function<void(RectTransform&, float drop)> place;

    void OnEnable() override {
        if (UserDataService* player = UserDataService::InstanceOrNull())
            player->OnRemoveAdsChanged.Add(*this, [this](bool) { Refresh(); });
        Refresh();
    }
    void OnDisable() override {
        if (UserDataService* player = UserDataService::InstanceOrNull())
            player->OnRemoveAdsChanged.Remove(*this);
    }

private:
    void Refresh() {
        UserDataService* player = UserDataService::InstanceOrNull();
        const bool noBanner = player && player->IsRemovedAds();
        if (place) place(RectOf(gameObject()), noBanner ? adsbuild::kBannerHeight : 0);
    }
};

// The level path, top to bottom: centres on the canvas measured from its top.
constexpr std::array<Vector2, 5> kCellPlaces = {
    {{0, -530}, {-150, -705}, {0, -880}, {150, -1055}, {0, -1230}}};
constexpr float kCellSize = 150;
// The round buttons at the home tab's corners.
constexpr float kRoundSize = 150;
constexpr float kRoundInset = 110;
// A locked look on the customise tab, drawn from the album's tile art.
constexpr Vector2 kLookSize{240, 272};

SceneObject& Stretched(Transform& parent, const char* name) {
    SceneObject& group = CreateUIObject(name, &parent);
    RectOf(group).Stretch();
    return group;
}

Button& RoundButton(Transform& parent, const char* name, const char* backer, const char* icon,
                    Vector2 anchor, Vector2 position) {
    Button& button =
        hud::AddButton(parent, name, backer, anchor, position, {kRoundSize, kRoundSize}, false);
    hud::AddImage(button.transform(), "Icon", icon, hud::kCentre, {0, 4}, {112, 112});
    popup::AddPressEffect(button);
    return button;
}

// One cell of the path: the disc in the state's colour, the level number, the passed level's
// check, the lock of a level ahead, the gift of a range's last level and the dotted connector
// towards the next cell (`towards`, none for the last).
LevelItemView& BuildCell(Transform& parent, int index, Vector2 place, const Vector2* towards) {
    SceneObject& root = CreateUIObject(fmt::format("Level{}", index).c_str(), &parent);
    hud::Place(root, hud::kTop, place, {kCellSize, kCellSize});
    LevelItemView& cell = root.AddComponent<LevelItemView>();
    cell.progressionConfigAsset = ProgressionConfigAsset::Shipped();

    // Drawn before this disc and the next cell, so both discs cover its ends.
    if (towards) {
        const Vector2 step{towards->x - place.x, towards->y - place.y};
        const float length = std::sqrt(step.x * step.x + step.y * step.y);
        Image& line = hud::AddImage(root.transform(), "Line", "level_connector", hud::kCentre,
                                    {step.x / 2, step.y / 2}, {40, length - kCellSize + 30});
        line.raycastTarget = false;
        const float degrees = std::atan2(step.y, step.x) * 180 / std::numbers::pi_v<float> - 90;
        line.transform().SetLocalEulerAngles({0, 0, degrees});
        cell.line = &line;
    }

    Image& glow = hud::AddImage(root.transform(), "Glow", "popup_glow", hud::kCentre, {0, 0},
                                {kCellSize * 1.9f, kCellSize * 1.9f});
    glow.raycastTarget = false;
    Image& disc = hud::AddImage(root.transform(), "Disc", "level_cell_locked", hud::kCentre, {0, 0},
                                {kCellSize, kCellSize});
    disc.raycastTarget = false;
    Text& number = hud::AddLabel(root.transform(), "Level", "", hud::kCentre, {0, 6}, {120, 80}, 64,
                                 Color::white(), 4);
    number.resizeTextForBestFit = true;
    number.resizeTextMinSize = 36;
    number.resizeTextMaxSize = 64;
    Image& check =
        hud::AddImage(root.transform(), "Fill", "icon_check", hud::kCentre, {52, -48}, {70, 70});
    check.raycastTarget = false;
    Image& lock =
        hud::AddImage(root.transform(), "Lock", "icon_lock", hud::kCentre, {54, -46}, {48, 56});
    lock.raycastTarget = false;
    Image& gift =
        hud::AddImage(root.transform(), "Gift", "icon_gift", hud::kCentre, {-78, 44}, {84, 84});
    gift.raycastTarget = false;

    VisualStateSwitcher& states = root.AddComponent<VisualStateSwitcher>();
    const auto look = [&](const char* name, const char* sprite,
                          Color text) -> VisualStateSwitcher::State& {
        VisualStateSwitcher::State& state = states.AddState(name);
        state.sprites = {{Ref<Image>(&disc), Sprites::Get(sprite)}};
        state.colors = {{Ref<Graphic>(&number), text}};
        return state;
    };
    look("passed", "level_cell_passed", Color::white());
    look("current", "level_cell_current", Color::white()).activeObjects = {
        Ref<SceneObject>(&glow.gameObject())};
    look("locked", "level_cell_locked", {0.96f, 0.94f, 0.91f, 1}).activeObjects = {
        Ref<SceneObject>(&lock.gameObject())};
    states.defaultState = LevelItemView::kStateLocked;

    cell.levelText = &number;
    cell.fillImage = &check;
    cell.visualState = &states;
    cell.giftGO = &gift.gameObject();
    return cell;
}

void BuildHome(MainMenu& menu, Transform& home) {
    Button& album = RoundButton(home, "Album", "button_round_green", "icon_album", {0, 1},
                                {kRoundInset, -kRoundInset});
    CollectionIcon& collection = album.gameObject().AddComponent<CollectionIcon>();
    album.onClick.Add(collection, [&collection] { collection.OnCollectionButtonClicked(); });

    Button& settings = RoundButton(home, "Settings", "button_round_blue", "icon_settings", {1, 1},
                                   {-kRoundInset, -kRoundInset});
    settings.onClick.Add(menu, [&menu] { menu.OnSettingButtonClick(); });

    // The starter-pack offer under the album and the remove-ads icon under the settings, each
    // gone once its purchase is made, and the never-seen restore hook.
    Button& starter = RoundButton(home, "StarterPack", "button_round_green", "icon_gift", {0, 1},
                                  {kRoundInset, -kRoundInset - 180});
    StarterPackButton& offer = starter.gameObject().AddComponent<StarterPackButton>();
    offer.location = "home";
    starter.onClick.Add(offer, [&offer] { offer.OnPressed(); });
    Button& noAds = RoundButton(home, "RemoveAds", "button_round_blue", "icon_no_ads", {1, 1},
                                {-kRoundInset, -kRoundInset - 180});
    RemoveAdsIcon& icon = noAds.gameObject().AddComponent<RemoveAdsIcon>();
    noAds.onClick.Add(icon, [&icon] { icon.OnPressed(); });
    CreateUIObject("Restore", &home).AddComponent<IAPRestoreButton>();
    // The VIP passes in the shop, under the starter pack.
    Button& vip = RoundButton(home, "Vip", "button_round_blue", "icon_vip", {0, 1},
                              {kRoundInset, -kRoundInset - 360});
    IAPIcon& vipIcon = vip.gameObject().AddComponent<IAPIcon>();
    vip.onClick.Add(vipIcon, [&vipIcon] { vipIcon.OnVipPressed(); });

    Image& logo = hud::AddImage(home, "Logo", "logo", hud::kTop, {0, -325}, {500, 250});
    logo.raycastTarget = false;

    SceneObject& path = Stretched(home, "LevelPath");
    for (size_t i = 0; i < kCellPlaces.size(); ++i) {
        const Vector2* next = i + 1 < kCellPlaces.size() ? &kCellPlaces[i + 1] : nullptr;
        menu.levelItems.emplace_back(
            &BuildCell(path.transform(), static_cast<int>(i), kCellPlaces[i], next));
    }

    Button& play = popup::AddTextButton(home, "Play", "button_green", "PLAY", hud::kTop, {0, -1450},
                                        {560, 190}, 100);
    play.onClick.Add(menu, [&menu] { menu.OnPlayButtonClick(); });
}

// The shop tab: the shop list between the ticket counter and the tab bar.
void BuildShop(MainMenu& menu, Transform& shop) {
    SceneObject& area = CreateUIObject("ShopArea", &shop);
    RectTransform& rect = RectOf(area);
    rect.Stretch();
    rect.SetOffsetMax({0, -190});
    area.AddComponent<BannerRoom>().place = [](RectTransform& r, float drop) {
        r.SetOffsetMin({0, kTabBarHeight - 20 - drop});
    };
    menu.shopTicketManager = &tickets::AddShopList(area.transform());
}

// The customise tab: a board of locked looks and the button that says when they come.
void BuildSkin(MainMenu& menu, Transform& skin) {
    Image& board =
        hud::AddImage(skin, "Board", "panel_popup", hud::kTop, {0, -820}, {920, 1040}, true);
    Image& ribbon = hud::AddImage(board.transform(), "Ribbon", "panel_header", hud::kTop, {0, 60},
                                  {640, 150}, true);
    ribbon.raycastTarget = false;
    Text& title = hud::AddLabel(ribbon.transform(), "Title", "CUSTOMISE", hud::kTop, {0, -62},
                                {520, 80}, 62, Color::white(), 4);
    title.resizeTextForBestFit = true;
    title.resizeTextMinSize = 36;
    title.resizeTextMaxSize = 62;
    for (int i = 0; i < 6; ++i) {
        const Vector2 at{(static_cast<float>(i % 3) - 1) * 265,
                         -250 - static_cast<float>(i / 3) * 300};
        Button& look = hud::AddButton(board.transform(), fmt::format("Look{}", i).c_str(),
                                      "album_item_locked", hud::kTop, at, kLookSize, false);
        hud::AddImage(look.transform(), "Lock", "icon_lock", hud::kCentre, {0, 14}, {72, 84})
            .raycastTarget = false;
        popup::AddPressEffect(look);
        look.onClick.Add(menu, [&menu] { menu.OnCustomizeButtonClick(); });
    }
    popup::AddBodyText(board.transform(), "Note",
                       "New looks for your boards and screws are on their way.", hud::kTop,
                       {0, -770}, {760, 120}, 44);
    Button& customise = popup::AddTextButton(board.transform(), "Customise", "button_yellow",
                                             "CUSTOMISE", hud::kBottom, {0, 120}, {520, 160}, 64);
    customise.onClick.Add(menu, [&menu] { menu.OnCustomizeButtonClick(); });
}

// One tab button: raised gold when active, lower wood when not, with its icon and name.
VisualStateSwitcher& BuildTab(Transform& bar, const char* name, const char* icon, const char* label,
                              float x) {
    Button& tab = hud::AddButton(bar, name, "tab_off", hud::kBottom, {x, kTabRowY}, kTabSize);
    popup::AddPressEffect(tab);
    Image& face = *tab.gameObject().GetComponent<Image>();
    Image& glyph = hud::AddImage(tab.transform(), "Icon", icon, hud::kCentre, {-78, 4}, {92, 92});
    glyph.preserveAspect = true;
    glyph.raycastTarget = false;
    Text& text = hud::AddLabel(tab.transform(), "Label", label, hud::kCentre, {42, 8}, {150, 60},
                               40, Color::white(), 4);
    text.resizeTextForBestFit = true;
    text.resizeTextMinSize = 24;
    text.resizeTextMaxSize = 40;
    VisualStateSwitcher& states = tab.gameObject().AddComponent<VisualStateSwitcher>();
    states.AddState("off").sprites = {{Ref<Image>(&face), Sprites::Get("tab_off")}};
    states.AddState("on").sprites = {{Ref<Image>(&face), Sprites::Get("tab_on")}};
    return states;
}

void BuildMainMenu(SceneObject& root) {
    RectOf(root);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = popup::kOrderScreen;
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    scaler.MatchScreenShape(root.engine().screen());
    MainMenu& menu = root.AddComponent<MainMenu>();

    // One content group per tab, in tab order.
    SceneObject& home = Stretched(root.transform(), "Home");
    SceneObject& shop = Stretched(root.transform(), "Shop");
    SceneObject& skin = Stretched(root.transform(), "Skin");
    BuildHome(menu, home.transform());
    BuildShop(menu, shop.transform());
    BuildSkin(menu, skin.transform());
    menu.contentRoot = {&home, &shop, &skin};
    // The balance at the top centre, above every tab.
    tickets::AddTicketPanel(root.transform(), "home", hud::kTop, {0, -100});

    SceneObject& bar = CreateUIObject("TabBar", &root.transform());
    RectTransform& barRect = RectOf(bar);
    barRect.SetAnchors({0, 0}, {1, 0});
    barRect.SetPivot({0.5f, 0});
    barRect.SetSizeDelta({0, kTabBarHeight});
    bar.AddComponent<BannerRoom>().place = [](RectTransform& r, float drop) {
        r.SetAnchoredPosition({0, -drop});
    };
    Image& plank = bar.AddComponent<Image>();
    plank.sprite = Sprites::Get("tab_bar");
    plank.type = Image::Type::Sliced;
    plank.raycastTarget = true;
    VisualStateSwitcher& homeTab = BuildTab(bar.transform(), "HomeTab", "icon_home", "HOME", 0);
    VisualStateSwitcher& shopTab =
        BuildTab(bar.transform(), "ShopTab", "icon_shop", "SHOP", -kTabSpacing);
    VisualStateSwitcher& skinTab =
        BuildTab(bar.transform(), "SkinTab", "icon_skin", "SKINS", kTabSpacing);
    homeTab.GetComponent<Button>()->onClick.Add(menu, [&menu] { menu.OnHomeTabClick(); });
    shopTab.GetComponent<Button>()->onClick.Add(menu, [&menu] { menu.OnShopTabClick(); });
    skinTab.GetComponent<Button>()->onClick.Add(menu, [&menu] { menu.OnSkinTabClick(); });
    menu.buttonStates = {&homeTab, &shopTab, &skinTab};
}

} // namespace

Template MainMenuScreen() {
    return {"MainMenu", BuildMainMenu};
}

} // namespace screens
