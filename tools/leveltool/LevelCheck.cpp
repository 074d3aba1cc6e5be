#include "LevelCheck.h"

#include "LevelLint.h"

#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "gameplay/Bar.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/CollectableItem.h"
#include "gameplay/Turbine.h"
#include "level/DiagramFile.h"
#include "level/LevelXmlReader.h"

#include <fmt/format.h>

#include <exception>
#include <map>
#include <optional>
#include <set>

namespace leveltool {

namespace {

// The cell ids of a document and their shape attributes.
using ShapesById = std::map<std::string, std::string, std::less<>>;

// Pages of a draw.io file: each is one `diagram` element.
int CountPages(std::string_view document) {
    int pages = 0;
    for (size_t at = document.find("<diagram"); at != std::string_view::npos;
         at = document.find("<diagram", at + 1)) {
        const size_t next = at + 8;
        if (next < document.size() &&
            (document[next] == ' ' || document[next] == '>' || document[next] == '\t' ||
             document[next] == '\n' || document[next] == '\r'))
            ++pages;
    }
    return std::max(pages, 1);
}

// The shape attribute of the element whose id is `id`, found in the raw text: for documents that
// cannot be read, so that the message still names the shape.
std::string ShapeInRawText(std::string_view document, std::string_view id) {
    const std::string needle = fmt::format("id=\"{}\"", id);
    for (size_t at = document.find(needle); at != std::string_view::npos;
         at = document.find(needle, at + 1)) {
        if (at > 0 && document[at - 1] != ' ' && document[at - 1] != '\t' &&
            document[at - 1] != '\n' && document[at - 1] != '\r')
            continue;
        const size_t open = document.rfind('<', at);
        const size_t close = document.find('>', at);
        if (open == std::string_view::npos || close == std::string_view::npos) continue;
        const std::string_view tag = document.substr(open, close - open);
        const size_t shape = tag.find(" shape=\"");
        if (shape == std::string_view::npos) return {};
        const size_t begin = shape + 8, end = tag.find('"', begin);
        return std::string(tag.substr(begin, end == std::string_view::npos ? end : end - begin));
    }
    return {};
}

// A reading or building error as an issue: the document's errors begin `cell "<id>": ` when they
// concern one cell.
LevelIssue IssueFromError(std::string_view what, const ShapesById& shapes,
                          std::string_view document) {
    LevelIssue issue;
    issue.reason = std::string(what);
    constexpr std::string_view kCell = "cell \"";
    const size_t at = what.find(kCell);
    if (at == std::string_view::npos) return issue;
    const size_t begin = at + kCell.size(), end = what.find('"', begin);
    if (end == std::string_view::npos) return issue;
    issue.cellId = std::string(what.substr(begin, end - begin));
    if (at == 0 && what.substr(end + 1).starts_with(": "))
        issue.reason = std::string(what.substr(end + 3));
    if (auto found = shapes.find(issue.cellId); found != shapes.end())
        issue.shapeId = found->second;
    else
        issue.shapeId = ShapeInRawText(document, issue.cellId);
    return issue;
}

// Authoring mistakes the game would not stop at but that break play: moves and tutorial steps
// name cells by id, so an id must be unique and a tutorial step must point at a cell.
void CheckIds(const DiagramFile& file, LevelReport& report) {
    std::set<std::string, std::less<>> ids;
    for (const MObject& object : file.Diagram.GraphModel.Root.Objects) {
        if (!object.Id || object.Id->empty()) continue;
        if (!ids.insert(*object.Id).second)
            report.problems.push_back(
                {*object.Id, object.Shape.value_or(""),
                 "another cell has the same id; moves and tutorial steps name cells by id"});
    }
    for (const MObject& object : file.Diagram.GraphModel.Root.Objects) {
        if (object.Deep > 0 || object.Shape != ShapeID::tutorial || !object.TutorialData) continue;
        // The build reports a step that does not parse.
        const engine::Result<XmlTutorialData> step =
            XmlTutorialData::Parse(*object.TutorialData, object.Id.value_or(""));
        if (step && !step->focusObjectId.empty() && !ids.contains(step->focusObjectId))
            report.problems.push_back(
                {object.Id.value_or(""), std::string(ShapeID::tutorial),
                 fmt::format("the tutorial step points at \"{}\", which is no cell of this level",
                             step->focusObjectId)});
    }
}

void CountPieces(const std::vector<LevelObjectRef>& pieces, LevelReport& report) {
    for (const LevelObjectRef& ref : pieces) {
        ILevelObject* piece = ref.get();
        if (dynamic_cast<Bar*>(piece))
            ++report.bars;
        else if (dynamic_cast<Bolt*>(piece))
            ++report.bolts;
        else if (dynamic_cast<BoardHole*>(piece))
            ++report.holes;
        else if (dynamic_cast<CollectableItem*>(piece))
            ++report.items;
        else if (dynamic_cast<Turbine*>(piece))
            ++report.turbines;
    }
}

bool Covers(const LevelIssue& issue, std::string_view line) {
    return !issue.reason.empty() &&
           (line.find(issue.reason) != std::string_view::npos ||
            std::string_view(issue.reason).find(line) != std::string_view::npos);
}

} // namespace

LevelReport BuildLevel(engine::Engine& engine, std::string_view document) {
    LevelReport report;
    report.pages = CountPages(document);

    ShapesById shapes;
    const engine::Result<DiagramFile> file = LoadDiagram(document);
    if (!file) {
        LevelIssue issue = IssueFromError(file.problem().Text(), shapes, document);
        // An offset into a compressed page is not one into the file.
        if (issue.reason.find("page") == std::string::npos)
            issue.reason = WithLineAndColumn(document, std::move(issue.reason));
        report.problems.push_back(std::move(issue));
        return report;
    }
    for (const MObject& object : file->Diagram.GraphModel.Root.Objects)
        if (object.Id) shapes.emplace(*object.Id, object.Shape.value_or(""));
    CheckIds(*file, report);

    // The builder's reports and its log errors in the order they came. A log error that the
    // reader's own report follows at once is that report's line, not a problem of its own.
    struct Entry {
        LevelIssue issue;
        bool logged = false;  // a log line rather than a report
        bool covered = false; // a logged line that a report stands for
    };
    std::vector<Entry> entries;
    auto hook = std::make_shared<engine::HookSink>([&](const engine::LogEntry& line) {
        if (line.level == engine::LogLevel::Warning)
            report.warnings.push_back(line.text);
        else if (line.level == engine::LogLevel::Error)
            entries.push_back({{{}, {}, line.text}, true, false});
    });
    auto onProblem = [&](LevelIssue issue, bool reportedByReader) {
        if (reportedByReader && !entries.empty() && entries.back().logged &&
            !entries.back().covered)
            entries.back().covered = true;
        entries.push_back({std::move(issue), false, false});
    };
    engine::Log::AddSink(hook);
    try {
        engine::SceneObject& object = engine.Instantiate(LevelXmlReader::Template());
        LevelXmlReader* reader = object.GetComponent<LevelXmlReader>();
        if (!reader) throw std::runtime_error("its template has no reader");
        reader->OnProblem = [&](const LevelProblem& p) {
            onProblem({p.cellId, p.shapeId, p.reason}, true);
        };
        try {
            const engine::Result<BuiltLevel> built = reader->Read(document);
            if (built) {
                CountPieces(built->pieces, report);
                if (built->tutorial)
                    report.tutorialSteps = static_cast<int>(built->tutorial->size());
            } else {
                onProblem(IssueFromError(built.problem().Text(), shapes, document), false);
            }
        } catch (const std::exception& e) {
            onProblem(IssueFromError(e.what(), shapes, document), false);
        }
        reader->OnProblem = nullptr;
    } catch (const std::exception& e) {
        // The shipped piece table or templates are broken: no level can be built.
        onProblem({{}, {}, fmt::format("the game's level reader cannot be made: {}", e.what())},
                  false);
    }
    engine::Log::RemoveSink(hook);

    // What the builder only wrote to the log counts as much as what it reported.
    for (const Entry& entry : entries) {
        if (entry.covered) continue;
        if (entry.logged) {
            bool told = false;
            for (const Entry& other : entries)
                told = told || (!other.logged && Covers(other.issue, entry.issue.reason));
            if (told) continue;
        }
        report.problems.push_back(entry.issue);
    }

    static const std::set<std::string, std::less<>> planks = PlankShapes();
    const LintResult lint = LintDocument(document, planks);
    for (const LevelIssue& warning : lint.warnings)
        report.warnings.push_back(FormatIssue({}, warning).substr(2));
    for (LevelIssue& issue : report.problems)
        if (lint.barsWithoutDeep.contains(issue.cellId))
            issue.reason = fmt::format("a plank shape with no deep: give the cell its layer "
                                       "(deep 1-10), or the builder takes it for a point piece "
                                       "({})",
                                       issue.reason);
    return report;
}

LevelReport CheckLevel(std::string_view document) {
    engine::Headless headless;
    return BuildLevel(headless.engine(), document);
}

std::string FormatIssue(std::string_view file, const LevelIssue& issue) {
    if (issue.cellId.empty()) return fmt::format("{}: {}", file, issue.reason);
    return fmt::format("{}: cell \"{}\" shape \"{}\": {}", file, issue.cellId, issue.shapeId,
                       issue.reason);
}

std::string FormatSummary(std::string_view file, const LevelReport& report) {
    auto count = [](int n, std::string_view one, std::string_view many) {
        return fmt::format("{} {}", n, n == 1 ? one : many);
    };
    std::string text =
        fmt::format("{}: ok, {}, {}, {}", file, count(report.bars, "bar", "bars"),
                    count(report.bolts, "bolt", "bolts"), count(report.holes, "hole", "holes"));
    if (report.items) text += ", " + count(report.items, "key or time item", "keys and time items");
    if (report.turbines) text += ", " + count(report.turbines, "turbine", "turbines");
    if (report.tutorialSteps)
        text += ", " + count(report.tutorialSteps, "tutorial step", "tutorial steps");
    if (report.pages > 1) text += fmt::format(" (the first of {} pages)", report.pages);
    return text;
}

} // namespace leveltool
