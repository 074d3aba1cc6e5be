#pragma once
// Builds a level document with the game's own reader, templates and piece table, and gathers
// every problem a designer has to fix: what stops the document being read or built, and what the
// builder only writes to the log.

#include "engine/core/Engine.h"

#include <string>
#include <string_view>
#include <vector>

namespace leveltool {

struct LevelIssue {
    std::string cellId;  // empty when the problem concerns the whole document
    std::string shapeId; // the cell's shape attribute, when it has one
    std::string reason;
};

struct LevelReport {
    std::vector<LevelIssue> problems;
    // Worth a look, not wrong: e.g. a turbine over two bars.
    std::vector<std::string> warnings;
    int pages = 1;
    int bars = 0, bolts = 0, holes = 0, items = 0, turbines = 0, tutorialSteps = 0;
    bool ok() const { return problems.empty(); }
};

// Builds the document under a new reader at the origin of `engine`, the reader's object and its
// pieces staying there. Never throws: whatever goes wrong is a problem in the report.
LevelReport BuildLevel(engine::Engine& engine, std::string_view document);

// Builds the document on a headless engine of its own and throws it away.
LevelReport CheckLevel(std::string_view document);

// `FILE: cell "<id>" shape "<shape>": <reason>`, or `FILE: <reason>` for the whole document.
std::string FormatIssue(std::string_view file, const LevelIssue& issue);
// `FILE: ok, 3 bars, 4 bolts, ...`.
std::string FormatSummary(std::string_view file, const LevelReport& report);

} // namespace leveltool
