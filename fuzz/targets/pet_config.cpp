// The pet catalogue with the same text as every pet's look file and as the card-reward sheet;
// what it reads is queried and each pet is built on a headless engine.

#include "FuzzSupport.h"
#include "engine/backend/null/Headless.h"
#include "meta/pets/PetConfigAsset.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string text(fuzz::Text(data, size));
    const auto read = [&text](std::string_view) -> std::optional<std::string> { return text; };
    const auto asset = PetConfigAsset::FromJson(text, "pet_config.json", read);
    (void)PetConfigAsset::ReadLook(text, "look.json", "trapped");
    if (!asset) return 0;
    const PetConfigAsset& pets = **asset;
    for (int level = -1; level < 20; ++level) {
        (void)pets.GetGroupPetAtLevel(level);
        (void)pets.GetCardRewardConfig(level);
    }
    static engine::Headless headless;
    for (const GroupPet& pet : pets.petConfigs)
        for (bool trapped : {true, false})
            if (engine::SceneObject* made = pets.InstantiatePet(pet.id, trapped, nullptr, {}, 1))
                headless.engine().DestroyImmediate(*made);
    return 0;
}
