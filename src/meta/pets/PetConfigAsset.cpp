/*
 * Turns the catalogue's JSON and the look files it names into pets, unlock steps, cards and
 * stickers, and answers queries on them. Load reads the text and passes FromJson a function for
 * the neighbouring files; Reader::Read checks the whole document, then fetches sprites, looks and
 * the reward sheet. A fault in the catalogue fails the load, while a bad look or sheet is logged
 * and leaves that piece empty. Looks become templates that InstantiatePet builds into scene
 * objects. Level queries need levelUnlocks sorted, which Read sees to.
 */
#include "meta/pets/PetConfigAsset.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "level/ConfigReader.h"
#include "level/IgnoreCase.h"
#include "level/InvariantNumber.h"
#include "level/SheetFields.h"
#include "level/TinyReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <utility>

using Json = nlohmann::json;

namespace {

// Bounds on one look file, far above what a rig needs, so that a hostile file costs little.
constexpr size_t kMaxParts = 64;
constexpr size_t kMaxAnimations = 32;
constexpr size_t kMaxTracks = 64;
constexpr size_t kMaxKeys = 512;
constexpr size_t kMaxSounds = 16;
// Limits both the pets and the unlock steps, while the next bound limits the cards and the
// stickers.
constexpr size_t kMaxPets = 256;
constexpr size_t kMaxEntries = 1024;
// Longest clip accepted, in seconds.
constexpr float kMaxClipLength = 600;

// One part of a look, as the template builds it.
struct Part {
    std::string name;
    std::string sprite;
    // Index of the parent part; -1 for the look's root.
    int parent = -1;
    // Position, rotation and scale are relative to the parent part, or to the look's root when
    // there is none.
    engine::Vector2 position;
    float rotation = 0;
    engine::Vector2 scale{1, 1};
    int order = 0;
};

// Reads the catalogue and the look files, naming the file and the dotted field in every error.
class Reader : public ConfigReader {
public:
    using ConfigReader::ConfigReader;

    // Gives back a reference into the parsed document, so the document has to outlive its use. An
    // empty list passes; a missing key does not.
    const Json& Array(const Json& object, const char* key, const std::string& field,
                      size_t maxSize) const {
        const Json& value = Required(object, key, field);
        if (!value.is_array()) Fail(field, "expected a list");
        if (value.size() > maxSize) Fail(field, fmt::format("more than {} entries", maxSize));
        return value;
    }

    float Number(const Json& value, const std::string& field) const {
        // The comparison is negated so that a NaN, which fails every comparison, is refused too. A
        // value such as 1e39 fits a double but exceeds FLT_MAX, about 3.4e38, and is refused
        // before the conversion to float.
        if (!value.is_number() || !(std::fabs(value.get<double>()) <= FLT_MAX))
            Fail(field, "expected a number");
        return value.get<float>();
    }

    int Integer(const Json& value, const std::string& field) const {
        // A number written as 5.0 is refused, since the JSON library stores it as floating point.
        // The limits themselves, -1000000 and 1000000, are accepted.
        if (!value.is_number_integer() || value.get<long long>() < -1'000'000 ||
            value.get<long long>() > 1'000'000)
            Fail(field, "expected a whole number");
        return value.get<int>();
    }

    engine::Vector3 Vector(const Json& value, const std::string& field, size_t count) const {
        if (!value.is_array() || value.size() != count)
            Fail(field, count == 2 ? "expected [x, y]" : "expected [x, y, z]");
        // The count is 2 or 3. With 2, z keeps the vector's default, and callers that want a flat
        // vector drop it.
        engine::Vector3 v;
        v.x = Number(value[0], field + "[0]");
        v.y = Number(value[1], field + "[1]");
        if (count == 3) v.z = Number(value[2], field + "[2]");
        return v;
    }

    std::string OptionalString(const Json& object, const char* key,
                               const std::string& field) const {
        // Only an absent key gives the empty string; a key that is present goes through the same
        // check as a required one.
        return object.contains(key) ? String(object, key, field) : std::string();
    }

    // A sprite name of assets/sprites/ (no folders); "" when absent and not required.
    std::string SpriteName(const Json& object, const char* key, const std::string& field,
                           bool required) const {
        std::string name =
            required ? String(object, key, field) : OptionalString(object, key, field);
        // An absent optional name is empty here and passes both tests, so callers treat "" as no
        // sprite.
        if (name.find_first_of("/\\") != std::string::npos || name.starts_with('.'))
            Fail(field, fmt::format("\"{}\" is not a sprite name", name));
        return name;
    }

