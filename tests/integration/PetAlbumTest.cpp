// The pet album as the game builds it: which pet it selects for the player's level, how locked
// pets read, taps on the cards, and the album button of the menu.

#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingGrid.h"
#include "engine/ui/Text.h"
#include "engine/ui/VisualStateSwitcher.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "meta/GameService.h"
#include "meta/MainMenu.h"
#include "meta/pets/PetCollection.h"
#include "meta/pets/PetConfigAsset.h"
#include "meta/pets/PetItem.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>

using namespace scenes;

namespace {

// One bar with a bolt on either side of its centre. No test in this suite plays the board; it only
// has to load so that the game reaches play.
std::string PinnedPlank() {
    return LevelDocument(
        {BarCell("p1", {0, 2}, 4), BoltCell("b1", {-1.65f, 2}), BoltCell("b2", {1.65f, 2})});
}

// Mittens from the start, B from level 5, C from level 10, each with an icon of its own.
std::shared_ptr<PetConfigAsset> ThreePets() {
    auto pets = std::make_shared<PetConfigAsset>();
    const std::vector<std::pair<std::string, std::string>> icons = {
        {"Mittens", "pet_cat_icon"}, {"B", "pet_dog_icon"}, {"C", "pet_bird_icon"}};
    for (const auto& [id, icon] : icons) {
        GroupPet pet;
        pet.id = id;
        pet.iconName = icon;
        // The sprite is set beside its name because the level test compares the preview's sprite
        // with this very field, while the tap test reads the sprite's name.
        pet.icon = engine::Sprites::Get(icon);
        pets->petConfigs.push_back(pet);
    }
    // Each entry is an id, a level and a display name. Bee and Cee differ from their ids, so a
    // card labelled with the id instead of the name fails.
    pets->levelUnlocks = {{"Mittens", 0, "Mittens"}, {"B", 5, "Bee"}, {"C", 10, "Cee"}};
    return pets;
}

class PetAlbumTest : public ::testing::Test {
protected:
    // The catalogue goes in once play has begun and before any test opens the album. A constructor
    // cannot use ASSERT, which returns from the function, so a failed start is only recorded here.
    PetAlbumTest() : game(GameFixtureOptions::OneStage(PinnedPlank())) {
        EXPECT_TRUE(game.RunUntilPlaying());
        GameService::Instance()->SetPetConfigAsset(ThreePets());
    }

    GUIManager& Screens() { return *GUIManager::Get(); }
    // Opens the album on `level` and waits for it to show and fade in.
    PetCollection& Open(int level) {
        // The preference holds (level - 1) * 2: level 1 is stored as 0, level 6 as 10 and level 11
        // as 20. It has to be written before ShowGUI, since the album picks its pet from the level
        // as it is shown.
        engine::PlayerPrefs::SetInt("CurrentLevel", (level - 1) * 2);
        EXPECT_TRUE(Screens().ShowGUI(GUIName::GUI_PetCollectionHandler));
        // The limit turns a screen that never shows into a failed expectation instead of an
        // endless wait.
        EXPECT_TRUE(game.headless().RunUntil(
            [&] { return Screens().IsShowed(GUIName::GUI_PetCollectionHandler); }, 120));
        // Half a second lets the fade finish; the level test expects an alpha of exactly 1.
        game.RunFor(0.5);
        return *Screens().GetGUI<PetCollection>(GUIName::GUI_PetCollectionHandler);
    }
    void Close() {
        Screens().CloseAll();
        game.RunFor(0.5);
    }
    // The live cards by pet id.
    std::map<std::string, PetItem*> Cards(PetCollection& album) {
        // The map holds plain pointers to the grid's present cells, so it must be collected again
        // after the album is reopened. Cells without a PetItem are skipped, and two cards with one
        // id would leave a single entry.
        std::map<std::string, PetItem*> cards;
        for (const engine::RecyclingGrid::Cell& cell : album.petListView->cells())
            if (PetItem* item = cell.object->GetComponent<PetItem>()) cards[item->petId()] = item;
        return cards;
    }

