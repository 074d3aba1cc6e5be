/*
 * Loads one level document at a time and lets it be played by mouse presses. LoadByName and
 * LoadPath both clear the bench, read the text and hand it to Build, which sets isGameFinished to
 * false only once the level stands. From then on Update watches for completion and passes presses
 * to PressAt, which works on SelectedBolt. LoadByName builds the text as read, while LoadPath
 * first deciphers text that does not begin with markup. A failed load ends in the log with
 * isGameFinished still true, so Update stays idle.
 */
#include "gameplay/editor/XmlGameManager.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/Encryption.h"
#include "gameplay/Bar.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/Level.h"
#include "gameplay/Turbine.h"
#include "level/LevelConfigAsset.h"
#include "level/LevelXmlReader.h"
#include "meta/DevTool.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace engine;

namespace {

// The file's text, or why it cannot be read (missing, a folder, too large, unreadable).
Result<std::string> ReadDocument(const std::string& path) {
    std::error_code ec;
    // A folder, or a path whose status cannot be read, also ends here. The loaders compare the
    // problem with this exact wording to choose their log line, so the three places must change
    // together.
    if (!std::filesystem::is_regular_file(path, ec)) return Problem{path, "Cannot find file: "};
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return Problem{path, "cannot be read: " + ec.message()};
    // Checked before reading, so an oversized file is never pulled into memory. A file of exactly
    // 8,388,608 bytes still passes.
    if (size > XmlGameManager::kMaxDocumentBytes)
        return Problem{path, "is larger than the test bench reads (8 MB)"};
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return Problem{path, "cannot be opened"};
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text;
    } catch (const std::exception& e) {
        return Problem{path, std::string("cannot be read: ") + e.what()};
    }
}

// A plain document begins with its markup; anything else is taken for an enciphered one.
bool LooksPlain(std::string_view text) {
    // Skips leading blanks and the bytes of a UTF-8 byte order mark, in any order. Empty or
    // all-blank text finds nothing and counts as not plain.
    const size_t first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    return first != std::string_view::npos && text[first] == '<';
}

} // namespace

Status XmlGameManager::CheckFileName(std::string_view name) {
    // Problems quote at most the first 80 characters, which keeps a very long name from flooding
    // the log.
    const std::string shown(name.substr(0, std::min<size_t>(name.size(), 80)));
    auto refuse = [&](const char* why) {
        return Status(Problem{"\"" + shown + "\"", std::string("is not a document name: ") + why});
    };
    if (name.empty()) return refuse("it is empty");
    if (name.find('\0') != std::string_view::npos) return refuse("it holds a NUL character");
    // Matches two dots anywhere, so "a..b.xml" is refused as well as "..".
    if (name.find("..") != std::string_view::npos) return refuse("it holds \"..\"");
    if (name.find_first_of("/\\") != std::string_view::npos)
        return refuse("it holds a folder separator; name a file inside the levels folder");
    // On Windows "C:level.xml" names a drive yet is not absolute to std::filesystem, so the colon
    // is tested separately.
    if (name.find(':') != std::string_view::npos || std::filesystem::path(name).is_absolute())
        return refuse("it is an absolute path");
    if (name == ".") return refuse("it names the folder itself");
    return {};
}

// Every bar under the circle needs a hole of its own within OVERLAP_CHECK_DISTANCE. With two bars,
// one lined up and one not, the result is true; with no bar there it is false.
bool XmlGameManager::IsBlocked(const BoardHole& hole) {
    const Vector3 at = hole.transform().position();
    for (Bar* bar :
         PhysicsUtils::GetCircleCast<Bar>({at.x, at.y}, BoardHole::OVERLAP_CHECK_SIZE, false)) {
        const bool marked = std::any_of(bar->holes.begin(), bar->holes.end(), [&](const auto& m) {
            return m && Vector3::Distance(m->transform().position(), at) <=
                            BoardHole::OVERLAP_CHECK_DISTANCE;
        });
        if (!marked) return true;
    }
    return false;
}