    void Object(const Json& value, const std::string& field) const {
        if (!value.is_object()) Fail(field, "expected an object");
    }

    GroupPet Pet(const Json& entry, const std::string& field) const {
        Object(entry, field);
        GroupPet pet;
        pet.id = String(entry, "id", field + ".id");
        if (pet.id.empty()) Fail(field + ".id", "empty");
        const std::string type = String(entry, "type", field + ".type");
        // The type must match in upper and lower case. It decides later which character the pet
        // gets and whether it falls upwards once freed.
        if (type == "Normal")
            pet.type = PetType::Normal;
        else if (type == "Bird")
            pet.type = PetType::Bird;
        else
            Fail(field + ".type", fmt::format("\"{}\" is not Normal or Bird", type));
        pet.look = OptionalString(entry, "look", field + ".look");
        // The path is joined to the catalogue's folder in Load. Two dots are refused wherever they
        // stand, so even a file named a..b.json is turned down.
        if (pet.look.find("..") != std::string::npos || pet.look.starts_with('/'))
            Fail(field + ".look", "expected a path under the catalogue's folder");
        pet.iconName = SpriteName(entry, "icon", field + ".icon", false);
        pet.targetIconName = SpriteName(entry, "targetIcon", field + ".targetIcon", false);
        pet.stickerName = SpriteName(entry, "sticker", field + ".sticker", false);
        return pet;
    }

    LevelUnlock Unlock(const Json& entry, const std::string& field) const {
        Object(entry, field);
        LevelUnlock unlock;
        unlock.id = String(entry, "id", field + ".id");
        // The id is not compared with the pet entries. For an id without a pet, GetGroupPetAtLevel
        // falls back to the default pet and the album leaves the step out.
        unlock.levelUnlock =
            Integer(Required(entry, "levelUnlock", field + ".levelUnlock"), field + ".levelUnlock");
        unlock.name = OptionalString(entry, "name", field + ".name");
        return unlock;
    }

    CardConfig Card(const Json& entry, const std::string& field) const {
        Object(entry, field);
        CardConfig card;
        card.id = String(entry, "id", field + ".id");
        // Only the names are kept at this point; Read fetches the sprites after the whole document
        // has passed.
        card.backgroundName = SpriteName(entry, "background", field + ".background", false);
        card.hiddenStickerName =
            SpriteName(entry, "hiddenSticker", field + ".hiddenSticker", false);
        return card;
    }

    StickerConfig Sticker(const Json& entry, const std::string& field) const {
        Object(entry, field);
        StickerConfig sticker;
        sticker.id = String(entry, "id", field + ".id");
        sticker.stickerName = SpriteName(entry, "sticker", field + ".sticker", false);
        return sticker;
    }

    std::vector<Part> Parts(const Json& look, const std::string& field) const {
        std::vector<Part> parts;
        if (!look.contains("parts")) return parts;
        const Json& list = Array(look, "parts", field + ".parts", kMaxParts);
        // Maps each part's name to its index in the list, for parents and for finding duplicates.
        std::map<std::string, int, std::less<>> byName;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string f = fmt::format("{}.parts[{}]", field, i);
            const Json& entry = list[i];
            Object(entry, f);
            Part part;
            part.name = String(entry, "name", f + ".name");
            if (part.name.empty() || part.name.find('/') != std::string::npos)
                Fail(f + ".name", "expected a name without \"/\"");
            if (byName.contains(part.name))
                Fail(f + ".name", fmt::format("\"{}\" is used twice", part.name));
            part.sprite = SpriteName(entry, "sprite", f + ".sprite", true);
            const std::string parent = OptionalString(entry, "parent", f + ".parent");
            if (!parent.empty()) {
                const auto it = byName.find(parent);
                // Only earlier parts are in the map, so a parent always precedes its children and
                // a part can't be its own ancestor. BuildTemplate depends on this when it looks up
                // the parent object. With body first and head naming body as parent, head gets
                // parent 0.
                if (it == byName.end())
                    Fail(f + ".parent", fmt::format("no earlier part named \"{}\"", parent));
                part.parent = it->second;
            }
            if (entry.contains("position"))
                part.position = Vector(entry["position"], f + ".position", 2);
            if (entry.contains("rotation"))
                part.rotation = Number(entry["rotation"], f + ".rotation");
            if (entry.contains("scale")) part.scale = Vector(entry["scale"], f + ".scale", 2);
            if (entry.contains("order")) part.order = Integer(entry["order"], f + ".order");
            // Recorded before the push, while parts.size() is still this part's index and its name
            // has not been moved away.
            byName.emplace(part.name, static_cast<int>(parts.size()));
            parts.push_back(std::move(part));
        }
        return parts;
    }

