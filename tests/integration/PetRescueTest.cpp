// Pet rescue in play: the target panel counts the level's cages per pet, a cage that loses its
// last bolt frees its pet with a burst and sounds, the pet falls, lands, runs off and is gone, and
// undo brings the cage and its count back.

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/Bar.h"
#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "meta/pets/Cage.h"
#include "meta/pets/Character.h"
#include "meta/pets/GameplayPetRescue.h"
#include "meta/pets/PetConfigAsset.h"
#include "meta/pets/PetTargetItem.h"
#include "meta/pets/PetTargetPanel.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace scenes;

namespace {

// A look of one part with the given clips; "run" loops.
std::string Look(const std::vector<std::string>& trappedClips,
                 const std::vector<std::string>& releasedClips) {
    // Every name gets the same half-second rocking track, so two looks differ only in which clips
    // they have, and that is what decides how a freed pet behaves. The first and last keys are
    // equal, so the loop has no jump.
    auto clips = [](const std::vector<std::string>& names) {
        std::string out;
        for (const std::string& name : names) {
            // The comma goes between entries only; an empty list gives an empty string and so a
            // valid empty array.
            if (!out.empty()) out += ",";
            out += R"({"name": ")" + name + R"(", "length": 0.5, "loop": true, "tracks": [
                {"path": "Body", "property": "rotation",
                 "keys": [[0, 0, 0, -3], [0.25, 0, 0, 3], [0.5, 0, 0, -3]]}]})";
        }
        return out;
    };
    // Both halves name their single part Body, because the tracks built above address that path.
    // The released half also carries the pet-cat sound that the tests count when a cage opens.
    return R"({"trapped": {"scale": [0.55, 0.55, 0.55], "offset": [0, 0, 0],
                "parts": [{"name": "Body", "sprite": "pet_cat_trapped"}],
                "animations": [)" +
           clips(trappedClips) + R"(]},
              "released": {"scale": [0.55, 0.55, 0.55], "offset": [0, 0, 0],
                "parts": [{"name": "Body", "sprite": "pet_cat_free"}],
                "animations": [)" +
           clips(releasedClips) + R"(], "sounds": ["pet-cat"]}})";
}

// Mittens and Biscuit land and run off; Lazy has no run cycle; Pip is a bird.
std::shared_ptr<PetConfigAsset> TestPets() {
    // The looks live in memory under file names, so loading the catalogue reads nothing from disk.
    const std::map<std::string, std::string> files = {
        {"runner.json", Look({"idle", "sad"}, {"falling", "land", "run"})},
        {"lazy.json", Look({"sad"}, {"falling"})},
        {"bird.json", Look({"sad"}, {"fly"})},
    };
    // Mittens and Biscuit share one look and differ in id and target icon, so they count as two
    // kinds but move alike.
    const std::string catalogue = R"({"petConfigs": [
        {"id": "Mittens", "type": "Normal", "look": "runner.json", "targetIcon": "pet_cat_target"},
        {"id": "Biscuit", "type": "Normal", "look": "runner.json", "targetIcon": "pet_dog_target"},
        {"id": "Lazy", "type": "Normal", "look": "lazy.json", "targetIcon": "pet_cat_target"},
        {"id": "Pip", "type": "Bird", "look": "bird.json", "targetIcon": "pet_bird_target"}],
      "levelUnlocks": [{"id": "Mittens", "levelUnlock": 0, "name": "Mittens"}]})";
    // The reader holds its own copy of the map, so it does not depend on this function's locals.
    // An unknown path gives nullopt.
    auto loaded = PetConfigAsset::FromJson(
        catalogue, "test_pets.json", [files](std::string_view path) -> std::optional<std::string> {
            auto found = files.find(std::string(path));
            if (found == files.end()) return std::nullopt;
            return found->second;
        });
    // ASSERT cannot be used in a function that returns a value, so a catalogue that does not load
    // throws, with the loader's own text as the message.
    if (!loaded) throw std::runtime_error(loaded.problem().Text());
    return *loaded;
}