void XmlGameManager::Start() {
    if (loadLevel) loadLevel->onClick.Add(*this, [this] { Load(); });
    if (clearLevel) clearLevel->onClick.Add(*this, [this] { Clear(); });
    if (undoBtn) undoBtn->onClick.Add(*this, [this] { Undo(); });
}

void XmlGameManager::AppendLog(const std::string& line) {
    // The line break goes before a new line rather than after it, so the text never starts with an
    // empty line.
    if (!log_.empty()) log_ += '\n';
    log_ += line;
    if (txtLog) txtLog->text = log_;
}

void XmlGameManager::Clear() {
    // Stops Update from checking the emptied bar list, which would otherwise count as a completed
    // level.
    isGameFinished = true;
    log_.clear();
    if (txtLog) txtLog->text.clear();
    SelectedBolt.reset();
    bars.clear();
    level.reset();
    if (LevelXmlReader* reader = levelLoader.get()) {
        Transform& root = reader->transform();
        // The children are gathered first so that switching them off and destroying them does not
        // depend on walking the child list at the same time.
        std::vector<SceneObject*> pieces;
        for (size_t i = 0; i < root.childCount(); ++i)
            pieces.push_back(&root.GetChild(i)->gameObject());
        // Out of play at once; they go at the end of the frame.
        for (SceneObject* piece : pieces) {
            piece->SetActive(false);
            Destroy(*piece);
        }
        if (Level* old = reader->GetComponent<Level>()) old->Clear();
    }
}

void XmlGameManager::Load() {
    LoadByName(ipFileName ? ipFileName->text() : std::string());
}

void XmlGameManager::LoadByName(const std::string& name) {
    // Runs before the name is checked, so a refused or missing document still leaves an empty
    // bench, and the log holds only this attempt's messages.
    Clear();
    const Status safe = CheckFileName(name);
    if (!safe) {
        Debug::LogWarning("[XmlGameManager] " + safe.problem().Text());
        AppendLog(safe.problem().Text());
        return;
    }
    std::string folder = levelsFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    Result<std::string> text = ReadDocument(folder + name);
    if (!text) {
        if (text.problem().what == "Cannot find file: ")
            AppendLog("Cannot find file: " + name);
        else
            AppendLog(text.problem().Text());
        return;
    }
    Build(std::move(*text), name);
}

void XmlGameManager::LoadPath(const std::string& path) {
    Clear();
    Result<std::string> text = ReadDocument(path);
    if (!text) {
        if (text.problem().what == "Cannot find file: ")
            AppendLog("Cannot find file: " + path);
        else
            AppendLog(text.problem().Text());
        return;
    }
    // Deciphering is tried only on text that does not begin with markup; if it fails, nothing is
    // built.
    if (!LooksPlain(*text)) {
        Result<std::string> plain =
            RArereruza::Utils::Encryption::Decipher(*text, LevelConfigAsset::ENCRYPT_KEY());
        if (!plain) {
            AppendLog(path +
                      " is neither a level document nor one enciphered with the level "
                      "password: " +
                      plain.problem().Text());
            return;
        }
        *text = std::move(*plain);
    }
    Build(std::move(*text), path);
}

