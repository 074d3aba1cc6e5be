#pragma once
// The pet catalogue: every pet with its caged and freed looks, the level at which each becomes the
// player's, the sticker cards and the per-level card rewards. Loaded from
// assets/config/pet_config.json (plus each pet's look file and the card-reward sheet) and held by
// the game service; read-only at run time.
//
// Creating a pet (InstantiatePet) builds the look's object tree here, then hands the new object to
// `attachCharacter`, which the pet-rescue code sets to add its Character or Bird behaviour. Until
// it is set a pet is only its look.

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Sprite.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
class SceneObject;
} // namespace engine

template <class T>
class SheetFields;

enum class PetType { Normal = 0, Bird = 1 };

// One named clip of a look ("idle", "sad", "run", ...).
struct AnimationInfo {
    std::string name;
    std::shared_ptr<const engine::AnimationClip> clip;
};

// One look of a pet (caged or freed).
struct PetConfig {
    // Builds the look's parts under a root carrying a sorting group; builds only the bare root
    // when the look file was missing.
    engine::Template pet;
    engine::Vector3 scale{0.55f, 0.55f, 0.55f};
    engine::Vector3 offset{0, -1, 0};
    std::vector<AnimationInfo> animations;
    // Sound names in assets/sounds/ (without ".wav").
    std::vector<std::string> sounds;

    // The clip of that name, or none.
    const AnimationInfo* GetAnimation(std::string_view name) const;
    // The look file was read: the template builds parts.
    bool hasLook = false;
};

struct GroupPet {
    std::string id;
    PetType type = PetType::Normal;
    PetConfig trappedPet;
    PetConfig releasedPet;
    // Album icon and preview.
    engine::SpriteRef icon;
    // In-play target panel.
    engine::SpriteRef targetIcon;
    engine::SpriteRef sticker;
    // The sprite names behind the three above, and the look file under assets/config/.
    std::string iconName, targetIconName, stickerName, look;
};

struct LevelUnlock {
    std::string id;
    // The level number from which on (strictly after) the pet is the player's.
    int levelUnlock = 0;
    // Display name.
    std::string name;
};

struct CardConfig {
    std::string id;
    engine::SpriteRef background;
    // Shown in place of an uncollected sticker.
    engine::SpriteRef hiddenSticker;
    std::string backgroundName, hiddenStickerName;
};

struct StickerConfig {
    std::string id;
    engine::SpriteRef sticker;
    std::string stickerName;
};

struct Reward {
    // "booster" for every imported reward.
    std::string type;
    // The booster id as the designer wrote it, any case.
    std::string value;
    int amount = 0;

    bool operator==(const Reward&) const = default;
};

// One level that awards a sticker; a row of the card-reward sheet.
struct CardRewardConfig {
    // All entries of one group form one card.
    int group = 0;
    int level = 0;
    // Id of the CardConfig the card is drawn with.
    std::string stickerBackground;
    // Id of the StickerConfig awarded.
    std::string stickerPet;
    // The designer's reward text, "undo:2;unscrew".
    std::string stickerReward;
    std::vector<Reward> rewards;

    // The sheet columns: the fields above by name.
    static const SheetFields<CardRewardConfig>& Fields();
};

// What GetCardRewardConfig finds for a level: its entry, every entry of its group in list order,
// and the stickers of those entries (entries without a matching sticker left out).
struct CardRewardLookup {
    std::optional<CardRewardConfig> reward;
    std::vector<CardRewardConfig> group;
    std::vector<StickerConfig> stickers;
};

class PetConfigAsset {
public:
    static constexpr const char* DEFAULT_PET_ID = "Mittens";

    std::vector<GroupPet> petConfigs;
    // Sorted by levelUnlock ascending.
    std::vector<LevelUnlock> levelUnlocks;
    std::vector<CardConfig> cardConfigs;
    std::vector<StickerConfig> stickerConfigs;
    std::vector<CardRewardConfig> cardRewardConfigs;
    // Address of the designer's tab-separated card-reward sheet.
    std::string cardConfigUrl;

    // The pet with exactly that id; none for an empty id or no match.
    const GroupPet* GetPetConfig(std::string_view id) const;
    const LevelUnlock* GetLevelUnlock(std::string_view id) const;
    // The pet of the unlock step `level` falls in; a level below the second entry's unlock level
    // belongs to the first pet. "" when there are no unlocks.
    std::string GetPetIdAt(int level) const;
    // GetPetConfig(GetPetIdAt(level)), falling back to the default pet.
    const GroupPet* GetGroupPetAtLevel(int level) const;
    // Some unlock entry has exactly this level.
    bool IsLevelUnlockPet(int level) const;

    // Given the new pet, its group and the look used; set by the pet-rescue code.
    using AttachCharacter = std::function<void(engine::SceneObject& pet, const GroupPet& group,
                                               const PetConfig& config, bool trapped)>;
    static inline AttachCharacter attachCharacter;
    // A new pet under `parent` at world `position`, no rotation, local scale = the look's scale
    // times `scale`, with attachCharacter run on it; none when the id is not in the catalogue.
    engine::SceneObject* InstantiatePet(std::string_view id, bool trapped,
                                        engine::Transform* parent, engine::Vector3 position,
                                        float scale) const;

    const CardConfig* GetCardConfig(std::string_view id) const;
    // The reward entry of `level`, its group and their stickers; all empty without an entry.
    CardRewardLookup GetCardRewardConfig(int level) const;
    // The sticker's reward level has been reached; a sticker without a reward entry is not.
    bool IsStickerCollected(std::string_view id, int level) const;

    // Designer operations.
    void SortLevelUnlocks();
    // Reads a tab-separated card-reward sheet and replaces cardRewardConfigs with its rows, each
    // with `rewards` rebuilt from `stickerReward`; false (and the list kept) when nothing is read.
    bool ParseCardConfig(std::string_view text);
    // "undo:2;unscrew" -> (booster, undo, 2), (booster, unscrew, 1).
    static std::vector<Reward> ParseRewards(std::string_view text);
    // Every row names a level of at least 1 and a sticker, and its group and background hold
    // together; the first row that does not, named.
    static engine::Status CheckCardRewards(const std::vector<CardRewardConfig>& rows);

    // The catalogue, or the problem naming the file and field. Look files and the card-reward
    // sheet are read relative to the catalogue's folder; a missing look file leaves that pet's
    // looks empty (named once in the log).
    static engine::Result<std::shared_ptr<PetConfigAsset>>
    Load(std::string_view relativePath = "config/pet_config.json");
    // `readAsset` gives the text of another file under the same folder (a look file, the sheet),
    // or none when it cannot be read.
    using ReadAsset = std::function<std::optional<std::string>(std::string_view relativePath)>;
    static engine::Result<std::shared_ptr<PetConfigAsset>>
    FromJson(std::string_view text, std::string_view fileName, const ReadAsset& readAsset);

    // One look file's text read into a look; the problem names the field.
    static engine::Result<PetConfig> ReadLook(std::string_view text, std::string_view fileName,
                                              std::string_view lookName);
};