    engine::AnimationTrack Track(const Json& entry, const std::string& field) const {
        Object(entry, field);
        engine::AnimationTrack track;
        track.path = OptionalString(entry, "path", field + ".path");
        const std::string property = String(entry, "property", field + ".property");
        if (property == "position")
            track.property = engine::AnimatedProperty::LocalPosition;
        else if (property == "rotation")
            track.property = engine::AnimatedProperty::LocalEulerAngles;
        else if (property == "scale")
            track.property = engine::AnimatedProperty::LocalScale;
        else if (property == "alpha")
            track.property = engine::AnimatedProperty::SpriteAlpha;
        else
            Fail(field + ".property",
                 fmt::format("\"{}\" is not position, rotation, scale or alpha", property));
        const std::string interpolation =
            OptionalString(entry, "interpolation", field + ".interpolation");
        // A track that names no interpolation is linear.
        if (interpolation.empty() || interpolation == "linear")
            track.interpolation = engine::CurveInterpolation::Linear;
        else if (interpolation == "smooth")
            track.interpolation = engine::CurveInterpolation::Smooth;
        else
            Fail(field + ".interpolation",
                 fmt::format("\"{}\" is not linear or smooth", interpolation));
        const Json& keys = Array(entry, "keys", field + ".keys", kMaxKeys);
        // Starting below zero lets a first key at time 0 pass. Equal times are allowed, so 0, 0.5,
        // 0.5 is accepted, while 0.5 followed by 0.2 fails.
        float previous = -1;
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string f = fmt::format("{}.keys[{}]", field, i);
            // Each key carries three values whatever the property is, so an alpha or rotation
            // track also has to list x, y and z.
            if (!keys[i].is_array() || keys[i].size() != 4) Fail(f, "expected [time, x, y, z]");
            engine::Keyframe key;
            key.time = Number(keys[i][0], f + "[0]");
            if (key.time < 0 || key.time < previous) Fail(f + "[0]", "times must not go back");
            previous = key.time;
            key.value = {Number(keys[i][1], f + "[1]"), Number(keys[i][2], f + "[2]"),
                         Number(keys[i][3], f + "[3]")};
            track.keys.push_back(key);
        }
        return track;
    }

    engine::AnimationClip Clip(const Json& entry, const std::string& field) const {
        Object(entry, field);
        engine::AnimationClip clip;
        clip.name = String(entry, "name", field + ".name");
        if (clip.name.empty()) Fail(field + ".name", "empty");
        if (entry.contains("length")) {
            clip.length = Number(entry["length"], field + ".length");
            // Zero is refused and exactly 600 is accepted. A clip without this field keeps the
            // default length of AnimationClip.
            if (!(clip.length > 0 && clip.length <= kMaxClipLength))
                Fail(field + ".length", "expected seconds above 0");
        }
        if (entry.contains("loop")) {
            if (!entry["loop"].is_boolean()) Fail(field + ".loop", "expected true or false");
            clip.loop = entry["loop"].get<bool>();
        }
        // The list must be present but may be empty, which gives a clip that animates nothing.
        const Json& tracks = Array(entry, "tracks", field + ".tracks", kMaxTracks);
        for (size_t i = 0; i < tracks.size(); ++i)
            clip.tracks.push_back(Track(tracks[i], fmt::format("{}.tracks[{}]", field, i)));
        return clip;
    }

    PetConfig Look(const Json& look, const std::string& field, const std::string& rootName) const {
        Object(look, field);
        PetConfig config;
        // Tells a look that was read from the empty one that ReadLooks puts in first, whose flag
        // is not set here.
        config.hasLook = true;
        if (look.contains("scale")) config.scale = Vector(look["scale"], field + ".scale", 3);
        if (look.contains("offset")) config.offset = Vector(look["offset"], field + ".offset", 3);
        std::vector<Part> parts = Parts(look, field);
        if (look.contains("animations")) {
            const Json& clips = Array(look, "animations", field + ".animations", kMaxAnimations);
            for (size_t i = 0; i < clips.size(); ++i) {
                // The clip is shared and const, so characters can hold on to it without copying
                // its keys.
                auto clip = std::make_shared<const engine::AnimationClip>(
                    Clip(clips[i], fmt::format("{}.animations[{}]", field, i)));
                config.animations.push_back({clip->name, clip});
            }
        }
        if (look.contains("sounds")) {
            const Json& sounds = Array(look, "sounds", field + ".sounds", kMaxSounds);
            for (size_t i = 0; i < sounds.size(); ++i) {
                if (!sounds[i].is_string())
                    Fail(fmt::format("{}.sounds[{}]", field, i), "expected a sound name");
                config.sounds.push_back(sounds[i].get<std::string>());
            }
        }
        // The template comes last because it takes the parts over; they must not be used after
        // this.
        config.pet = BuildTemplate(rootName, std::move(parts));
        return config;
    }

    // The template of a look: a root with a sorting group, then the parts in order.
    static engine::Template BuildTemplate(std::string rootName, std::vector<Part> parts) {
        // The sprites are fetched once, when the template is made, and not for each pet built from
        // it. The list runs parallel to the parts, so index i means the same part in both.
        std::vector<engine::SpriteRef> sprites;
        for (const Part& part : parts)
            sprites.push_back(engine::Sprites::Get(part.sprite));
        // The function owns its parts and sprites and only reads them, so one template can build
        // any number of pets, also after the JSON document is gone.
        return {std::move(rootName), [parts = std::move(parts),
                                      sprites = std::move(sprites)](engine::SceneObject& root) {
                    root.AddComponent<engine::SortingGroup>();
                    // Holds the objects built so far under the same indices as the parts. A parent
                    // index is smaller than the child's, so its object already exists when the
                    // child needs it.
                    std::vector<engine::SceneObject*> made;
                    made.reserve(parts.size());
                    for (size_t i = 0; i < parts.size(); ++i) {
                        const Part& part = parts[i];
                        engine::Transform* parent =
                            part.parent < 0 ? &root.transform() : &made[part.parent]->transform();
                        engine::SceneObject& object = root.engine().CreateObject(part.name, parent);
                        object.transform().SetLocalPosition(part.position);
                        object.transform().SetLocalEulerAngles({0, 0, part.rotation});
                        // Looks are flat, so z keeps scale 1 and the file gives only x and y.
                        object.transform().SetLocalScale({part.scale.x, part.scale.y, 1});
                        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
                        renderer.sprite = sprites[i];
                        renderer.sortingOrder = part.order;
                        made.push_back(&object);
                    }
                }};
    }

    std::shared_ptr<PetConfigAsset> Read(std::string_view text,
                                         const PetConfigAsset::ReadAsset& readAsset) const;
};