void XmlGameManager::Build(std::string content, const std::string& name) {
    LevelXmlReader* reader = levelLoader.get();
    if (!reader) {
        AppendLog("There is no level builder");
        return;
    }
    // The reader's own log handler is put aside during the build and put back below. The catch in
    // between lets that happen even when ReadInPlace throws a standard exception.
    auto previous = reader->OnLog;
    reader->OnLog = [this](const std::string& message) { AppendLog(message); };
    Result<BuiltLevel> built = Problem{name, "could not be built"};
    try {
        built = reader->ReadInPlace(content);
    } catch (const std::exception& e) {
        built = Problem{name, std::string("could not be built: ") + e.what()};
    }
    reader->OnLog = previous;
    if (!built) {
        AppendLog(built.problem().Text());
        return;
    }
    // The Level component sits on the reader's object, not on a piece, so a later load finds and
    // reuses it. Init runs after the pieces have been built.
    Level* found = reader->GetComponent<Level>();
    if (!found) found = &reader->gameObject().AddComponent<Level>();
    level = found;
    found->Init();
    // This list is what AllBarsOff goes through, so it must be filled before isGameFinished turns
    // false.
    for (Bar* bar : FindObjectsOfType<Bar>())
        bars.emplace_back(bar);
    Debug::Log("[XmlGameManager] Loaded " + name);
    // The designer sees at a glance that the document is the one meant.
    const size_t bolts = FindObjectsOfType<Bolt>().size();
    AppendLog(fmt::format("Loaded {}: {} plank{}, {} bolt{}", name, bars.size(),
                          bars.size() == 1 ? "" : "s", bolts, bolts == 1 ? "" : "s"));
    isGameFinished = false;
}

void XmlGameManager::Undo() {
    if (Level* current = level.get()) current->Undo();
}

// A bar whose reference has gone counts as off, and an empty list gives true, so a document
// without bars completes at the next Update.
bool XmlGameManager::AllBarsOff() const {
    return std::none_of(bars.begin(), bars.end(),
                        [](const Ref<Bar>& bar) { return bar && bar->screwed; });
}

void XmlGameManager::Deselect() {
    if (Bolt* bolt = SelectedBolt.get()) bolt->Deselect();
    SelectedBolt.reset();
}

void XmlGameManager::Update() {
    if (isGameFinished) return;
    if (AllBarsOff()) {
        // Set before logging so that the completion text is added once per load.
        isGameFinished = true;
        AppendLog(std::string(kCompleted));
        return;
    }
    if (!Input::GetMouseButtonDown(0)) return;
    Camera* camera = _camera ? _camera.get() : Camera::main();
    if (!camera) return;
    const Ray ray = camera->ScreenPointToRay(Input::mousePosition());
    PressAt({ray.origin.x, ray.origin.y});
}

void XmlGameManager::PressAt(Vector2 world) {
    const float touch = DevTool::TouchSize().value_or(kDefaultTouchSize);
    Bolt* bolt = nullptr;
    Turbine* turbine = nullptr;
    BoardHole* hole = nullptr;
    // Collects the first bolt, turbine and hole under the touch before acting, so the outcome
    // follows the priority below: bolt, then turbine, then hole.
    for (Collider2D* collider : Physics2D::OverlapCircleAll(world, touch)) {
        SceneObject& object = collider->gameObject();
        if (object.layer() == kBoltLayer) {
            if (!bolt) bolt = object.GetComponentInParent<Bolt>();
            if (!bolt && !turbine) turbine = object.GetComponentInParent<Turbine>();
        } else if (object.layer() == kBoardHoleLayer && !hole) {
            hole = object.GetComponentInParent<BoardHole>();
        }
    }
    if (turbine && !bolt) {
        turbine->ToggleActive();
        return;
    }
    if (bolt) {
        // A locked bolt swallows the press and leaves the current selection as it was.
        if (bolt->Locked) return;
        if (SelectedBolt.get() == bolt) {
            Deselect();
        } else {
            Deselect();
            SelectedBolt = bolt;
            bolt->Select();
        }
        return;
    }
    if (hole) {
        // This press only turns the hole normal; screwing a bolt into it takes another press.
        if (hole->Reward) {
            hole->SetNormalType();
            return;
        }
        // A blocked or locked hole keeps the picked bolt selected, so another hole can be tried
        // straight away.
        if (IsBlocked(*hole) || hole->Locked) return;
        if (Bolt* picked = SelectedBolt.get()) {
            // Record comes before Screw, while the bolt is still in its old place.
            if (level) level->Record();
            picked->Screw(hole);
            Deselect();
        }
        return;
    }
    Deselect();
}
