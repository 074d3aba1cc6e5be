/*
 * Turns the catalogue text into an ordered list of stages and answers lookups by stage index. Load
 * reads the text and passes it to FromJson, which runs ReadCatalogue; the readers stop at the
 * first bad field by throwing ConfigError, and FromJson turns that into a Problem. Template stages
 * are resolved in a process-wide registry behind a mutex, so a template has to be registered
 * before a catalogue naming it is read. Text stages are read whole from disk and stay enciphered
 * here.
 */
#include "level/LevelConfigAsset.h"

#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "level/ConfigError.h"
#include "level/InvariantNumber.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>

namespace {

constexpr std::string_view kDefaultPassword = "hw5tq!e";

// A function-local static is made on first use, so templates can be registered even while other
// files' globals are still being initialised.
std::mutex& TemplatesMutex() {
    static std::mutex mutex;
    return mutex;
}

// Touched only with TemplatesMutex held. The transparent std::less<> lets find take a string_view
// without building a string.
std::map<std::string, engine::Template, std::less<>>& Templates() {
    static std::map<std::string, engine::Template, std::less<>> templates;
    return templates;
}

// A null asset counts as having an empty name, so SortLevels keeps at most one of them and puts it
// first.
std::string_view NameOf(const std::shared_ptr<const LevelAsset>& asset) {
    return asset ? std::string_view(asset->name) : std::string_view();
}

// Where a character falls in a culture-aware order: spaces and punctuation, then digits, then
// letters (case ignored), then everything outside ASCII.
std::pair<int, unsigned char> CollationKey(unsigned char c) {
    if (c >= 0x80) return {3, c};
    if (c >= '0' && c <= '9') return {1, c};
    if (c >= 'A' && c <= 'Z') return {2, static_cast<unsigned char>(c - 'A' + 'a')};
    if (c >= 'a' && c <= 'z') return {2, c};
    // The class outranks the byte, so "a_1" goes before "a1": '_' is in class 0 and '1' in class
    // 1.
    return {0, c};
}

// Letters compare without case first; at the first case difference lower case goes first;
// texts equal in both ways fall back to their bytes.
int CompareText(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ka = CollationKey(static_cast<unsigned char>(a[i]));
        const auto kb = CollationKey(static_cast<unsigned char>(b[i]));
        if (ka != kb) return ka < kb ? -1 : 1;
    }
    // Length decides only when one text is a prefix of the other, case aside: "Level" goes before
    // "level2", while "ab" goes before "B" on the first letter.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < n; ++i) {
        const bool lowerA = a[i] >= 'a' && a[i] <= 'z';
        const bool lowerB = b[i] >= 'a' && b[i] <= 'z';
        if (a[i] != b[i] && lowerA != lowerB) return lowerA ? -1 : 1;
    }
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// Compared rather than subtracted, because the difference of two ints can overflow.
int Compare(int a, int b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// "9_1" before "10_2": numbered names by their numbers, everything else as text.
int CompareNames(std::string_view a, std::string_view b) {
    const size_t sepA = a.find('_'), sepB = b.find('_');
    if (sepA != std::string_view::npos && sepB != std::string_view::npos) {
        const auto majorA = InvariantNumber::ParseInt(a.substr(0, sepA));
        const auto majorB = InvariantNumber::ParseInt(b.substr(0, sepB));
        // Both heads must be integers: "9_1" against "bonus_2" is compared as text. With 9 and 10
        // the numbers decide, where text order would put "10" first.
        if (majorA && majorB) {
            if (*majorA != *majorB) return Compare(*majorA, *majorB);
            const std::string_view restA = a.substr(sepA + 1), restB = b.substr(sepB + 1);
            const std::string_view minorA = restA.substr(0, restA.find('_'));
            const std::string_view minorB = restB.substr(0, restB.find('_'));
            const auto numberA = InvariantNumber::ParseInt(minorA);
            const auto numberB = InvariantNumber::ParseInt(minorB);
            // Only the first two fields count here, so "1_2_a" and "1_2_b" compare equal and
            // SortLevels leaves them in the order they had.
            if (numberA && numberB) return Compare(*numberA, *numberB);
            return CompareText(minorA, minorB);
        }
    }
    return CompareText(a, b);
}

// Binary mode keeps the enciphered bytes as they are on disk. An empty file gives an empty text,
// not none: copying no characters marks the output stream as failed, and the checks look at the
// input stream.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

// Stops the catalogue's reader: "<file>: <what>", where `what` starts with the field.
[[noreturn]] void Fail(const std::string& file, std::string what) {
    // Since this never returns, callers can use a value right after the check that guards it.
    throw ConfigError(engine::Problem{file, std::move(what)});
}

// Only "Id" is required; an absent "IsTextLevel" or "Timer" keeps the default of LevelConfigItem.
// A field that is present but null is refused, not taken as absent.
LevelConfigItem ReadItem(const nlohmann::json& entry, const std::string& file,
                         const std::string& where) {
    if (!entry.is_object()) Fail(file, where + " is not an object");
    LevelConfigItem item;
    const auto id = entry.find("Id");
    if (id == entry.end() || !id->is_string())
        Fail(file, where + ": \"Id\" is missing or not a text");
    item.Id = id->get<std::string>();
    if (const auto text = entry.find("IsTextLevel"); text != entry.end()) {
        if (!text->is_boolean()) Fail(file, where + ": \"IsTextLevel\" is not true or false");
        item.IsTextLevel = text->get<bool>();
    }
    if (const auto timer = entry.find("Timer"); timer != entry.end()) {
        // The range is checked on the JSON number, before get<int> would narrow it without a word:
        // 2147483648 is refused here. A value written 1.0 is refused too, being a float to the
        // parser.
        if (!timer->is_number_integer() || *timer < std::numeric_limits<int>::min() ||
            *timer > std::numeric_limits<int>::max())
            Fail(file, where + ": \"Timer\" is not a 32-bit integer");
        item.Timer = timer->get<int>();
    }
    return item;
}

std::shared_ptr<LevelConfigAsset> ReadCatalogue(std::string_view json, const std::string& file,
                                                std::string_view contentDir);

} // namespace