// With no parts the template builds a bare root with its sorting group, so a pet without a
// readable look can still be instantiated.
engine::Template EmptyLook(std::string name) {
    return Reader::BuildTemplate(std::move(name), {});
}

// Fills both looks of `pet` from its look file; a missing or broken file leaves them empty and
// is named once.
void ReadLooks(GroupPet& pet, const PetConfigAsset::ReadAsset& readAsset) {
    // Both looks are set before anything can go wrong, so each early return below leaves templates
    // that can be built.
    pet.trappedPet.pet = EmptyLook(pet.id);
    pet.releasedPet.pet = EmptyLook(pet.id);
    if (pet.look.empty()) {
        engine::Debug::LogWarning("[PetConfigAsset] {} has no look file", pet.id);
        return;
    }
    // Without a read function every look counts as missing and takes the warning path below.
    const std::optional<std::string> text = readAsset ? readAsset(pet.look) : std::nullopt;
    if (!text) {
        engine::Debug::LogWarning("[PetConfigAsset] The look of {} is missing: {}", pet.id,
                                  pet.look);
        return;
    }
    // The file is parsed once for both looks.
    const Reader reader(pet.look);
    // A fault inside the function ends up in the result and not in the caller, so one bad look
    // file costs this pet its look but does not stop the catalogue.
    auto looks = reader.Run<std::pair<PetConfig, PetConfig>>([&] {
        const Json root = reader.ParseObject(*text);
        PetConfig trapped =
            reader.Look(reader.Required(root, "trapped", "trapped"), "trapped", "trapped");
        PetConfig released =
            reader.Look(reader.Required(root, "released", "released"), "released", "released");
        // The pair exists only when both looks were read. A fault in "released" therefore leaves
        // the trapped look empty too, and a pet never has just one of the two.
        return std::pair{std::move(trapped), std::move(released)};
    });
    if (!looks) {
        engine::Debug::LogError("[PetConfigAsset] The look of {} cannot be read: {}", pet.id,
                                looks.problem().Text());
        return;
    }
    pet.trappedPet = std::move(looks->first);
    pet.releasedPet = std::move(looks->second);
    // The templates were named "trapped" and "released" while being read; the built object should
    // carry the pet's id.
    pet.trappedPet.pet.name = pet.id;
    pet.releasedPet.pet.name = pet.id;
}

