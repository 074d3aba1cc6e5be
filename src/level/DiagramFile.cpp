/*
 * Reads a draw.io document into cell and object records and works out board positions, rotations,
 * image data and tutorial fields from them. Both loaders go through Guarded into ReadDiagram,
 * which parses the XML in place, unpacks the page if it is stored compressed, and walks the
 * children of <root>. Helpers throw Unreadable from any depth and Guarded turns it into the
 * returned problem. Cell texts are either copies or views into the parsed buffer, and the `borrow`
 * flag handed down from the loader decides which. The MObject methods work later, on the finished
 * records, and need nothing from the parser.
 */
#include "level/DiagramFile.h"

#include "engine/core/Log.h"
#include "framework/Encryption.h"
#include "level/InvariantNumber.h"

#include <fmt/format.h>
#include <pugixml.hpp>
#include <zlib.h>

#include <cstring>
#include <utility>

namespace {

using InvariantNumber::ParseFloat;
using InvariantNumber::ParseInt;

// The board is 928 x 1261 diagram units, 100 to a world unit, centred on the origin.
constexpr float kUnitsPerWorld = 100.0f;
// Derived from the board size: 928 / 100 / 2 = 4.64, 1261 / 100 = 12.61 and half of that 6.305.
// The three must change together, or BoardPosition no longer centres the board.
constexpr float kBoardHalfWidth = 4.64f;
constexpr float kBoardHeight = 12.61f;
constexpr float kBoardHalfHeight = 6.305f;

constexpr std::string_view ROTATION_KEY = "rotation=";
constexpr size_t ROTATION_LENGTH = ROTATION_KEY.size();
// No ";base64" stands in the key, because ";" separates the entries of a style and would end the
// value early.
constexpr std::string_view IMAGE_KEY = "image=data:image/png,";

// A page inflated past this is not a level.
constexpr size_t kMaxPageBytes = 64u << 20;

// What stops the reading, carried out to LoadDiagram and given back there as its problem.
struct Unreadable {
    engine::Problem problem;
};

// `where` names the cell at fault. The overload below leaves it empty, for problems that concern
// the document or page as a whole.
[[noreturn]] void Fail(std::string where, std::string what) {
    throw Unreadable{{std::move(where), std::move(what)}};
}
[[noreturn]] void Fail(std::string what) {
    Fail({}, std::move(what));
}

// How an error names a cell: by its id (an object's inner cell by the object's), or by its place
// under root when it has none. Worked out only when there is an error to report.
struct Where {
    // `cell` is the element being read, `object` the <object> around it or a null node, and
    // `index` the place under root counted from 1.
    pugi::xml_node cell;
    pugi::xml_node object;
    size_t index = 0;
};

std::string Label(std::string_view id) {
    return id.empty() ? std::string("cell without id") : fmt::format("cell \"{}\"", id);
}

// The cell's own id comes first, then the enclosing object's, then the place: the third element
// under root, with no id on either node, becomes "cell #3 (no id)".
std::string Label(const Where& where) {
    std::string_view id = where.cell.attribute("id").value();
    if (id.empty()) id = where.object.attribute("id").value();
    if (!id.empty()) return Label(id);
    return fmt::format("cell #{} (no id)", where.index);
}

// A malformed number stops the whole document instead of leaving a default in the record. An error
// reads like: cell "7", deep "x" is not an integer.
int IntAttribute(const pugi::xml_attribute& a, const Where& where) {
    if (auto value = ParseInt(a.value())) return *value;
    Fail(Label(where), fmt::format("{} \"{}\" is not an integer", a.name(), a.value()));
}

float FloatAttribute(const pugi::xml_attribute& a, const Where& where) {
    if (auto value = ParseFloat(a.value())) return *value;
    Fail(Label(where), fmt::format("{} \"{}\" is not a number", a.name(), a.value()));
}

// The attributes the records keep.
enum class Attr {
    Other,
    Id,
    Shape,
    Deep,
    Power,
    TutorialData,
    Pet,
    Color,
    ColorGlass,
    Style,
    Value,
    Source,
    Target,
    Edge,
    Vertex,
    X,
    Y,
    Width,
    Height,
};

// `s` spelled as the literal `tail`, its terminator included: one comparison with a constant a
// character, stopping at the first that differs, so nothing past the end of `s` is read.
template <size_t N, size_t... I>
bool SpelledAs(const char* s, const char (&tail)[N], std::index_sequence<I...>) {
    // The fold stops at the first difference. Since the terminator is among the compared
    // characters, "object" does not match "objects", and a shorter `s` fails at its own
    // terminator.
    return ((s[I] == tail[I]) && ...);
}

// The first character leaves one or two candidates, so most names cost a single comparison.
Attr Classify(const char* name) {
    // `rest` is the name after its first character, which the switch has already matched. For
    // "style" the case 's' compares "tyle" and its terminator; for "shape" that first try ends at
    // 'h' and the next one matches. An empty name goes to the default case, so `rest` is not read.
    const auto is = [rest = name + 1]<size_t N>(const char(&tail)[N]) {
        return SpelledAs(rest, tail, std::make_index_sequence<N>());
    };
    switch (name[0]) {
        case 'i':
            return is("d") ? Attr::Id : Attr::Other;
        case 's':
            return is("tyle")    ? Attr::Style
                   : is("hape")  ? Attr::Shape
                   : is("ource") ? Attr::Source
                                 : Attr::Other;
        case 'd':
            return is("eep") ? Attr::Deep : Attr::Other;
        case 'p':
            return is("ower") ? Attr::Power : is("et") ? Attr::Pet : Attr::Other;
        case 't':
            return is("utorialData") ? Attr::TutorialData
                   : is("arget")     ? Attr::Target
                                     : Attr::Other;
        case 'c':
            return is("olor") ? Attr::Color : is("olorGlass") ? Attr::ColorGlass : Attr::Other;
        case 'v':
            return is("ertex") ? Attr::Vertex : is("alue") ? Attr::Value : Attr::Other;
        case 'e':
            return is("dge") ? Attr::Edge : Attr::Other;
        case 'x':
            // The empty tail compares only the terminator, so this accepts the exact name "x" and
            // not a longer one that begins with it.
            return is("") ? Attr::X : Attr::Other;
        case 'y':
            return is("") ? Attr::Y : Attr::Other;
        case 'w':
            return is("idth") ? Attr::Width : Attr::Other;
        case 'h':
            return is("eight") ? Attr::Height : Attr::Other;
        default:
            return Attr::Other;
    }
}

// Reads one of the custom piece properties; false when the attribute is not one of them.
bool ReadCellBase(CellBase& cell, Attr kind, const pugi::xml_attribute& a, const Where& where) {
    switch (kind) {
        case Attr::Id:
            cell.Id = a.value();
            return true;
        case Attr::Shape:
            cell.Shape = a.value();
            return true;
        case Attr::Deep:
            cell.Deep = IntAttribute(a, where);
            return true;
        case Attr::Power:
            cell.Power = FloatAttribute(a, where);
            return true;
        case Attr::TutorialData:
            cell.TutorialData = a.value();
            return true;
        case Attr::Pet:
            cell.Pet = a.value();
            return true;
        case Attr::Color:
            cell.Color = a.value();
            return true;
        case Attr::ColorGlass:
            cell.ColorGlass = a.value();
            return true;
        default:
            return false;
    }
}

// Unknown attributes are passed over, and a missing one leaves the default of Geometry in place.
Geometry ReadGeometry(const pugi::xml_node& node, const Where& where) {
    Geometry g;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        switch (Classify(a.name())) {
            case Attr::X:
                g.X = FloatAttribute(a, where);
                break;
            case Attr::Y:
                g.Y = FloatAttribute(a, where);
                break;
            case Attr::Width:
                g.Width = FloatAttribute(a, where);
                break;
            case Attr::Height:
                g.Height = FloatAttribute(a, where);
                break;
            default:
                break;
        }
    }
    return g;
}