    GameFixture game;
};

// What the album shows on one level.
struct AlbumCase {
    int level;
    std::string selected;
    // True when the pet's picture is active and the lock icon is not; false is the reverse. A pet
    // can be selected without a preview, as Mittens is on level 1.
    bool preview;
    // Card label and switcher state per pet.
    std::map<std::string, std::pair<std::string, int>> cards;
};

// GoogleTest finds this by argument type and prints the level in place of the raw bytes of the
// case.
void PrintTo(const AlbumCase& c, std::ostream* out) {
    *out << "level " << c.level;
}

class PetAlbumLevelTest : public PetAlbumTest, public ::testing::WithParamInterface<AlbumCase> {};

TEST_P(PetAlbumLevelTest, SelectsThePlayersLatestPetAndGreysOutTheOthers) {
    const AlbumCase& c = GetParam();
    PetCollection& album = Open(c.level);
    EXPECT_EQ(album.selectedPetId, c.selected);
    EXPECT_EQ(album.petPreview->gameObject().activeSelf(), c.preview);
    EXPECT_EQ(album.lockIcon->activeSelf(), !c.preview);
    // The sprite is checked on every level, also on level 1 where the preview object is inactive.
    EXPECT_EQ(album.petPreview->sprite,
              GameService::Instance()->petConfigAsset()->GetPetConfig(c.selected)->icon);
    EXPECT_EQ(album.canvasGroup->alpha(), 1);
    const auto cards = Cards(album);
    // Fatal, because the lookups below throw for a missing id. All three cards must exist even
    // where a case lists fewer, as level 5 leaves out C.
    ASSERT_EQ(cards.size(), 3u);
    for (const auto& [id, expected] : c.cards) {
        SCOPED_TRACE(id);
        EXPECT_EQ(cards.at(id)->petName->text, expected.first);
        EXPECT_EQ(cards.at(id)->visualState->currentIndex(), expected.second);
    }
}

// Plain ints, to fit the pairs in AlbumCase and compare with currentIndex().
constexpr int kNormal = PetItem::kStateNormal;
constexpr int kSelected = PetItem::kStateSelected;
constexpr int kLocked = PetItem::kStateLocked;

// The cases sit on both sides of each threshold. A pet opens only once the player is past its
// level: on level 5 card B still reads "Level 5", and on level 6 it reads "Bee" and is selected. C
// does the same between 10 and 11.
INSTANTIATE_TEST_SUITE_P(
    Levels, PetAlbumLevelTest,
    ::testing::Values(
        AlbumCase{1,
                  "Mittens",
                  false,
                  {{"Mittens", {"Mittens", kSelected}},
                   {"B", {"Level 5", kLocked}},
                   {"C", {"Level 10", kLocked}}}},
        AlbumCase{
            5, "Mittens", true, {{"Mittens", {"Mittens", kSelected}}, {"B", {"Level 5", kLocked}}}},
        AlbumCase{6,
                  "B",
                  true,
                  {{"Mittens", {"Mittens", kNormal}},
                   {"B", {"Bee", kSelected}},
                   {"C", {"Level 10", kLocked}}}},
        AlbumCase{10, "B", true, {{"C", {"Level 10", kLocked}}}},
        AlbumCase{11, "C", true, {{"C", {"Cee", kSelected}}, {"B", {"Bee", kNormal}}}}),
    [](const ::testing::TestParamInfo<AlbumCase>& param) {
        // Gives names such as Level6. Test names must be unique, so each level can appear in only
        // one case.
        return "Level" + std::to_string(param.param.level);
    });

TEST_F(PetAlbumTest, ATapSelectsAnUnlockedPetButNotALockedOne) {
    // Level 6 offers both kinds of tap: B is selected, Mittens is open but not selected, and C is
    // still locked.
    PetCollection& album = Open(6);
    auto cards = Cards(album);
    game.TapUI(cards.at("C")->transform().Find("Card")->gameObject());
    EXPECT_EQ(album.selectedPetId, "B") << "C is locked";
    game.TapUI(cards.at("Mittens")->transform().Find("Card")->gameObject());
    EXPECT_EQ(album.selectedPetId, "Mittens");
    EXPECT_EQ(album.petPreview->sprite->name(), "pet_cat_icon");
    EXPECT_EQ(album.previewName->text, "Mittens");
    EXPECT_TRUE(cards.at("Mittens")->isSelected);
    EXPECT_FALSE(cards.at("B")->isSelected);
    EXPECT_FALSE(cards.at("B")->selectedGlow->gameObject().activeInHierarchy());
    // Half a pulse after the tap the rim has to be between its extremes, so a glow that stays
    // fully opaque fails the upper bound.
    game.RunFor(PetItem::kPulseSeconds / 2);
    const float alpha = cards.at("Mittens")->selectedGlow->color().a;
    EXPECT_LT(alpha, 0.9f) << "the selected rim pulses";
    EXPECT_GT(alpha, 0.4f);

    // Every show chooses again from the level.
    Close();
    PetCollection& again = Open(6);
    EXPECT_EQ(again.selectedPetId, "B");
    // The earlier map still points at the cards of the first show.
    cards = Cards(again);
    EXPECT_FALSE(cards.at("Mittens")->isSelected);
    EXPECT_TRUE(cards.at("B")->isSelected);
}

TEST_F(PetAlbumTest, ALockedPetWithoutAnUnlockLevelReadsAsQuestionMarks) {
    PetCollection& album = Open(6);
    // Card C is reused and filled by hand, because the catalogue has no pet without an unlock
    // entry.
    PetItem& card = *Cards(album).at("C");
    GroupPet stranger;
    stranger.id = "Stranger";
    card.Init(stranger, std::nullopt);
    EXPECT_EQ(card.petName->text, "???");
    // A level of 0 gets the same label as no entry at all, so the card does not read "Level 0".
    card.Init(stranger, LevelUnlock{"Stranger", 0, "Stranger"});
    EXPECT_EQ(card.petName->text, "???") << "an unlock level of 0 that is not reached";
    EXPECT_EQ(card.visualState->currentIndex(), kLocked);
}

TEST_F(PetAlbumTest, TheCloseButtonHidesTheAlbum) {
    Open(2);
    engine::Transform* close = Screens()
                                   .Handler(GUIName::GUI_PetCollectionHandler)
                                   ->guiObject->transform()
                                   .Find("Panel/Close");
    ASSERT_NE(close, nullptr);
    game.TapUI(close->gameObject());
    // Hiding takes time after the tap, so the handler's status is polled until it is Hidden.
    EXPECT_TRUE(game.headless().RunUntil(
        [&] {
            return Screens().Handler(GUIName::GUI_PetCollectionHandler)->status ==
                   RArereruza::GUI::GUIStatus::Hidden;
        },
        120));
}

TEST_F(PetAlbumTest, TheMenusAlbumButtonOpensTheAlbum) {
    GameService::Instance()->GoToHome();
    ASSERT_TRUE(game.headless().RunUntil(
        [] { return engine::SceneManager::activeSceneName() == "MainMenu"; }, 300));
    game.RunFor(1);
    MainMenu* menu = MainMenu::instance.get();
    ASSERT_NE(menu, nullptr);
    // The starter pack popup is put away first, so that it cannot take the tap meant for the album
    // button.
    Screens().HideGUI(GUIName::GUI_StarterPackPopupHandler);
    game.RunFor(0.5);
    engine::Transform* button = menu->transform().Find("Home/Album");
    ASSERT_NE(button, nullptr);
    game.TapUI(button->gameObject());
    EXPECT_TRUE(game.headless().RunUntil(
        [&] { return Screens().IsShowed(GUIName::GUI_PetCollectionHandler); }, 120));
}

} // namespace