std::shared_ptr<PetConfigAsset> Reader::Read(std::string_view text,
                                             const PetConfigAsset::ReadAsset& readAsset) const {
    const Json root = ParseObject(text);
    auto asset = std::make_shared<PetConfigAsset>();

    const Json& pets = Array(root, "petConfigs", "petConfigs", kMaxPets);
    for (size_t i = 0; i < pets.size(); ++i) {
        GroupPet pet = Pet(pets[i], fmt::format("petConfigs[{}]", i));
        // The asset holds just the pets read so far, so a hit means an earlier entry has the same
        // id. Lookups take the first match, and a second entry would never be found.
        if (asset->GetPetConfig(pet.id))
            Fail(fmt::format("petConfigs[{}].id", i), fmt::format("\"{}\" is used twice", pet.id));
        asset->petConfigs.push_back(std::move(pet));
    }
    const Json& unlocks = Array(root, "levelUnlocks", "levelUnlocks", kMaxPets);
    for (size_t i = 0; i < unlocks.size(); ++i)
        asset->levelUnlocks.push_back(Unlock(unlocks[i], fmt::format("levelUnlocks[{}]", i)));
    if (root.contains("cardConfigs")) {
        const Json& cards = Array(root, "cardConfigs", "cardConfigs", kMaxEntries);
        for (size_t i = 0; i < cards.size(); ++i)
            asset->cardConfigs.push_back(Card(cards[i], fmt::format("cardConfigs[{}]", i)));
    }
    if (root.contains("stickerConfigs")) {
        const Json& stickers = Array(root, "stickerConfigs", "stickerConfigs", kMaxEntries);
        for (size_t i = 0; i < stickers.size(); ++i)
            asset->stickerConfigs.push_back(
                Sticker(stickers[i], fmt::format("stickerConfigs[{}]", i)));
    }
    asset->cardConfigUrl = OptionalString(root, "cardConfigUrl", "cardConfigUrl");
    const std::string sheet = OptionalString(root, "cardRewardSheet", "cardRewardSheet");

    // Sprites and look files last, once the document as a whole has been read.
    for (GroupPet& pet : asset->petConfigs) {
        if (!pet.iconName.empty()) pet.icon = engine::Sprites::Get(pet.iconName);
        if (!pet.targetIconName.empty()) pet.targetIcon = engine::Sprites::Get(pet.targetIconName);
        if (!pet.stickerName.empty()) pet.sticker = engine::Sprites::Get(pet.stickerName);
        ReadLooks(pet, readAsset);
    }
    for (CardConfig& card : asset->cardConfigs) {
        if (!card.backgroundName.empty())
            card.background = engine::Sprites::Get(card.backgroundName);
        if (!card.hiddenStickerName.empty())
            card.hiddenSticker = engine::Sprites::Get(card.hiddenStickerName);
    }
    for (StickerConfig& sticker : asset->stickerConfigs)
        if (!sticker.stickerName.empty())
            sticker.sticker = engine::Sprites::Get(sticker.stickerName);
    // Has to happen before the asset is handed out, because GetPetIdAt walks the steps in
    // ascending order.
    asset->SortLevelUnlocks();

    if (!sheet.empty()) {
        // The sheet is read through the same function as the looks. Whatever goes wrong with it is
        // logged, and the catalogue is still returned without card rewards.
        const std::optional<std::string> rows = readAsset ? readAsset(sheet) : std::nullopt;
        if (!rows) {
            engine::Debug::LogError("[PetConfigAsset] The card-reward sheet is missing: {}", sheet);
        } else if (asset->ParseCardConfig(*rows)) {
            // The rows are checked after they are stored, so a failed check has to clear them
            // again; the table is kept whole or not at all.
            if (auto checked = PetConfigAsset::CheckCardRewards(asset->cardRewardConfigs);
                !checked) {
                engine::Debug::LogError("[PetConfigAsset] {}: {}", sheet, checked.problem().Text());
                asset->cardRewardConfigs.clear();
            }
        }
    }
    return asset;
}

} // namespace