// A cage of `pet` at `x` with its bolt on the tray, and a free hole under it.
void AddCage(std::vector<LevelCell>& cells, const std::string& id, const std::string& pet,
             float x) {
    // The cage is a bar cell of shape Cage that carries the pet's id. The three cells get related
    // ids: "m1" makes the cage m1, its bolt m1b and its hole m1h, and the tests build their moves
    // from these.
    LevelCell cage = BarCell(id, {x, 2}, 2, 3, 0, "Cage").With("pet", pet);
    cage.size = {2, 2};
    cells.push_back(cage);
    // The bolt sits 0.74 below the cage's centre, at y 1.26. It is the only one on the cage, so
    // moving it to the hole is enough to open it.
    cells.push_back(BoltCell(id + "b", {x, 2 - 0.74f}));
    cells.push_back(HoleCell(id + "h", {x, -3}));
}

// Cages stand two units apart from x -3 in the order given, so four of them are at -3, -1, 1 and
// 3. The default seed is fixed, which keeps random choices the same from run to run.
GameFixtureOptions Stage(const std::vector<std::pair<std::string, std::string>>& cages,
                         uint64_t seed = 12345) {
    std::vector<LevelCell> cells;
    float x = -3;
    for (const auto& [id, pet] : cages) {
        AddCage(cells, id, pet, x);
        x += 2;
    }
    GameFixtureOptions options = GameFixtureOptions::OneStage(LevelDocument(cells));
    options.pets = TestPets();
    options.seed = seed;
    return options;
}

// Throws instead of handing out a reference to nothing, so a scene without pet rescue ends the
// test with a clear message.
GameplayPetRescue& Rescue(GameFixture& game) {
    GameplayPetRescue* rescue = game.game().gameplayPetRescue.get();
    if (!rescue) throw std::logic_error("the game scene has no pet rescue");
    return *rescue;
}

PetTargetPanel& Panel(GameFixture& game) {
    return *Rescue(game).petTargetPanel;
}

// What the panel shows, item by item: "x3", "x1", or "tick".
std::vector<std::string> Shown(GameFixture& game) {
    // Inactive items are left out, and a tick takes the place of the number. The order is the
    // panel's own, so comparing whole lists also checks the order of the kinds.
    std::vector<std::string> shown;
    for (const auto& item : Panel(game).petTargetItems) {
        if (!item || !item->gameObject().activeSelf()) continue;
        if (item->chekedIcon->activeSelf())
            shown.push_back(item->petId + " tick");
        else
            shown.push_back(item->petId + " " + item->numberText->text);
    }
    return shown;
}

// The freed pets: those with a body.
std::vector<Character*> FreedPets(GameFixture& game) {
    // A pet still in its cage has no rigidbody, which tells the two apart. Pets already being
    // destroyed can still be found for a while, so they are excluded.
    std::vector<Character*> freed;
    for (Character* pet : game.engine().FindObjectsOfType<Character>())
        if (pet->rigidbodyCharacter && !pet->IsDestroying()) freed.push_back(pet);
    return freed;
}

// The effect source each clip was last started on.
std::map<std::string, std::string> SourceOf(GameFixture& game) {
    std::map<std::string, std::string> sources;
    for (const engine::AudioEvent& play : game.engine().recordingAudio()->Plays())
        sources[play.clip] = play.sourceName;
    return sources;
}

int Count(const std::vector<std::string>& sounds, const std::string& name) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

// Three cages of one kind and one of another, so that counting cages and counting kinds give
// different results.
const std::vector<std::pair<std::string, std::string>> kThreeMittensAndABiscuit = {
    {"m1", "Mittens"}, {"m2", "Mittens"}, {"m3", "Mittens"}, {"d1", "Biscuit"}};

} // namespace

