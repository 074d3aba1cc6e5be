#pragma once
// The level document test bench: loads a document by name from its folder ("_levels/" under the
// working directory), builds it with the level builder and lets the designer play it with the
// simple rules (pick a bolt, tap a free hole), undo moves and clear it. Problems go to its log
// label instead of stopping the tool.

#include "engine/core/Component.h"
#include "engine/core/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Camera;
class InputField;
class Text;
} // namespace engine
class Bar;
class BoardHole;
class Bolt;
class Level;
class LevelXmlReader;

class XmlGameManager : public engine::Component {
public:
    static constexpr std::string_view kDefaultFolder = "_levels/";
    static constexpr std::string_view kCompleted = "=========================\n"
                                                   "======LEVEL COMPLETED====\n"
                                                   "=========================";
    static constexpr float kDefaultTouchSize = 0.1f;
    static constexpr int kBoltLayer = 6;
    static constexpr int kBoardHoleLayer = 8;
    // The largest document the bench reads.
    static constexpr std::uintmax_t kMaxDocumentBytes = 8u << 20;

    engine::Ref<engine::Button> loadLevel, clearLevel, undoBtn;
    engine::Ref<LevelXmlReader> levelLoader;
    engine::Ref<engine::Text> txtLog;
    engine::Ref<engine::InputField> ipFileName;
    bool isGameFinished = true;
    engine::Ref<Bolt> SelectedBolt;
    std::vector<engine::Ref<Bar>> bars;
    engine::Ref<Level> level;
    engine::Ref<engine::Camera> _camera;
    // Where documents are looked up by name; ends with a separator.
    std::string levelsFolder = std::string(kDefaultFolder);

    void Start() override;
    void Update() override;

    void Clear();
    // Loads the document named in the input field from the folder.
    void Load();
    // A plain name in the folder: no separators, no "..", not absolute, no NUL, not empty.
    void LoadByName(const std::string& name);
    // Any document at any path, plain or enciphered with the level password.
    void LoadPath(const std::string& path);
    void Undo();

    // The press at a world point: toggles a turbine, picks or drops a bolt, or screws the picked
    // bolt into a free hole.
    void PressAt(engine::Vector2 world);

    // Why `name` is refused as a document name in the folder; ok for a plain file name.
    static engine::Status CheckFileName(std::string_view name);
    // A hole no bolt can go into because a bar over it has no hole of its own there.
    static bool IsBlocked(const BoardHole& hole);

    // The label's text (what the designer reads).
    const std::string& LogText() const { return log_; }

private:
    void AppendLog(const std::string& line);
    void Build(std::string content, const std::string& name);
    bool AllBarsOff() const;
    void Deselect();
    std::string log_;
};
