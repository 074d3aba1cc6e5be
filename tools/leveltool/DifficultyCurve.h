#pragma once
// The difficulty curve of a catalogue: per stage, in play order, the shortest winning list (in
// moves: a bolt into a hole, or a turbine switched) and the states a search tried, drawn as a PNG
// in the game's palette.

#include <optional>
#include <string>
#include <vector>

namespace leveltool {

struct CurvePoint {
    std::string stage;         // the catalogue name, "3_2"
    std::optional<int> moves;  // the shortest list known: the solve result or the moves file
    std::optional<int> states; // states tried by the search, when there is a solve result
    bool hard = false;         // the second stage of a level
};

struct CurveOptions {
    std::string path;
    // The game's renderer letterboxes to its portrait screen: keep to 9 x 16.
    int width = 1080;
    int height = 1920;
};

// Draws the points; false with `error` when the picture cannot be written.
bool DrawCurve(const std::vector<CurvePoint>& points, const CurveOptions& options,
               std::string& error);

} // namespace leveltool