// A cell text of the document: a view into the parsed text when that outlives the records.
CellText TextOf(const pugi::xml_attribute& a, bool borrow) {
    // A borrowed text costs no copy but is valid only while the parsed buffer lives unchanged.
    return borrow ? CellText::Borrowed(a.value()) : CellText(a.value());
}

// The shared piece properties are tried first and the rest fall to the switch, so a new Attr must
// be handled in one of the two or it is silently dropped. Only the first <mxGeometry> child is
// read; without one the geometry stays empty, which BoardPosition reports as a problem.
void ReadMxCell(MxCell& cell, const pugi::xml_node& node, const Where& where, bool borrow) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const Attr kind = Classify(a.name());
        if (ReadCellBase(cell, kind, a, where)) continue;
        switch (kind) {
            case Attr::Style:
                cell.Style = TextOf(a, borrow);
                break;
            case Attr::Value:
                cell.Value = TextOf(a, borrow);
                break;
            case Attr::Source:
                cell.Source = a.value();
                break;
            case Attr::Target:
                cell.Target = a.value();
                break;
            case Attr::Edge:
                cell.Edge = IntAttribute(a, where);
                break;
            case Attr::Vertex:
                cell.Vertex = IntAttribute(a, where);
                break;
            default:
                break;
        }
    }
    if (pugi::xml_node geometry = node.child("mxGeometry"))
        cell.Geometry = ReadGeometry(geometry, where);
}