// An empty setting falls back to the built-in password. The settings are asked on each call and
// the answer is not kept.
std::string LevelConfigAsset::ENCRYPT_KEY() {
    std::string key = engine::Settings::Current()->GetString("levels.password");
    return key.empty() ? std::string(kDefaultPassword) : key;
}

// The item at `index` gives an Id, and the asset of that name is the stage, so the items can
// reorder the list. With levels a, b, c and items c, a, index 0 gives c, index 1 gives a, and
// index 2, past the items, gives levels[2], again c. The catalogue owns the result.
const LevelAsset* LevelConfigAsset::GetLevel(int index) {
    if (index < 0 || index >= LevelCount()) return nullptr;
    if (static_cast<size_t>(index) < levelConfigItems.size()) {
        // Built once and not refreshed, so `levels` should be complete before the first lookup: a
        // name added later is not found through its Id.
        if (!dictBuilt_) {
            for (const auto& asset : levels) {
                if (!asset) continue;
                // emplace keeps the first asset of a name, the same one SortLevels would keep.
                if (!dictObject_.emplace(asset->name, asset).second)
                    engine::Debug::LogWarning("Duplicated name");
            }
            dictBuilt_ = true;
        }
        const std::string& id = levelConfigItems[static_cast<size_t>(index)].Id;
        if (auto found = dictObject_.find(id); found != dictObject_.end())
            return found->second.get();
        engine::Debug::LogWarning("Cannot find level with id: " + id);
    }
    return levels[static_cast<size_t>(index)].get();
}

engine::Routine LevelConfigAsset::UpdateConfig() {
    co_return;
}

// Drops repeated names, keeping the first, then sorts. Names must match exactly to count as
// repeated, so "A" and "a" both stay. levelConfigItems is left alone, but lookups that go by
// position see the new order.
void LevelConfigAsset::SortLevels() {
    std::vector<std::shared_ptr<const LevelAsset>> unique;
    unique.reserve(levels.size());
    for (const auto& asset : levels) {
        const bool seen = std::any_of(unique.begin(), unique.end(), [&](const auto& kept) {
            return NameOf(kept) == NameOf(asset);
        });
        if (!seen) unique.push_back(asset);
    }
    // Insertion sort: the name order mixes numeric and text comparisons, so it is not a strict
    // weak order for every set of names, which std::sort needs to stay in bounds.
    for (size_t i = 1; i < unique.size(); ++i) {
        // Swapping only on a strict "less" keeps names that compare equal in their old order.
        for (size_t j = i; j > 0 && CompareNames(NameOf(unique[j]), NameOf(unique[j - 1])) < 0; --j)
            std::swap(unique[j], unique[j - 1]);
    }
    levels = std::move(unique);
}

// `path` only names the catalogue in problems. The stage texts come from
// LevelContent::Directory(), which may be a different tree from the catalogue's.
engine::Result<std::shared_ptr<LevelConfigAsset>>
LevelConfigAsset::Load(std::string_view relativePath) {
    const std::string path = engine::Assets::Path(relativePath);
    const auto text = engine::Assets::ReadText(relativePath);
    if (!text) return engine::Problem{path, "cannot be read"};
    return FromJson(*text, path, LevelContent::Directory());
}