// ---- looks
// ---------------------------------------------------------------------------------------

const AnimationInfo* PetConfig::GetAnimation(std::string_view name) const {
    // The match respects case, and the first of several clips with one name wins.
    for (const AnimationInfo& info : animations)
        if (info.name == name) return &info;
    return nullptr;
}

// ---- queries
// -------------------------------------------------------------------------------------

const GroupPet* PetConfigAsset::GetPetConfig(std::string_view id) const {
    // An empty id means no pet and is answered without a search.
    if (id.empty()) return nullptr;
    for (const GroupPet& pet : petConfigs)
        if (pet.id == id) return &pet;
    return nullptr;
}

const LevelUnlock* PetConfigAsset::GetLevelUnlock(std::string_view id) const {
    for (const LevelUnlock& unlock : levelUnlocks)
        if (unlock.id == id) return &unlock;
    return nullptr;
}

std::string PetConfigAsset::GetPetIdAt(int level) const {
    // An empty string tells the caller that the catalogue has no unlock steps; GetGroupPetAtLevel
    // turns it into the default id.
    if (levelUnlocks.empty()) return {};
    if (levelUnlocks.size() < 2) return levelUnlocks.front().id;
    const LevelUnlock* taken = nullptr;
    // The first step also covers all levels below the second, so the walk starts at index 1 and
    // remembers the last step reached. With cat 1, dog 5 and fox 9, level 4 gives cat, level 7
    // gives dog and level 20 gives fox.
    for (size_t i = 1; i < levelUnlocks.size() && level >= levelUnlocks[i].levelUnlock; ++i) {
        taken = &levelUnlocks[i];
        // An exact hit ends the walk at once. If two steps share level 5, level 5 gives the first
        // of them, and level 6 goes on to the second.
        if (level == taken->levelUnlock || i + 1 == levelUnlocks.size()) return taken->id;
    }
    // Nothing taken means that the level lies below the second step.
    return taken ? taken->id : levelUnlocks.front().id;
}

const GroupPet* PetConfigAsset::GetGroupPetAtLevel(int level) const {
    std::string id = GetPetIdAt(level);
    if (id.empty()) id = DEFAULT_PET_ID;
    // The step's id may have no pet entry, in which case the default pet is tried. The result is
    // null only when the catalogue lacks that one as well.
    if (const GroupPet* pet = GetPetConfig(id)) return pet;
    return GetPetConfig(DEFAULT_PET_ID);
}

bool PetConfigAsset::IsLevelUnlockPet(int level) const {
    return std::any_of(levelUnlocks.begin(), levelUnlocks.end(),
                       [level](const LevelUnlock& unlock) { return unlock.levelUnlock == level; });
}

engine::SceneObject* PetConfigAsset::InstantiatePet(std::string_view id, bool trapped,
                                                    engine::Transform* parent,
                                                    engine::Vector3 position, float scale) const {
    const GroupPet* group = GetPetConfig(id);
    if (!group) return nullptr;
    // The hook below receives this reference, which points into the catalogue and not to a copy.
    const PetConfig& config = trapped ? group->trappedPet : group->releasedPet;
    engine::SceneObject& pet =
        engine::Instantiate(config.pet, position, engine::Quaternion::identity(), parent);
    // The caller's factor multiplies the look's own scale: a look with 0.5 and a factor of 200
    // ends at 100. The look's offset is not applied here.
    pet.transform().SetLocalScale(config.scale * scale);
    // Runs last, so the character finds the parts built and the scale set. If no hook is
    // installed, the pet is returned without a Character, so callers have to test for one.
    if (attachCharacter) attachCharacter(pet, *group, config, trapped);
    return &pet;
}