// The custom properties on <object> go to the object itself, and those on its inner <mxCell> go to
// that cell's own record. An object without an inner cell is still kept, with Cell empty.
void ReadObject(MObject& object, const pugi::xml_node& node, size_t index, bool borrow) {
    const Where where{node, {}, index};
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        ReadCellBase(object, Classify(a.name()), a, where);
    if (pugi::xml_node cell = node.child("mxCell"))
        ReadMxCell(object.Cell.emplace(), cell, Where{cell, node, index}, borrow);
}

template <size_t N>
bool IsElement(const pugi::xml_node& node, const char (&name)[N]) {
    return node.type() == pugi::node_element &&
           SpelledAs(node.name(), name, std::make_index_sequence<N>());
}

// Raw deflate, as draw.io writes a compressed page.
std::string Inflate(const std::vector<uint8_t>& packed) {
    z_stream zs{};
    // Negative window bits tell zlib to expect no header or checksum; 15 is the largest window, 32
    // KiB.
    if (inflateInit2(&zs, -15) != Z_OK) Fail("compressed page: cannot start inflate");
    // Releases zlib's state on every way out, including the Fail calls below, which throw.
    struct End {
        z_stream* zs;
        ~End() { inflateEnd(zs); }
    } end{&zs};
    // The starting guess is four times the packed size and at least 4096 bytes: 500 packed bytes
    // start at 4096, 3000 at 12000. It must not be zero, or the doubling below would never grow
    // it.
    std::string out(std::max<size_t>(packed.size() * 4, 4096), '\0');
    zs.next_in = const_cast<Bytef*>(packed.data());
    zs.avail_in = static_cast<uInt>(packed.size());
    for (;;) {
        // Both are set again on each turn because resize may have moved the buffer. total_out
        // counts the bytes written so far and so marks where to go on.
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + zs.total_out);
        zs.avail_out = static_cast<uInt>(out.size() - zs.total_out);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) break;
        // Output full and the stream not ended: grow and continue. This test must come before the
        // next one, where Z_OK with room left in the output means that the input ran out before
        // the end of the stream.
        if (rc == Z_OK && zs.avail_out == 0) {
            if (out.size() >= kMaxPageBytes) Fail("compressed page: too large");
            out.resize(out.size() * 2);
            continue;
        }
        if (rc == Z_OK || rc == Z_BUF_ERROR) Fail("compressed page: data is cut short");
        Fail(fmt::format("compressed page: {}", zs.msg ? zs.msg : "does not inflate"));
    }
    out.resize(zs.total_out);
    return out;
}

