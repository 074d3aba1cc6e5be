/*
 * Turns a list of cells into draw.io XML text. The builder functions fill plain cell values and
 * touch no shared state, so cells can be made in any order and changed before they are written.
 * The writer then walks the list once, moving each cell from centred, y-up world units to
 * top-left, y-down diagram units. Ids are not checked for duplicates, so keeping them unique is up
 * to the caller.
 */
#include "scenes/game/LevelDocument.h"

#include <fmt/format.h>

#include <cmath>

namespace scenes {

namespace {

// The board in diagram units: 100 to a world unit, origin at the top left, y down.
constexpr double kHalfWidth = 4.64;
// Twice each half extent times 100 gives the 928 by 1261 page written in the header, so change
// them together.
constexpr double kHalfHeight = 6.305;

// Works in one pass, so the ampersands it writes are not escaped again. Apostrophes stay as they
// are because attributes are written in double quotes.
std::string Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Diagram numbers to a thousandth, written the shortest way.
std::string Number(double value) {
    const double rounded = std::round(value * 1000) / 1000;
    // A tiny negative such as -0.0004 rounds to negative zero, which would print as "-0"; the
    // comparison turns it into plain 0.
    return fmt::format("{}", rounded == 0 ? 0.0 : rounded);
}

LevelCell Point(std::string id, std::string shape, engine::Vector2 at) {
    LevelCell cell;
    cell.id = std::move(id);
    cell.shape = std::move(shape);
    cell.at = at;
    return cell;
}

} // namespace

LevelCell BarCell(std::string id, engine::Vector2 at, float length, int deep, float rotation,
                  std::string shape) {
    LevelCell cell;
    cell.id = std::move(id);
    cell.shape = std::move(shape);
    cell.deep = deep;
    cell.at = at;
    cell.size = {length, kPlankThickness};
    cell.rotation = rotation;
    return cell;
}

LevelCell BoltCell(std::string id, engine::Vector2 at, bool locked) {
    return Point(std::move(id), locked ? "bolt-lock" : "bolt", at);
}

LevelCell HoleCell(std::string id, engine::Vector2 at, bool bonus) {
    return Point(std::move(id), bonus ? "bonus-hole" : "hole", at);
}

LevelCell KeyCell(std::string id, engine::Vector2 at) {
    return Point(std::move(id), "key", at);
}

LevelCell TimeItemCell(std::string id, engine::Vector2 at) {
    return Point(std::move(id), "time_item", at);
}

LevelCell TurbineCell(std::string id, engine::Vector2 at, float power) {
    LevelCell cell = Point(std::move(id), "turbine", at);
    // Without the attribute the reader's default applies, so zero and negative powers are left
    // out, not written.
    if (power > 0) cell.With("power", Number(power));
    return cell;
}

std::string LevelDocument(const std::vector<LevelCell>& cells) {
    std::string xml = "<mxfile host=\"boltwood-tests\">\n  <diagram name=\"Level\" id=\"page-1\">\n"
                      "    <mxGraphModel pageWidth=\"928\" pageHeight=\"1261\">\n      <root>\n"
                      "        <mxCell id=\"0\" />\n        <mxCell id=\"1\" parent=\"0\" />\n";
    for (const LevelCell& cell : cells) {
        const double width = cell.size.x * 100.0, height = cell.size.y * 100.0;
        const double centreX = (cell.at.x + kHalfWidth) * 100.0;
        const double centreY = (kHalfHeight - cell.at.y) * 100.0;
        std::string attributes =
            fmt::format("id=\"{}\" shape=\"{}\"", Escape(cell.id), Escape(cell.shape));
        if (cell.deep != 0) attributes += fmt::format(" deep=\"{}\"", cell.deep);
        // Only values are escaped: a name must already be a valid XML attribute name and must not
        // repeat id, shape or deep.
        for (const auto& [name, value] : cell.attributes)
            attributes += fmt::format(" {}=\"{}\"", name, Escape(value));
        // draw.io turns shapes clockwise.
        std::string style = cell.deep > 0 ? "rounded=1;arcSize=50;whiteSpace=wrap;html=1;"
                                          : "ellipse;aspect=fixed;html=1;";
        // Cell angles run counter-clockwise, hence the sign change: 30 is written as -30.
        if (cell.rotation != 0) style += fmt::format("rotation={};", Number(-cell.rotation));
        // Geometry wants the top-left corner, so half the size comes off the centre. A 4 by 0.7
        // bar at (0, 2) has its centre at (464, 430.5) and gets x 264, y 395.5, width 400, height
        // 70.
        xml += fmt::format("        <object label=\"\" {}>\n"
                           "          <mxCell style=\"{}\" vertex=\"1\" parent=\"1\">\n"
                           "            <mxGeometry x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" "
                           "as=\"geometry\" />\n          </mxCell>\n        </object>\n",
                           attributes, style, Number(centreX - width / 2),
                           Number(centreY - height / 2), Number(width), Number(height));
    }
    xml += "      </root>\n    </mxGraphModel>\n  </diagram>\n</mxfile>\n";
    return xml;
}

} // namespace scenes
