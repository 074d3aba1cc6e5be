#pragma once
// Checks of a level document's own text, beside the build: what draw.io can save but the game
// drops or misplaces, and layouts that build but play badly (overlapping planks, pieces too close
// to tap apart, pieces off the board, colours that do not parse).

#include "LevelCheck.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace leveltool {

// The spacing the tap rules ask for, in diagram units: a tap reaches about 48 around a piece.
constexpr float kPieceSpacing = 90;
constexpr float kHoleSpacing = 80;
// The board page, in diagram units.
constexpr float kPageWidth = 928;
constexpr float kPageHeight = 1261;

// A piece's cell and the centre of its box, in diagram units.
struct PlacedCell {
    std::string id, shape;
    int deep = 0;
    float x = 0, y = 0;
};

struct LintResult {
    std::vector<LevelIssue> warnings;
    // Cells with a plank shape and no `deep`: the builder takes them for point pieces.
    std::set<std::string, std::less<>> barsWithoutDeep;
    // Every piece cell of the first page with its geometry, in document order.
    std::vector<PlacedCell> cells;
};

// `planks` are the piece table's shape ids. A document that does not parse as XML, or whose pages
// are compressed, gives no warnings (the build names the first; the second cannot be looked at).
LintResult LintDocument(std::string_view document,
                        const std::set<std::string, std::less<>>& planks);

// The piece table's shape ids, from assets/config/bar_config.json; none when it cannot be read.
std::set<std::string, std::less<>> PlankShapes();

// A reason that ends "at offset N" with the line and column of that offset in `document` added.
std::string WithLineAndColumn(std::string_view document, std::string reason);

} // namespace leveltool