// Accepts only well-formed UTF-8. The lead byte gives the number of continuation bytes and the
// smallest code point allowed at that length, which refuses overlong forms: C0 80 decodes to 0,
// below 0x80.
bool IsUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        uint32_t min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, so a sequence cut off by the end of the
        // text is refused before it is read.
        if (i + extra >= s.size()) return false;
        // Keeps the payload bits of the lead byte: five, four or three for one, two or three
        // continuation bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
        uint32_t cp = c & (0x3F >> extra);
        for (size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Surrogates and values above 0x10FFFF are not characters, even when their bytes follow
        // the pattern.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// decodeURIComponent: every %XX is one byte, and the result must be UTF-8.
std::string DecodeUriComponent(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both digits must lie inside the text, so a "%4" at the end fails. "%41" gives 4 * 16 + 1
        // = 65, the letter A, and the loop then steps over both digits. A "+" is copied as it
        // stands.
        const int hi = i + 2 < s.size() ? HexDigit(s[i + 1]) : -1;
        const int lo = hi >= 0 ? HexDigit(s[i + 2]) : -1;
        if (lo < 0) Fail(fmt::format("compressed page: bad escape at offset {}", i));
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    // Checked on the whole result, because one character may be spread over several escapes, as in
    // "%C3%A9".
    if (!IsUtf8(out)) Fail("compressed page: escapes do not form UTF-8 text");
    return out;
}

// The model XML of a page that draw.io stored compressed.
std::string UnpackPage(std::string_view packed) {
    std::vector<uint8_t> bytes;
    if (!RArereruza::Utils::Encryption::FromBase64(packed, bytes))
        Fail("compressed page: not Base64");
    // The layers come off in reverse order of packing: Base64, deflate, then the percent escapes.
    return DecodeUriComponent(Inflate(bytes));
}

// Parses `buffer` in place: its bytes become the parsed tree's text.
void ParseInPlace(pugi::xml_document& doc, std::string& buffer, std::string_view what) {
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(
        buffer.data(), buffer.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        Fail(fmt::format("{}is not well-formed XML: {} at offset {}", what, parsed.description(),
                         parsed.offset));
}

// Reads a document whose text `buffer` holds, parsing it in place; the cell texts are views into
// `buffer` when `borrow` says it outlives the records.
DiagramFile ReadDiagram(std::string& buffer, bool borrow) {
    pugi::xml_document doc;
    ParseInPlace(doc, buffer, "the document ");
    const pugi::xml_node file = doc.document_element();
    if (std::strcmp(file.name(), "mxfile") != 0)
        Fail(fmt::format("the document element is <{}>, not <mxfile>", file.name()));
    // Takes the first page only; further <diagram> elements are ignored.
    const pugi::xml_node page = file.child("diagram");
    if (!page) Fail("<mxfile> holds no <diagram> page");

    pugi::xml_node model = page.child("mxGraphModel");
    // An unpacked page's text, which its parsed tree points into while the records are read.
    std::string pageText;
    // Declared outside the branch because `model` becomes a handle into this tree and is still
    // used after the branch ends.
    pugi::xml_document unpacked;
    if (!model) {
        const std::string_view packed = InvariantNumber::Trim(page.child_value());
        if (packed.empty()) Fail("the <diagram> page holds no <mxGraphModel>");
        pageText = UnpackPage(packed);
        // The page's text goes with this call: the records keep copies.
        borrow = false;
        ParseInPlace(unpacked, pageText, "the compressed page ");
        model = unpacked.document_element();
        if (std::strcmp(model.name(), "mxGraphModel") != 0)
            Fail(fmt::format("the compressed page holds <{}>, not <mxGraphModel>", model.name()));
    }
    const pugi::xml_node root = model.child("root");
    if (!root) Fail("the <mxGraphModel> holds no <root>");

    DiagramFile diagram;
    Root& records = diagram.Diagram.GraphModel.Root;
    size_t cells = 0, objects = 0;
    // A first pass counts the records so that each vector is allocated once.
    for (const pugi::xml_node& node : root.children()) {
        if (IsElement(node, "object"))
            ++objects;
        else if (IsElement(node, "mxCell"))
            ++cells;
    }
    records.Cells.reserve(cells);
    records.Objects.reserve(objects);
    size_t index = 0;
    for (const pugi::xml_node& node : root.children()) {
        if (node.type() != pugi::node_element) continue;
        // Counts elements of every name, also those that give no record, so the number in an error
        // matches the place in the document.
        ++index;
        if (IsElement(node, "object"))
            ReadObject(records.Objects.emplace_back(), node, index, borrow);
        else if (IsElement(node, "mxCell"))
            ReadMxCell(records.Cells.emplace_back(), node, Where{node, {}, index}, borrow);
    }
    return diagram;
}

// Unreadable does not derive from std::exception and needs its own catch. The second one covers
// library failures such as running out of memory, which would otherwise leave the loader.
template <class Read>
engine::Result<DiagramFile> Guarded(Read&& read) {
    try {
        return read();
    } catch (const Unreadable& e) {
        return e.problem;
    } catch (const std::exception& e) {
        return engine::Problem{{}, fmt::format("the document cannot be read: {}", e.what())};
    }
}

} // namespace

engine::Result<DiagramFile> LoadDiagram(std::string_view text) {
    return Guarded([&] {
        // A copy to parse in place, whose memory is reused from one level to the next.
        thread_local std::string buffer;
        buffer.assign(text);
        // The next call on this thread overwrites the buffer, so the records must hold copies:
        // hence `borrow` is false.
        return ReadDiagram(buffer, false);
    });
}

// Parsing changes `text`, also when it fails. The caller must keep the string alive and untouched
// for as long as it uses the returned records, since their cell texts may point into it.
engine::Result<DiagramFile> LoadDiagramInPlace(std::string& text) {
    return Guarded([&] { return ReadDiagram(text, true); });
}

// Takes the centre of the cell, scales it to world units and turns the y axis upwards. X 414, Y
// 580.5 and size 100 x 100 have their centre at (464, 630.5), which lands on the origin; a centre
// at (0, 0) lands at (-4.64, 6.305).
engine::Result<engine::Vector3> MObject::BoardPosition() const {
    if (!Cell) return engine::Problem{Label(Id.value_or("")), "object has no mxCell"};
    if (!Cell->Geometry) return engine::Problem{Label(Id.value_or("")), "object has no mxGeometry"};
    const ::Geometry& g = *Cell->Geometry;
    const float cx = g.X + g.Width * 0.5f;
    const float cy = g.Y + g.Height * 0.5f;
    return engine::Vector3{cx / kUnitsPerWorld - kBoardHalfWidth,
                           kBoardHeight - cy / kUnitsPerWorld - kBoardHalfHeight, 0};
}

// Gives 0 both for no rotation and for a malformed one; only `why`, written solely on failure,
// tells them apart. The sign is reversed because BoardPosition flips the y axis, so "rotation=30;"
// gives -30. The closing ";" is required even at the end of the style.
float MObject::Rotation(std::string* why) const {
    if (!Cell || !Cell->Style) return 0;
    const std::string_view style = *Cell->Style;
    const size_t key = style.find(ROTATION_KEY);
    if (key == std::string_view::npos) return 0;
    const size_t start = key + ROTATION_LENGTH;
    const size_t end = style.find(';', start);
    if (end == std::string_view::npos) {
        engine::Debug::LogError(fmt::format("{}: rotation in style \"{}\" is not closed by \";\"",
                                            Label(Id.value_or("")), style));
        if (why) *why = "rotation is not closed by \";\"";
        return 0;
    }
    const std::string_view value = style.substr(start, end - start);
    if (auto degrees = ParseFloat(value)) return -*degrees;
    engine::Debug::LogError(
        fmt::format("{}: rotation \"{}\" is not a number", Label(Id.value_or("")), value));
    if (why) *why = fmt::format("rotation \"{}\" is not a number", value);
    return 0;
}

// Returns a copy of the text after the key, still encoded. An unclosed value gives none, like a
// missing image, but is logged.
std::optional<std::string> MObject::base64ImageData() const {
    if (!Cell || !Cell->Style) return std::nullopt;
    const std::string_view style = *Cell->Style;
    const size_t key = style.find(IMAGE_KEY);
    if (key == std::string_view::npos) return std::nullopt;
    const size_t start = key + IMAGE_KEY.size();
    const size_t end = style.find(';', start);
    if (end == std::string_view::npos) {
        engine::Debug::LogError(
            fmt::format("{}: image data in style is not closed by \";\"", Label(Id.value_or(""))));
        return std::nullopt;
    }
    return std::string(style.substr(start, end - start));
}

std::string MObject::ToString() const {
    const ::Geometry g = Cell && Cell->Geometry ? *Cell->Geometry : ::Geometry{};
    return fmt::format("{}: deep[{}] size[{},{}] position[{}, {}]", Shape.value_or(""), Deep,
                       g.Width, g.Height, g.X, g.Y);
}

engine::Result<XmlTutorialData> XmlTutorialData::Parse(std::string_view tutorialData,
                                                       std::string_view cellId) {
    // Splits at the first four semicolons: "btn;Tap;1;0.5;2" fills all five fields, while
    // "btn;Tap" stops at two and is refused below. A fifth semicolon ends the last field and what
    // follows it is ignored, so the tutorial text itself cannot contain one.
    std::string_view fields[5];
    size_t count = 0, from = 0;
    while (count < 5) {
        const size_t semicolon = tutorialData.find(';', from);
        // Without a further semicolon the length is huge and substr cuts it to the rest of the
        // text.
        fields[count++] = tutorialData.substr(from, semicolon - from);
        if (semicolon == std::string_view::npos) break;
        from = semicolon + 1;
    }
    const std::string where = cellId.empty() ? std::string("tutorial") : Label(cellId);
    if (count < 5)
        return engine::Problem{
            where,
            fmt::format(
                "tutorialData \"{}\" has {} fields, needs 5 (focus;text;autoHide;delay;yText)",
                tutorialData, count)};
    XmlTutorialData data;
    data.focusObjectId = fields[0];
    data.tutorialText = fields[1];
    // The auto-hide field must be an integer or the whole entry is refused, whereas an unreadable
    // delay or yText quietly becomes 0.
    const auto autoHide = ParseInt(fields[2]);
    if (!autoHide)
        return engine::Problem{
            where, fmt::format("tutorialData autoHidetimer \"{}\" is not an integer", fields[2])};
    data.autoHidetimer = *autoHide;
    data.delay = ParseFloat(fields[3]).value_or(0.0f);
    data.yText1 = ParseFloat(fields[4]).value_or(0.0f);
    return data;
}