const CardConfig* PetConfigAsset::GetCardConfig(std::string_view id) const {
    for (const CardConfig& card : cardConfigs)
        if (card.id == id) return &card;
    return nullptr;
}

CardRewardLookup PetConfigAsset::GetCardRewardConfig(int level) const {
    CardRewardLookup found;
    const auto entry =
        std::find_if(cardRewardConfigs.begin(), cardRewardConfigs.end(),
                     [level](const CardRewardConfig& reward) { return reward.level == level; });
    // A level without a reward gives an empty lookup and not an error.
    if (entry == cardRewardConfigs.end()) return found;
    found.reward = *entry;
    for (const CardRewardConfig& reward : cardRewardConfigs) {
        // The group collects its rows in table order, the row of the asked level included.
        if (reward.group != entry->group) continue;
        found.group.push_back(reward);
        const std::string_view wanted = InvariantNumber::Trim(reward.stickerPet);
        for (const StickerConfig& sticker : stickerConfigs) {
            // Ids are compared without outer spaces and without regard to case, so " Cat" finds
            // "cat". A row whose sticker is not found adds nothing, so stickers can be shorter
            // than group and their indices need not agree.
            if (!EqualsIgnoreCase(InvariantNumber::Trim(sticker.id), wanted)) continue;
            engine::Debug::Log("Sticker " + reward.stickerPet + " -> " + sticker.id);
            found.stickers.push_back(sticker);
            break;
        }
    }
    return found;
}

bool PetConfigAsset::IsStickerCollected(std::string_view id, int level) const {
    // The first row naming the pet decides, whatever later rows say. With a reward at level 12,
    // level 11 gives false and level 12 gives true; a pet that no row names is not collected. Case
    // is ignored here, but outer spaces count.
    for (const CardRewardConfig& reward : cardRewardConfigs)
        if (EqualsIgnoreCase(reward.stickerPet, id)) return level >= reward.level;
    return false;
}

// ---- designer operations
// -------------------------------------------------------------------------

void PetConfigAsset::SortLevelUnlocks() {
    // Stable, so steps with the same level keep the order of the file, which decides which of them
    // GetPetIdAt returns.
    std::stable_sort(
        levelUnlocks.begin(), levelUnlocks.end(),
        [](const LevelUnlock& a, const LevelUnlock& b) { return a.levelUnlock < b.levelUnlock; });
}

std::vector<Reward> PetConfigAsset::ParseRewards(std::string_view text) {
    std::vector<Reward> rewards;
    size_t start = 0;
    // After the last piece start becomes size + 1, which ends the loop. Using <= also covers a
    // start equal to the size, as after a closing semicolon; the piece is then empty and skipped.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(';', start), text.size());
        const std::string_view part = text.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        const size_t colon = part.find(':');
        // Without a colon the whole piece becomes the value, since substr with npos runs to the
        // end. The text "a:3;b" gives a with amount 3 and b with amount 1.
        Reward reward{"booster", std::string(part.substr(0, colon)), 1};
        if (colon != std::string_view::npos) {
            // With exactly two pieces the second is the amount, so "a:x" gives a with amount 1.
            // With more, as in "a:b:2", the value is the full text "a:b:2".
            const std::string_view rest = part.substr(colon + 1);
            // A part of more than two pieces keeps amount 1, as does a second piece that is no
            // whole number.
            if (rest.find(':') == std::string_view::npos)
                reward.amount = InvariantNumber::ParseInt(rest).value_or(1);
            else
                reward.value = std::string(part);
        }
        rewards.push_back(std::move(reward));
    }
    return rewards;
}

bool PetConfigAsset::ParseCardConfig(std::string_view text) {
    std::optional<std::vector<CardRewardConfig>> rows = TinyReader::Load<CardRewardConfig>(text);
    // A sheet that parses but has no rows counts as a failure too. The rows stored earlier are
    // then left as they are.
    if (!rows || rows->empty()) {
        engine::Debug::Log("Failed to parse card reward configs:\n" + cardConfigUrl);
        return false;
    }
    // The structured rewards are derived from the text column of each row, before the new rows
    // replace the old ones.
    for (CardRewardConfig& row : *rows)
        row.rewards = ParseRewards(row.stickerReward);
    cardRewardConfigs = std::move(*rows);
    return true;
}