TEST(PetRescueTest, ThePanelCountsTheCagesOfEachPetAndIsSizedToItsKinds) {
    GameFixture game(Stage(kThreeMittensAndABiscuit));
    ASSERT_TRUE(game.RunUntilPlaying());
    EXPECT_TRUE(Panel(game).gameObject().activeSelf());
    // Two kinds make the panel 440 wide although there are four cages; the next test gets 400 for
    // a single kind.
    EXPECT_FLOAT_EQ(Panel(game).panel->sizeDelta().x, 440);
    EXPECT_EQ(Shown(game), (std::vector<std::string>{"Mittens x3", "Biscuit x1"}));
    auto* cage = game.PieceAs<Bar>("m1")->GetComponent<Cage>();
    ASSERT_NE(cage, nullptr);
    ASSERT_TRUE(cage->currentPet);
    EXPECT_EQ(cage->currentPet->transform().parent(), &game.PieceAs<Bar>("m1")->view->transform())
        << "the trapped pet sits under the bar's view";
}

TEST(PetRescueTest, OneKindOfPetGivesTheNarrowestPanel) {
    GameFixture game(Stage({{"m1", "Mittens"}}));
    ASSERT_TRUE(game.RunUntilPlaying());
    EXPECT_FLOAT_EQ(Panel(game).panel->sizeDelta().x, 400);
    EXPECT_EQ(Shown(game), (std::vector<std::string>{"Mittens x1"}));
}

TEST(PetRescueTest, AFreedPetBreaksOutFallsLandsRunsOffAndUndoPutsItBack) {
    GameFixture game(Stage(kThreeMittensAndABiscuit));
    ASSERT_TRUE(game.RunUntilPlaying());
    game.Play({PickBolt("m1b"), TapHole("m1h")});

    // The opened cage's bar is switched off and not destroyed, so it can still be looked up here
    // and be brought back by undo.
    EXPECT_FALSE(game.PieceAs<Bar>("m1")->gameObject().activeSelf());
    EXPECT_EQ(Shown(game), (std::vector<std::string>{"Mittens x2", "Biscuit x1"}));
    const std::vector<std::string> sounds = game.SoundsPlayed();
    // Either of two break sounds may play, but just one of them. The success sound must carry the
    // same number: break_2 goes with break_success_2.
    const int first = Count(sounds, "break_1"), second = Count(sounds, "break_2");
    EXPECT_EQ(first + second, 1);
    const std::string suffix = first ? "1" : "2";
    EXPECT_EQ(Count(sounds, "break_success_" + suffix), 1);
    EXPECT_EQ(Count(sounds, "pet-cat"), 1);
    // The three sounds must start on three different sources. A clip that was never played reads
    // as an empty source name here and fails the comparison.
    std::map<std::string, std::string> sources = SourceOf(game);
    EXPECT_EQ(sources["break_" + suffix], "SFX1");
    EXPECT_EQ(sources["pet-cat"], "SFX2");
    EXPECT_EQ(sources["break_success_" + suffix], "SFX3");
    bool bursting = false;
    for (engine::ParticleBurst* burst : game.engine().FindObjectsOfType<engine::ParticleBurst>())
        bursting |= burst->name() == "FX Pet Rescue" && burst->isPlaying();
    EXPECT_TRUE(bursting);

    std::vector<Character*> freed = FreedPets(game);
    ASSERT_EQ(freed.size(), 1u);
    // The reference turns false once the pet is destroyed, which the loops and the last check rely
    // on; a raw pointer would dangle.
    engine::Ref<Character> pet = freed[0];
    const engine::Vector3 start = pet->transform().position();
    game.RunFor(0.3);
    EXPECT_LT(pet->transform().position().y, start.y - 0.1f) << "it falls";
    EXPECT_FALSE(pet->IsRunning());
    // Both loops below measure their limits from this one moment, so the landing has 3 s and the
    // start of the run 4 s in all.
    const double fell = game.headless().clock().RealSeconds();
    // Steps one frame at a time and stops at the first frame with the landing sound, so that the
    // short land state is seen before the run replaces it.
    while (pet && Count(game.SoundsPlayed(), "pet-land") == 0 &&
           game.headless().clock().RealSeconds() < fell + 3)
        game.Frames(1);
    ASSERT_TRUE(pet && pet->animator) << "it lands on the ground";
    EXPECT_EQ(pet->animator->currentStateName(), "land") << "a squash where it touched down";
    EXPECT_FALSE(pet->IsRunning());
    while (pet && !pet->IsRunning() && game.headless().clock().RealSeconds() < fell + 4)
        game.Frames(1);
    ASSERT_TRUE(pet && pet->IsRunning()) << "then it runs";
    EXPECT_EQ(Count(game.SoundsPlayed(), "pet-land"), 1);
    const float landedX = pet->transform().position().x;
    // 7.5 units in 1.5 s is a speed of 5 units per second. The distance is taken without its sign,
    // because the pet may run either way.
    game.RunFor(1.5);
    ASSERT_TRUE(pet);
    EXPECT_NEAR(std::abs(pet->transform().position().x - landedX), 7.5f, 0.5f)
        << "half of its run along x";
    // With the 1.5 s before, this makes 3.2 s, just past the end of a run whose half took 1.5 s.
    game.RunFor(1.7);
    EXPECT_FALSE(pet) << "gone after its run";

    // The freed pet no longer exists at this point, so the cage cannot take it back and has to
    // hold another one.
    game.game().Undo();
    game.RunFor(0.5);
    Bar* bar = game.PieceAs<Bar>("m1");
    EXPECT_TRUE(bar->gameObject().activeSelf());
    EXPECT_TRUE(bar->GetComponent<Cage>()->currentPet) << "the cage holds its pet again";
    EXPECT_EQ(Shown(game), (std::vector<std::string>{"Mittens x3", "Biscuit x1"}));
}