engine::Result<std::shared_ptr<LevelConfigAsset>>
LevelConfigAsset::FromJson(std::string_view json, std::string_view fileName,
                           std::string_view contentDir) {
    const std::string file(fileName);
    try {
        return ReadCatalogue(json, file, contentDir);
    } catch (const ConfigError& e) {
        // Keeps the file and field the reader named; the handler below can give only the file and
        // the exception's own message.
        return e.problem();
    } catch (const std::exception& e) {
        return engine::Problem{file, e.what()};
    }
}

namespace {

// All or nothing: one bad entry means no catalogue. Item Ids are not matched against level names
// here; GetLevel warns about an unknown one when it is asked for.
std::shared_ptr<LevelConfigAsset> ReadCatalogue(std::string_view json, const std::string& file,
                                                std::string_view contentDir) {
    auto parsed = engine::ParseJson(json);
    if (!parsed) Fail(file, "not valid JSON: " + parsed.problem().what);
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) Fail(file, "the catalogue is not a JSON object");
    auto catalogue = std::make_shared<LevelConfigAsset>();
    const auto levels = doc.find("levels");
    if (levels == doc.end()) Fail(file, "\"levels\" is missing");
    if (!levels->is_array()) Fail(file, "\"levels\" is not a list");
    catalogue->levels.reserve(levels->size());
    for (size_t i = 0; i < levels->size(); ++i) {
        const nlohmann::json& entry = (*levels)[i];
        const std::string where = fmt::format("levels[{}]", i);
        if (!entry.is_object()) Fail(file, where + " is not an object");
        const auto name = entry.find("name");
        // The type test comes first because get_ref throws on a value that is not a string.
        if (name == entry.end() || !name->is_string() ||
            name->get_ref<const std::string&>().empty())
            Fail(file, where + ": \"name\" is missing or not a text");
        auto asset = std::make_shared<LevelAsset>();
        asset->name = name->get<std::string>();
        const std::string named = fmt::format("{} \"{}\"", where, asset->name);
        if (const auto templ = entry.find("template"); templ != entry.end()) {
            if (!templ->is_string()) Fail(file, named + ": \"template\" is not a text");
            const std::string& templateName = templ->get_ref<const std::string&>();
            // Find hands back a Template object of the asset's own, so unregistering the name
            // later does not take it from this catalogue.
            auto registered = LevelTemplates::Find(templateName);
            if (!registered)
                Fail(file,
                     fmt::format("{}: template \"{}\" is not registered", named, templateName));
            asset->kind = LevelAsset::Kind::Template;
            asset->sceneTemplate = std::move(*registered);
        } else {
            const std::string path = LevelContent::PathIn(contentDir, asset->name);
            auto text = ReadFile(path);
            if (!text) Fail(file, named + ": content file " + path + " cannot be read");
            asset->text = std::move(*text);
        }
        catalogue->levels.push_back(std::move(asset));
    }

    // Optional: without it the items stay empty and GetLevel goes by position alone.
    if (const auto items = doc.find("levelConfigItems"); items != doc.end()) {
        if (!items->is_array()) Fail(file, "\"levelConfigItems\" is not a list");
        catalogue->levelConfigItems.reserve(items->size());
        for (size_t i = 0; i < items->size(); ++i)
            catalogue->levelConfigItems.push_back(
                ReadItem((*items)[i], file, fmt::format("levelConfigItems[{}]", i)));
    }
    return catalogue;
}

} // namespace

// Registering a name again replaces its template for later lookups.
void LevelTemplates::Register(std::string name, engine::Template sceneTemplate) {
    std::lock_guard lock(TemplatesMutex());
    Templates().insert_or_assign(std::move(name), std::move(sceneTemplate));
}

// An unknown name is ignored. Erasing through the iterator avoids building a std::string key.
void LevelTemplates::Unregister(std::string_view name) {
    std::lock_guard lock(TemplatesMutex());
    if (auto found = Templates().find(name); found != Templates().end()) Templates().erase(found);
}

// Copied while the lock is held; a reference could dangle once another thread unregisters the
// name.
std::optional<engine::Template> LevelTemplates::Find(std::string_view name) {
    std::lock_guard lock(TemplatesMutex());
    if (auto found = Templates().find(name); found != Templates().end()) return found->second;
    return std::nullopt;
}

std::string LevelContent::Directory() {
    if (std::string dir = engine::Settings::Current()->GetString("levels.content_dir");
        !dir.empty())
        return dir;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("BOLTWOOD_CONTENT_DIR"); env && *env) return env;
    return engine::Assets::ContentRoot();
}

std::string LevelContent::PathOf(std::string_view levelName) {
    return PathIn(Directory(), levelName);
}

std::string LevelContent::PathIn(std::string_view directory, std::string_view levelName) {
    return fmt::format("{}/levels/{}.txt", directory, levelName);
}
