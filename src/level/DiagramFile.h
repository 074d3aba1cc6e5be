#pragma once
// The records of a level document: a draw.io (mxGraph) diagram whose `object` cells are the
// pieces of one stage. Plain data, free of scene code, so that tools read documents alone.

#include "engine/core/Math.h"
#include "engine/core/Result.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct Geometry {
    float X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const Geometry&) const = default;
};

// The custom properties a piece can carry; accepted on `mxCell` too, where nothing reads them.
struct CellBase {
    std::optional<std::string> Id, Shape;
    int Deep = 0;
    float Power = 0;
    std::optional<std::string> TutorialData, Pet, Color, ColorGlass;
    bool operator==(const CellBase&) const = default;
};

// A cell's free text (its style, its label), often longer than a short string holds. As
// LoadDiagramInPlace reads it, a view into the document's text; a copy of its own once copied or
// assigned, so that no copy depends on the document.
class CellText {
public:
    CellText() = default;
    explicit CellText(std::string_view text) : own_(text), text_(own_) {}
    // A view of `text`, which must outlive it.
    static CellText Borrowed(std::string_view text) {
        CellText borrowed;
        borrowed.text_ = text;
        borrowed.borrowed_ = true;
        return borrowed;
    }

    CellText(const CellText& other) : CellText(other.text_) {}
    CellText(CellText&& other) noexcept { *this = std::move(other); }
    CellText& operator=(const CellText& other) { return *this = other.text_; }
    CellText& operator=(CellText&& other) noexcept {
        if (this == &other) return *this;
        own_ = std::move(other.own_);
        borrowed_ = other.borrowed_;
        text_ = borrowed_ ? other.text_ : std::string_view(own_);
        other.own_.clear();
        other.text_ = other.own_;
        other.borrowed_ = false;
        return *this;
    }
    CellText& operator=(std::string_view text) {
        // Copied first: `text` may be a view of this one's own text.
        std::string copy(text);
        own_ = std::move(copy);
        text_ = own_;
        borrowed_ = false;
        return *this;
    }
    ~CellText() = default;

    std::string_view view() const { return text_; }
    operator std::string_view() const { return text_; }
    bool empty() const { return text_.empty(); }

    bool operator==(const CellText& other) const { return text_ == other.text_; }
    friend bool operator==(const CellText& a, std::string_view b) { return a.text_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const CellText& t) { return out << t.text_; }

private:
    std::string own_;
    std::string_view text_{own_};
    bool borrowed_ = false;
};

struct MxCell : CellBase {
    std::optional<CellText> Value, Style;
    std::optional<std::string> Source, Target;
    int Edge = 0, Vertex = 0;
    std::optional<::Geometry> Geometry;
    bool operator==(const MxCell&) const = default;
};

// One piece of the stage.
struct MObject : CellBase {
    std::optional<MxCell> Cell;

    // World units relative to the board origin (the board's centre), y up; a problem naming the
    // cell when the object has no mxCell or no mxGeometry.
    engine::Result<engine::Vector3> BoardPosition() const;
    // Degrees about the view axis, counter-clockwise positive (the style's "rotation=" negated).
    // An unparsable or unclosed value logs an error and gives 0, and `why`, when given, is told
    // what is wrong with it.
    float Rotation(std::string* why = nullptr) const;
    // The Base64 PNG payload of the style's "image=data:image/png," key, or none.
    std::optional<std::string> base64ImageData() const;
    // "{shape}: deep[{deep}] size[{w},{h}] position[{x}, {y}]" for log lines.
    std::string ToString() const;
    bool operator==(const MObject&) const = default;
};

struct Root {
    std::vector<MxCell> Cells;
    std::vector<MObject> Objects; // document order
    bool operator==(const Root&) const = default;
};
struct GraphModel {
    ::Root Root;
    bool operator==(const GraphModel&) const = default;
};
struct Diagram {
    ::GraphModel GraphModel;
    bool operator==(const Diagram&) const = default;
};
struct DiagramFile {
    ::Diagram Diagram;
    bool operator==(const DiagramFile&) const = default;
};

// Reads a document, or says why it cannot be read (not XML, the wrong root, a number that does not
// parse, a page without a model), naming the cell where there is one. A page that draw.io stored
// compressed (Base64 of raw deflate of the URI-encoded model) reads as if it were plain, and of a
// document with several pages the first is read.
engine::Result<DiagramFile> LoadDiagram(std::string_view text);
// The same without a copy of the text: it is parsed where it is, and `text` is left holding the
// parser's leftovers, not the document. The records' cell texts (CellText) are views into it: keep
// `text` unchanged while the records are read.
engine::Result<DiagramFile> LoadDiagramInPlace(std::string& text);

// Shape ids of point pieces (deep <= 0); compared exactly.
namespace ShapeID {
inline constexpr std::string_view bolt = "bolt";
inline constexpr std::string_view bolt_lock = "bolt-lock";
inline constexpr std::string_view hole = "hole";
inline constexpr std::string_view bonus_hole = "bonus-hole";
inline constexpr std::string_view key = "key";
inline constexpr std::string_view time_item = "time_item";
inline constexpr std::string_view turbine = "turbine";
inline constexpr std::string_view tutorial = "tutorial";
} // namespace ShapeID

// One tutorial step from a "tutorial" cell's tutorialData: "focus;text;autoHide;delay;yText".
struct XmlTutorialData {
    std::string focusObjectId;
    std::string tutorialText;
    int autoHidetimer = 0;
    float delay = 0;
    float yText1 = 0;

    // A problem naming `cellId` for fewer than five fields or a third field that is not an
    // integer.
    static engine::Result<XmlTutorialData> Parse(std::string_view tutorialData,
                                                 std::string_view cellId = {});
};