TEST(PetRescueTest, TheLastCageOfAKindShowsTheTickAndTheLastOfAllCompletes) {
    GameFixture game(Stage({{"m1", "Mittens"}, {"d1", "Biscuit"}}));
    ASSERT_TRUE(game.RunUntilPlaying());
    int completed = 0;
    // Counts the calls instead of setting a flag, so a completion reported twice would fail too.
    Rescue(game).OnComplete.Add(Rescue(game), [&completed] { ++completed; });
    game.Play({PickBolt("d1b"), TapHole("d1h")});
    // One kind is done while the other is not: its item changes to the tick instead of reading
    // "x0".
    EXPECT_EQ(Shown(game), (std::vector<std::string>{"Mittens x1", "Biscuit tick"}));
    game.Play({PickBolt("m1b"), TapHole("m1h")});
    EXPECT_EQ(Shown(game), (std::vector<std::string>{"Mittens tick", "Biscuit tick"}));
    // The two waits lie on either side of the one-second delay: nothing after 0.8 s, and exactly
    // one call after 1.2 s.
    game.RunFor(0.8);
    EXPECT_EQ(completed, 0) << "a second after the last cage opened";
    game.RunFor(0.4);
    EXPECT_EQ(completed, 1);
}

TEST(PetRescueTest, AFreedPetWithoutARunCycleStaysWhereItLanded) {
    GameFixture game(Stage({{"l1", "Lazy"}, {"m1", "Mittens"}}));
    ASSERT_TRUE(game.RunUntilPlaying());
    // Lazy's released look has only the falling clip, neither land nor run.
    game.Play({PickBolt("l1b"), TapHole("l1h")});
    ASSERT_EQ(FreedPets(game).size(), 1u);
    engine::Ref<Character> pet = FreedPets(game)[0];
    game.RunFor(2);
    ASSERT_TRUE(pet);
    const engine::Vector3 landed = pet->transform().position();
    EXPECT_LT(landed.y, 0) << "it came down to the ground";
    // Four more seconds are longer than a whole run takes, so a pet that did run off would be gone
    // by now.
    game.RunFor(4);
    ASSERT_TRUE(pet) << "it is still there";
    EXPECT_NEAR(pet->transform().position().x, landed.x, 1e-3f);
    // Height gets ten times the slack of x, since the body rests on the ground under physics.
    EXPECT_NEAR(pet->transform().position().y, landed.y, 1e-2f);
    EXPECT_FALSE(pet->IsRunning());
}

