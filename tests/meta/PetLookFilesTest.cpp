// The shipped pet looks (assets/config/pets/*.json) as the catalogue loads them: every clip the
// game plays is there, every part has its sprite, every track reaches a part, no clip leaves a pose
// behind for the next, and a look nobody animates shows no heart, tears or happy face.

#include "meta/pets/PetConfigAsset.h"

#include "engine/backend/null/Headless.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// The id serves twice: as the key looked up in the catalogue and, through PetName, as the test's
// name suffix, so it must be unique in kPets and free of spaces and punctuation.
struct ShippedPet {
    const char* id;
    PetType type;
};

void PrintTo(const ShippedPet& pet, std::ostream* os) {
    *os << pet.id;
}

// The suite runs once per row here, not once per catalogue entry, so a pet added to the shipped
// files is checked only after it gets a row.
const std::vector<ShippedPet> kPets = {
    {"Mittens", PetType::Normal}, {"Biscuit", PetType::Normal}, {"Pip", PetType::Bird},
    {"Clover", PetType::Normal},  {"Ember", PetType::Normal},   {"Bamboo", PetType::Normal},
    {"Sunny", PetType::Bird},     {"Hazel", PetType::Normal},
};

// Parts kept out of sight until a clip shows them.
const std::set<std::string> kShownByClips = {"Heart", "Tears", "HeadHappy"};

class PetLookFilesTest : public ::testing::TestWithParam<ShippedPet> {
protected:
    // A failed ASSERT in here keeps the test body from running, which is why the bodies use group_
    // and both looks without checking them again.
    void SetUp() override {
        auto loaded = PetConfigAsset::Load();
        ASSERT_TRUE(loaded) << loaded.problem().Text();
        catalogue_ = *loaded;
        group_ = catalogue_->GetPetConfig(GetParam().id);
        ASSERT_NE(group_, nullptr);
        ASSERT_EQ(group_->type, GetParam().type);
        ASSERT_TRUE(group_->trappedPet.hasLook) << group_->look;
        ASSERT_TRUE(group_->releasedPet.hasLook) << group_->look;
    }

    // Pairs each look with a label used only in failure messages. The pointers aim into the group
    // held by group_, so they are good for as long as the catalogue is.
    std::vector<std::pair<const char*, const PetConfig*>> Looks() const {
        return {{"trapped", &group_->trappedPet}, {"released", &group_->releasedPet}};
    }

    // Kept as a member because group_ is a bare pointer obtained from the catalogue and owns
    // nothing.
    std::shared_ptr<PetConfigAsset> catalogue_;
    const GroupPet* group_ = nullptr;
};

TEST_P(PetLookFilesTest, HasEveryClipTheGamePlays) {
    std::vector<std::string> released = {"idle", "happy", "land", "run"};
    // The fifth released clip depends on the type: a bird must have "fly", while the other pets
    // must have "falling".
    released.push_back(GetParam().type == PetType::Bird ? "fly" : "falling");
    for (const char* name : {"idle", "sad", "frighten", "happy", "love"})
        EXPECT_NE(group_->trappedPet.GetAnimation(name), nullptr) << "trapped " << name;
    for (const std::string& name : released)
        EXPECT_NE(group_->releasedPet.GetAnimation(name), nullptr) << "released " << name;
    const AnimationInfo* run = group_->releasedPet.GetAnimation("run");
    // This has to be an ASSERT, since the next line goes through the pointer to reach the clip.
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->clip->loop);
    EXPECT_FALSE(group_->trappedPet.sounds.empty());
    EXPECT_FALSE(group_->releasedPet.sounds.empty());
}

TEST_P(PetLookFilesTest, PartsHaveSpritesAndTracksReachThem) {
    Headless headless;
    for (const auto& [lookName, look] : Looks()) {
        // The look is built as real objects in the headless engine, because track paths can only
        // be resolved against an existing hierarchy.
        SceneObject& pet = headless.engine().Instantiate(look->pet);
        const std::vector<SpriteRenderer*> renderers =
            pet.GetComponentsInChildren<SpriteRenderer>();
        EXPECT_GE(renderers.size(), 7u) << lookName;
        for (const SpriteRenderer* renderer : renderers)
            EXPECT_NE(renderer->sprite, nullptr) << lookName << " " << renderer->name();
        for (const AnimationInfo& info : look->animations)
            for (const AnimationTrack& track : info.clip->tracks) {
                // Paths are searched from the pet's root. A path that finds nothing ends the whole
                // test there, so later clips and looks go unreported until it is mended.
                Transform* part = pet.transform().Find(track.path);
                ASSERT_NE(part, nullptr) << lookName << " " << info.name << " " << track.path;
                EXPECT_FALSE(track.keys.empty())
                    << lookName << " " << info.name << " " << track.path;
            }
    }
}

// Clips switch at any moment, and a property one clip moves stays where it left it unless the
// next clip sets it too.
TEST_P(PetLookFilesTest, EveryClipSetsWhatAnyClipOfItsLookMoves) {
    for (const auto& [lookName, look] : Looks()) {
        // First pass: the union of every (path, property) pair that some clip of this look has a
        // track for. The trapped and released looks are gathered apart and do not constrain each
        // other.
        std::set<std::pair<std::string, AnimatedProperty>> moved;
        for (const AnimationInfo& info : look->animations)
            for (const AnimationTrack& track : info.clip->tracks)
                moved.emplace(track.path, track.property);
        for (const AnimationInfo& info : look->animations) {
            std::set<std::pair<std::string, AnimatedProperty>> set;
            for (const AnimationTrack& track : info.clip->tracks)
                set.emplace(track.path, track.property);
            // Second pass: each clip must own a track for the whole union. If "happy" alone moved
            // a part's property, "idle", "run" and the others would each fail for that pair. Only
            // the presence of a track counts here, not its key values.
            for (const auto& [path, property] : moved)
                EXPECT_TRUE(set.contains({path, property}))
                    << lookName << " " << info.name << " leaves " << path << " property "
                    << static_cast<int>(property);
        }
    }
}

TEST_P(PetLookFilesTest, AsBuiltShowsNoHeartTearsOrHappyFace) {
    Headless headless;
    for (const auto& [lookName, look] : Looks()) {
        SceneObject& pet = headless.engine().Instantiate(look->pet);
        for (const SpriteRenderer* renderer : pet.GetComponentsInChildren<SpriteRenderer>()) {
            // Matching is by exact name, so a look that has none of these parts passes without any
            // check.
            if (!kShownByClips.contains(renderer->name())) continue;
            const Vector3 scale = renderer->transform().localScale();
            // A part flattened on either axis covers no area, so the product is tested: 0 by 1
            // passes, while 0.02 by 0.02 gives 0.0004 and fails. Without abs a mirrored part, with
            // one negative scale, would pass at full size.
            EXPECT_LT(std::abs(scale.x * scale.y), 1e-4f) << lookName << " " << renderer->name();
        }
    }
}

std::string PetName(const ::testing::TestParamInfo<ShippedPet>& info) {
    return info.param.id;
}

INSTANTIATE_TEST_SUITE_P(Shipped, PetLookFilesTest, ::testing::ValuesIn(kPets), PetName);

} // namespace
