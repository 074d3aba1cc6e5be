/*
 * Looks through the first page of a diagram for pieces the game drops or misplaces, bad colours,
 * pieces off the board, colliding planks and pieces too close to tap apart. LintDocument parses
 * the text and hands the page to a Linter: Page gathers the layer ids, Walk filters the pieces
 * into cells_, and CheckLayout measures what was kept, so a piece that Walk leaves out is not
 * measured. PlankShapes and WithLineAndColumn stand apart: they give BuildLevel the plank names to
 * pass in and readable positions for reading errors.
 */
#include "LevelLint.h"

#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "level/HtmlColor.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

namespace leveltool {

namespace {

// Nested groups deeper than this are not followed.
constexpr int kMaxDepth = 64;
// Planks that overlap by less than this (diagram units) only touch.
constexpr float kOverlapTolerance = 2;
// A hole cell this close to a bolt is the hole the bolt leaves (the `hb` convention).
constexpr float kSameSpot = 2;

struct Point {
    float x = 0, y = 0;
};

// A piece as the layout checks see it: a deep of 1 or more makes it a plank of that layer,
// anything less a point piece. x and y are the top left of the unturned box; rotation is in
// degrees about its centre.
struct Cell {
    std::string id, shape;
    int deep = 0;
    bool hasGeometry = false;
    float x = 0, y = 0, width = 0, height = 0, rotation = 0;
    Point Centre() const { return {x + width / 2, y + height / 2}; }
    // The box's corners, turned by the style's rotation (clockwise on the page).
    std::array<Point, 4> Corners() const {
        const Point c = Centre();
        // The page's y runs downwards, so the usual rotation formula turns clockwise. A 100 x 20
        // box at 0, 0 turned by 90 has its centre at 50, 10 and its first corner at 60, -40: off
        // the page, though the unturned box is on it.
        const float a = rotation * 3.14159265f / 180;
        const float cs = std::cos(a), sn = std::sin(a);
        std::array<Point, 4> out;
        const float hx[4] = {-width / 2, width / 2, width / 2, -width / 2};
        const float hy[4] = {-height / 2, -height / 2, height / 2, height / 2};
        for (int i = 0; i < 4; ++i)
            out[static_cast<size_t>(i)] = {c.x + hx[i] * cs - hy[i] * sn,
                                           c.y + hx[i] * sn + hy[i] * cs};
        return out;
    }
};

// A missing attribute reads as an empty string and gives 0, as does text that does not start with
// a number. What follows the number is ignored, so "12.5px" gives 12.5.
float Number(const pugi::xml_node& node, const char* name) {
    const char* text = node.attribute(name).value();
    float value = 0;
    const char* end = text + std::char_traits<char>::length(text);
    std::from_chars(text, end, value);
    return value;
}

// "rounded=0;rotation=45;html=1" gives 45, the text between the key and the next semicolon. A
// style without the key is an unturned box.
float RotationOf(std::string_view style) {
    const size_t at = style.find("rotation=");
    if (at == std::string_view::npos) return 0;
    const size_t begin = at + 9, end = style.find(';', begin);
    if (end == std::string_view::npos) return 0;
    float value = 0;
    std::from_chars(style.data() + begin, style.data() + end, value);
    return value;
}

// How far two convex outlines overlap along the axis where they overlap least; 0 when apart.
float Penetration(const std::array<Point, 4>& a, const std::array<Point, 4>& b) {
    // Both outlines are projected onto the normal of each edge, and one axis with a gap proves
    // them apart. Unturned 100 x 20 planks at x 0 and 95 on the same y share 5 units sideways and
    // 20 downwards, so the result is 5.
    float least = 1e9f;
    for (const auto* shape : {&a, &b}) {
        for (size_t i = 0; i < 4; ++i) {
            const Point p = (*shape)[i], q = (*shape)[(i + 1) % 4];
            float nx = -(q.y - p.y), ny = q.x - p.x;
            const float length = std::hypot(nx, ny);
            // An edge without length has no normal; dividing by it would put NaN into the
            // comparisons.
            if (length <= 0) continue;
            nx /= length;
            ny /= length;
            auto project = [&](const std::array<Point, 4>& s) {
                float lo = 1e9f, hi = -1e9f;
                for (const Point& v : s) {
                    const float d = v.x * nx + v.y * ny;
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
                return std::pair{lo, hi};
            };
            const auto [alo, ahi] = project(a);
            const auto [blo, bhi] = project(b);
            // The shared stretch runs from the larger start to the smaller end; zero or less is a
            // gap, or edges that just meet.
            least = std::min(least, std::min(ahi, bhi) - std::max(alo, blo));
            if (least <= 0) return 0;
        }
    }
    return least;
}

bool IsTappable(std::string_view shape) {
    return shape == "bolt" || shape == "bolt-lock" || shape == "hole" || shape == "bonus-hole" ||
           shape == "turbine";
}

bool IsHole(std::string_view shape) {
    return shape == "hole" || shape == "bonus-hole";
}

bool IsBolt(std::string_view shape) {
    return shape == "bolt" || shape == "bolt-lock";
}

// Made for one page, since cells_ is not cleared between runs. The plank set and the result are
// held by reference and must outlive it.
class Linter {
public:
    Linter(const std::set<std::string, std::less<>>& planks, LintResult& out)
        : planks_(planks), out_(out) {}

    void Page(const pugi::xml_node& root) {
        // Layer cells: those whose parent is the model's root cell (the one without a parent).
        std::set<std::string, std::less<>> roots, layers;
        for (const pugi::xml_node& node : root.children()) {
            const pugi::xml_node cell = CellOf(node);
            if (!cell) continue;
            if (!cell.attribute("parent")) roots.insert(IdOf(node));
        }
        // A second pass, because a layer may be listed before the root cell it names. With cell 0
        // parentless, cell 1 under 0 and a piece under 1, roots is {0} and layers holds 1.
        for (const pugi::xml_node& node : root.children()) {
            const pugi::xml_node cell = CellOf(node);
            if (cell && roots.contains(cell.attribute("parent").value())) layers.insert(IdOf(node));
        }
        std::map<std::string, std::string, std::less<>> names;
        for (const pugi::xml_node& node : root.children())
            names.emplace(IdOf(node), node.name());
        Walk(root, layers, names, 0);
        CheckLayout();
    }

private:
    // A piece with attributes of its own is an object element wrapped around its mxCell: the
    // parent is read from the inner node, the id from the outer one.
    static pugi::xml_node CellOf(const pugi::xml_node& node) {
        if (std::string_view(node.name()) == "mxCell") return node;
        return node.child("mxCell");
    }
    static std::string IdOf(const pugi::xml_node& node) { return node.attribute("id").value(); }

    void Warn(const Cell& cell, std::string reason) {
        out_.warnings.push_back({cell.id, cell.shape, std::move(reason)});
    }

    // The order of the tests matters: a piece the game drops or reads at another place gets one
    // warning and is left out before its geometry is taken, so it cannot cause misleading layout
    // warnings.
    void Walk(const pugi::xml_node& parent, const std::set<std::string, std::less<>>& layers,
              const std::map<std::string, std::string, std::less<>>& names, int depth) {
        if (depth > kMaxDepth) return;
        for (const pugi::xml_node& node : parent.children()) {
            const std::string_view name = node.name();
            if (name != "object" && name != "UserObject") continue;
            Cell cell;
            cell.id = IdOf(node);
            cell.shape = node.attribute("shape").value();
            cell.deep = node.attribute("deep").as_int(0);
            if (cell.shape.empty()) continue;
            if (name == "UserObject") {
                Warn(cell, "draw.io saved this piece as a UserObject (it has a link or label "
                           "placeholders); the game reads object cells only and drops it");
                continue;
            }
            const pugi::xml_node mx = node.child("mxCell");
            const pugi::xml_node geometry = mx.child("mxGeometry");
            const std::string_view owner = mx.attribute("parent").value();
            // A piece at 10, 10 in a group at 200, 300 is drawn at 210, 310, but the game would
            // put it at 10, 10.
            if (mx && !owner.empty() && !layers.contains(owner)) {
                const auto found = names.find(owner);
                const bool group = found != names.end();
                Warn(cell, fmt::format("it sits inside {} \"{}\": draw.io saves its position "
                                       "relative to that, the game reads it as a place on the "
                                       "board (ungroup it, or take it out)",
                                       group ? "the group or container" : "the cell", owner));
                continue;
            }
            // Tutorial cells skip the colour, plank and layout checks; the group check above still
            // applies to them.
            if (shape_is_tutorial(cell.shape)) continue;
            if (geometry) {
                cell.hasGeometry = true;
                cell.x = Number(geometry, "x");
                cell.y = Number(geometry, "y");
                cell.width = Number(geometry, "width");
                cell.height = Number(geometry, "height");
                cell.rotation = RotationOf(mx.attribute("style").value());
            }
            for (const char* key : {"color", "colorGlass"}) {
                const pugi::xml_attribute colour = node.attribute(key);
                if (colour && *colour.value() && !HtmlColor::TryParse(colour.value()))
                    Warn(cell, fmt::format("{} \"{}\" is not a colour (#RGB, #RGBA, #RRGGBB or "
                                           "#RRGGBBAA); it is ignored",
                                           key, colour.value()));
            }
            // Noted before the geometry test, so a plank without geometry is caught too. It adds
            // no warning: BuildLevel uses the id to reword a problem already reported for that
            // cell.
            if (cell.deep <= 0 && planks_.contains(cell.shape))
                out_.barsWithoutDeep.insert(cell.id);
            if (!cell.hasGeometry) continue;
            // Filled before the move below, which takes the strings out of cell.
            out_.cells.push_back(
                {cell.id, cell.shape, cell.deep, cell.Centre().x, cell.Centre().y});
            cells_.push_back(std::move(cell));
        }
    }

    static bool shape_is_tutorial(std::string_view shape) { return shape == "tutorial"; }

    void CheckLayout() {
        for (const Cell& cell : cells_) {
            const bool bar = cell.deep >= 1;
            bool off = false;
            if (bar) {
                // One turned corner outside is enough for a plank; a corner exactly on the edge is
                // still on the board.
                for (const Point& p : cell.Corners())
                    off = off || p.x < 0 || p.y < 0 || p.x > kPageWidth || p.y > kPageHeight;
            } else {
                // A point piece is judged by its centre alone, so its box may hang over the edge.
                const Point c = cell.Centre();
                off = c.x < 0 || c.y < 0 || c.x > kPageWidth || c.y > kPageHeight;
            }
            if (off)
                Warn(cell, fmt::format("it is off the board (centre at {:.0f}, {:.0f}; the board "
                                       "is {:.0f} x {:.0f})",
                                       cell.Centre().x, cell.Centre().y, kPageWidth, kPageHeight));
        }
        for (size_t i = 0; i < cells_.size(); ++i) {
            // Starting at i + 1 takes each pair once; the warning goes to the later cell and names
            // the earlier one.
            for (size_t j = i + 1; j < cells_.size(); ++j) {
                const Cell& a = cells_[i];
                const Cell& b = cells_[j];
                if (a.deep >= 1 && a.deep == b.deep) {
                    const float depth = Penetration(a.Corners(), b.Corners());
                    if (depth > kOverlapTolerance)
                        Warn(b, fmt::format("it overlaps plank \"{}\" on the same layer (deep {}) "
                                            "by {:.0f} units; planks of one layer collide",
                                            a.id, a.deep, depth));
                    continue;
                }
                // Planks on different layers, and a plank with a point piece, may lie over each
                // other, so only pairs of tappable point pieces go on to the spacing test.
                if (a.deep >= 1 || b.deep >= 1 || !IsTappable(a.shape) || !IsTappable(b.shape))
                    continue;
                const float distance =
                    std::hypot(a.Centre().x - b.Centre().x, a.Centre().y - b.Centre().y);
                const bool holes = IsHole(a.shape) && IsHole(b.shape);
                // A hole cell under a bolt names the hole the bolt leaves; two on one spot are one.
                if (distance < kSameSpot && (holes || (IsBolt(a.shape) && IsHole(b.shape)) ||
                                             (IsHole(a.shape) && IsBolt(b.shape))))
                    continue;
                // The hole spacing holds only between two holes; a hole near a bolt or turbine
                // must keep the general piece spacing.
                const float needed = holes ? kHoleSpacing : kPieceSpacing;
                if (distance < needed)
                    Warn(b, fmt::format("it is {:.0f} units from \"{}\"; keep bolts, holes and "
                                        "turbines {:.0f} apart (holes {:.0f}): one tap reaches "
                                        "both",
                                        distance, a.id, kPieceSpacing, kHoleSpacing));
            }
        }
    }

    const std::set<std::string, std::less<>>& planks_;
    LintResult& out_;
    std::vector<Cell> cells_;
};

} // namespace

// Text that does not parse, or a page without a model, gives an empty result and no error, so an
// empty result alone does not show that the layout was checked.
LintResult LintDocument(std::string_view document,
                        const std::set<std::string, std::less<>>& planks) {
    LintResult result;
    pugi::xml_document doc;
    if (!doc.load_buffer(document.data(), document.size(), pugi::parse_default,
                         pugi::encoding_utf8))
        return result;
    // The first page only, as the game reads it; a compressed page has no model element.
    const pugi::xml_node root =
        doc.child("mxfile").child("diagram").child("mxGraphModel").child("root");
    // In pugixml a lookup on an absent element yields another empty node, so this one test covers
    // the whole chain.
    if (!root) return result;
    Linter(planks, result).Page(root);
    return result;
}

// A table that is missing or malformed gives an empty set, which only turns off the missing-deep
// check; single entries without a text id are skipped.
std::set<std::string, std::less<>> PlankShapes() {
    std::set<std::string, std::less<>> shapes;
    const auto text = engine::Assets::ReadText("config/bar_config.json");
    if (!text) return shapes;
    const auto json = engine::ParseJson(*text, "bar_config.json");
    // The key is tested before it is indexed: json is const, and indexing a const object by an
    // absent key is undefined in nlohmann's library.
    if (!json || !json->is_object() || !json->contains("pieces") || !(*json)["pieces"].is_array())
        return shapes;
    for (const nlohmann::json& piece : (*json)["pieces"])
        if (piece.is_object() && piece.contains("id") && piece["id"].is_string())
            shapes.insert(piece["id"].get<std::string>());
    return shapes;
}

std::string WithLineAndColumn(std::string_view document, std::string reason) {
    constexpr std::string_view kAt = " at offset ";
    const size_t at = reason.rfind(kAt);
    if (at == std::string::npos) return reason;
    size_t offset = 0;
    const char* begin = reason.data() + at + kAt.size();
    const auto [end, error] = std::from_chars(begin, reason.data() + reason.size(), offset);
    // The number must end the text and lie within the document, or the reason goes back unchanged.
    // An offset equal to the size is accepted, as it marks the end of the document.
    if (error != std::errc() || end != reason.data() + reason.size() || offset > document.size())
        return reason;
    int line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (document[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return reason + fmt::format(" (line {}, column {})", line, column);
}

} // namespace leveltool