TEST(PetRescueTest, AFreedBirdFloatsUpAndLeavesAtTheTop) {
    GameFixture game(Stage({{"p1", "Pip"}}));
    ASSERT_TRUE(game.RunUntilPlaying());
    game.Play({PickBolt("p1b"), TapHole("p1h")});
    ASSERT_EQ(FreedPets(game).size(), 1u);
    engine::Ref<Character> bird = FreedPets(game)[0];
    const float start = bird->transform().position().y;
    game.RunFor(0.5);
    ASSERT_TRUE(bird);
    EXPECT_GT(bird->transform().position().y, start + 0.3f);
    EXPECT_EQ(bird->animator->currentStateName(), "fly");
    // Long enough for the bird to rise from its cage to the wall above the board.
    game.RunFor(5);
    EXPECT_FALSE(bird) << "the wall above the board ends it";
}

TEST(PetRescueTest, ACageWhosePetTheCatalogueLacksIsNotCounted) {
    // The catalogue has no Nobody. The cage is still built as a bar, but its pet id is empty and
    // no target is made for it.
    GameFixture game(Stage({{"m1", "Mittens"}, {"n1", "Nobody"}}));
    ASSERT_TRUE(game.RunUntilPlaying());
    EXPECT_EQ(Shown(game), (std::vector<std::string>{"Mittens x1"}));
    EXPECT_EQ(game.PieceAs<Bar>("n1")->GetComponent<Cage>()->PetId(), "");
    EXPECT_EQ(Rescue(game).Target("Nobody"), nullptr);
}

TEST(PetRescueTest, ALevelWithoutCagesHidesThePanelAndHasNoPetToShow) {
    GameFixtureOptions options = GameFixtureOptions::OneStage(LevelDocument({
        BarCell("p1", {0, 2}, 4),
        BoltCell("b1", {-1.65f, 2}),
        BoltCell("b2", {1.65f, 2}),
    }));
    // The catalogue is still supplied, so the hidden panel is due to the level having no cages and
    // not to missing pets.
    options.pets = TestPets();
    GameFixture game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    EXPECT_FALSE(Panel(game).gameObject().activeSelf());
    EXPECT_EQ(Rescue(game).RandomPetId(), std::nullopt);
}

TEST(PetRescueTest, TheRandomPetIdIsDrawnFromTheLevelsPetsByTheSeededRandom) {
    // Each call builds a new game, so the random sequence starts again from the seed and two calls
    // can be compared.
    auto draws = [](uint64_t seed) {
        GameFixture game(Stage(kThreeMittensAndABiscuit, seed));
        EXPECT_TRUE(game.RunUntilPlaying());
        std::vector<std::string> ids;
        for (int i = 0; i < 24; ++i)
            ids.push_back(Rescue(game).RandomPetId().value_or(""));
        return ids;
    };
    const std::vector<std::string> first = draws(7);
    EXPECT_EQ(draws(7), first) << "the same seed draws the same pets";
    // With the seed fixed the 24 draws are fixed too, so these checks cannot pass on one run and
    // fail on the next.
    EXPECT_GT(Count(first, "Mittens"), 0);
    EXPECT_GT(Count(first, "Biscuit"), 0) << "drawn from the kinds, not from the cages";
}
