#pragma once
// The level catalogue: the stage assets in play order, in pairs (normal, hard). A stage is an
// enciphered level document (a text asset) or a scene template.

#include "engine/core/Engine.h"
#include "engine/core/Result.h"
#include "engine/routine/Routine.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LevelAsset {
    enum class Kind { Text, Template };
    std::string name;
    Kind kind = Kind::Text;
    std::string text;               // Text: the enciphered document as shipped
    engine::Template sceneTemplate; // Template
    bool IsText() const { return kind == Kind::Text; }
};

struct LevelConfigItem {
    std::string Id;
    bool IsTextLevel = true;
    int Timer = 0;
};

class LevelConfigAsset {
public:
    // The level password: the setting "levels.password".
    static std::string ENCRYPT_KEY();

    std::vector<std::shared_ptr<const LevelAsset>> levels;
    std::vector<LevelConfigItem> levelConfigItems;

    int LevelCount() const { return static_cast<int>(levels.size()); }
    int MaxLevel() const { return LevelCount() / 2; }
    // The asset for a stage index, or none.
    const LevelAsset* GetLevel(int index);
    // Completes at once.
    engine::Routine UpdateConfig();
    // Authoring order: "9_1" before "10_2".
    void SortLevels();

    // assets/config/level_catalogue.json with each text stage read from the enciphered content
    // the build wrote (see LevelContent); or the problem naming the file and field.
    static engine::Result<std::shared_ptr<LevelConfigAsset>>
    Load(std::string_view relativePath = "config/level_catalogue.json");
    // The same from a catalogue text; `fileName` names it in problems and text stages are read
    // from `contentDir` + "/levels/<name>.txt".
    static engine::Result<std::shared_ptr<LevelConfigAsset>>
    FromJson(std::string_view json, std::string_view fileName, std::string_view contentDir);

private:
    bool dictBuilt_ = false;
    std::map<std::string, std::shared_ptr<const LevelAsset>, std::less<>> dictObject_;
};

// Scene templates the game registers for catalogue entries that say "template": "<name>".
class LevelTemplates {
public:
    static void Register(std::string name, engine::Template sceneTemplate);
    static void Unregister(std::string_view name);
    // None when no template of that name is registered.
    static std::optional<engine::Template> Find(std::string_view name);
};

// Where the build writes the enciphered stages: the setting "levels.content_dir", else
// $BOLTWOOD_CONTENT_DIR, else engine::Assets::ContentRoot() (the build's or the installed game's).
class LevelContent {
public:
    static std::string Directory();
    static std::string
    PathOf(std::string_view levelName); // Directory() + "/levels/" + name + ".txt"
    static std::string PathIn(std::string_view directory, std::string_view levelName);
};