engine::Status PetConfigAsset::CheckCardRewards(const std::vector<CardRewardConfig>& rows) {
    // Remembers the background that the first row of each group names; later rows of the group are
    // held against it.
    std::map<int, std::string> backgroundOfGroup;
    for (size_t i = 0; i < rows.size(); ++i) {
        const CardRewardConfig& row = rows[i];
        // The first data row is reported as row 2, so index 0 becomes 2 and index 3 becomes 5.
        const std::string where = fmt::format("row {}", i + 2);
        if (row.level < 1) return engine::Problem{where, "expected a level of at least 1"};
        if (row.stickerPet.empty()) return engine::Problem{where, "names no sticker"};
        // Levels must be unique because GetCardRewardConfig takes the first row of a level and
        // would never reach a second one.
        for (size_t j = 0; j < i; ++j)
            if (rows[j].level == row.level)
                return engine::Problem{where, fmt::format("level {} is given twice", row.level)};
        // When the group is already known, emplace changes nothing and returns the old entry. If
        // group 1 lists blue, blue and red in the first three rows, the third is refused as row 4.
        const auto [it, added] = backgroundOfGroup.emplace(row.group, row.stickerBackground);
        if (!added && it->second != row.stickerBackground)
            return engine::Problem{where,
                                   fmt::format("group {} is drawn with both {} and {}", row.group,
                                               it->second, row.stickerBackground)};
    }
    // An empty status means success, and a table without rows gets it as well.
    return {};
}

const SheetFields<CardRewardConfig>& CardRewardConfig::Fields() {
    // Built on the first call and shared from then on. The entry "rewards" has no member behind
    // it, as ParseCardConfig fills that list from stickerReward.
    static const SheetFields<CardRewardConfig> fields{
        {"group", &CardRewardConfig::group},
        {"level", &CardRewardConfig::level},
        {"stickerBackground", &CardRewardConfig::stickerBackground},
        {"stickerPet", &CardRewardConfig::stickerPet},
        {"stickerReward", &CardRewardConfig::stickerReward},
        {"rewards", SheetFieldKind::OtherList},
    };
    return fields;
}

// ---- loading
// -------------------------------------------------------------------------------------

engine::Result<std::shared_ptr<PetConfigAsset>>
PetConfigAsset::Load(std::string_view relativePath) {
    auto text = ConfigReader::ReadAsset(relativePath);
    if (!text) return text.problem();
    const std::string_view path(relativePath);
    const size_t slash = path.rfind('/');
    // The slash stays with the folder, so "pets/all.json" gives "pets/" and a name without a slash
    // gives "", and both can be put straight before a file name.
    const std::string folder(slash == std::string_view::npos ? "" : path.substr(0, slash + 1));
    // The folder is captured by value, so the function does not depend on this call's local
    // variables.
    return FromJson(*text, relativePath, [folder](std::string_view file) {
        return engine::Assets::ReadText(folder + std::string(file));
    });
}

engine::Result<std::shared_ptr<PetConfigAsset>>
PetConfigAsset::FromJson(std::string_view text, std::string_view fileName,
                         const ReadAsset& readAsset) {
    const Reader reader(fileName);
    // Run carries out the read and returns either the asset or the problem that stopped it, with
    // the file name given to the reader.
    return reader.Run<std::shared_ptr<PetConfigAsset>>(
        [&] { return reader.Read(text, readAsset); });
}

engine::Result<PetConfig> PetConfigAsset::ReadLook(std::string_view text, std::string_view fileName,
                                                   std::string_view lookName) {
    const Reader reader(fileName);
    return reader.Run<PetConfig>([&] {
        const Json root = reader.ParseObject(text);
        // An owned copy is needed because a string_view need not end in a null character, while
        // Required takes a C string.
        const std::string key(lookName);
        // The look's name serves as the key, as the field shown in errors and as the name of the
        // template's root. Unlike ReadLooks, this returns the problem to the caller and does not
        // put a pet id on the template.
        return reader.Look(reader.Required(root, key.c_str(), key), key, key);
    });
}
