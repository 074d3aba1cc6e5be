/*
 * Checks how draw.io level documents become typed records, and how those give board positions,
 * rotations, embedded images and tutorial steps. Doc, Object and Page build small documents; Load
 * and OnlyObject read them and record a test failure on a problem, while ErrorOf turns a refusal
 * into comparable text. Bad numbers are refused during reading, but a missing cell or geometry
 * shows only when a position is asked for. kModel and kPacked hold one page in plain and
 * compressed form, so they must change together. Records read in place view the caller's buffer,
 * which has to outlive them.
 */
#include "level/DiagramFile.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using engine::LogLevel;
using engine::ScopedLogCapture;

// A one-page document around the given cells, after the editor's two layer cells.
std::string Doc(std::string_view cells) {
    // The two layer cells are read like any other bare cell, so a cell passed in by a test starts
    // at index 2 of Root.Cells, and the first object counts as the third element of the root.
    return "<mxfile host=\"app.diagrams.net\"><diagram id=\"p1\" name=\"Page-1\">"
           "<mxGraphModel dx=\"1000\" dy=\"1000\"><root><mxCell id=\"0\"/>"
           "<mxCell id=\"1\" parent=\"0\"/>" +
           std::string(cells) + "</root></mxGraphModel></diagram></mxfile>";
}

// One object with a cell of the given style and geometry attributes.
std::string Object(std::string_view attributes, std::string_view style = "",
                   std::string_view geometry = "x=\"0\" y=\"0\" width=\"10\" height=\"10\"") {
    // The attributes land on the outer object, the style on the mxCell inside it. Passing a
    // geometry replaces all four default numbers, so "x=\"1\"" alone leaves y, width and height
    // out of the document.
    return "<object label=\"\" " + std::string(attributes) + "><mxCell style=\"" +
           std::string(style) + "\" vertex=\"1\" parent=\"1\"><mxGeometry " +
           std::string(geometry) + " as=\"geometry\"/></mxCell></object>";
}

DiagramFile Load(const std::string& text) {
    engine::Result<DiagramFile> file = LoadDiagram(text);
    // ADD_FAILURE marks the test as failed but lets it run on with an empty DiagramFile, so
    // callers check the list sizes with ASSERT before they index.
    if (!file) ADD_FAILURE() << file.problem().Text();
    return file.ok() ? *file : DiagramFile{};
}

MObject OnlyObject(const std::string& text) {
    const DiagramFile file = Load(text);
    // EXPECT does not stop here, so at(0) is what guards an empty list: it throws instead of
    // reading past the end. The object is returned as a copy because file ends with this function.
    EXPECT_EQ(file.Diagram.GraphModel.Root.Objects.size(), 1u);
    return file.Diagram.GraphModel.Root.Objects.at(0);
}

std::string ErrorOf(const std::string& text) {
    const engine::Result<DiagramFile> file = LoadDiagram(text);
    // A document that loads by mistake gives "(no error)", which then shows up as a plain text
    // mismatch in the caller.
    return file ? "(no error)" : file.problem().Text();
}

TEST(DiagramFileTest, LayerCellsOnlyGiveNoPieces) {
    const DiagramFile file = Load(Doc(""));
    EXPECT_TRUE(file.Diagram.GraphModel.Root.Objects.empty());
    ASSERT_EQ(file.Diagram.GraphModel.Root.Cells.size(), 2u);
    EXPECT_EQ(file.Diagram.GraphModel.Root.Cells[1].Id, "1");
}

TEST(DiagramFileTest, ReadsEveryFieldAndKeepsDocumentOrder) {
    // Mixes an object, an edge cell, an element of another kind and a second object, so that order
    // and filtering are both seen. The attribute named unknown must be passed over without a
    // problem, and "+3" must be taken as 3.
    const DiagramFile file = Load(
        Doc(Object("id=\"b1\" shape=\"plank_2\" deep=\"+3\" pet=\"cat\" color=\"#f80\" "
                   "colorGlass=\"#ffffff80\" unknown=\"x\"",
                   "rounded=0;") +
            "<mxCell id=\"e1\" edge=\"1\" source=\"b1\" target=\"t1\" value=\"v\">"
            "<mxGeometry relative=\"1\" as=\"geometry\"><mxPoint x=\"1\"/></mxGeometry></mxCell>"
            "<UserObject id=\"skipped\"/>" +
            Object("id=\"t1\" shape=\"turbine\" deep=\"-3\" power=\"1.5e2\"", "",
                   "x=\"-12.5\" y=\"3\"")));
    const Root& root = file.Diagram.GraphModel.Root;
    // Objects and bare cells go to separate lists, each in document order. The UserObject enters
    // neither, and the edge cell makes three cells after Doc's two.
    ASSERT_EQ(root.Objects.size(), 2u);
    ASSERT_EQ(root.Cells.size(), 3u);

    const MObject& bar = root.Objects[0];
    EXPECT_EQ(bar.Id, "b1");
    EXPECT_EQ(bar.Shape, "plank_2");
    EXPECT_EQ(bar.Deep, 3);
    EXPECT_EQ(bar.Pet, "cat");
    EXPECT_EQ(bar.Color, "#f80");
    EXPECT_EQ(bar.ColorGlass, "#ffffff80");
    // An absent attribute stays nullopt, which keeps it apart from one that is present but empty.
    EXPECT_EQ(bar.TutorialData, std::nullopt);
    // This has to be an ASSERT: the lines below dereference both the cell and its geometry.
    ASSERT_TRUE(bar.Cell && bar.Cell->Geometry);
    EXPECT_EQ(bar.Cell->Style, "rounded=0;");
    EXPECT_EQ(bar.Cell->Vertex, 1);
    EXPECT_EQ(*bar.Cell->Geometry, (Geometry{0, 0, 10, 10}));

    const MObject& turbine = root.Objects[1];
    EXPECT_EQ(turbine.Deep, -3);
    EXPECT_FLOAT_EQ(turbine.Power, 150.0f);
    // The document gives only x and y for this object, so width and height read as 0 without a
    // problem.
    EXPECT_EQ(*turbine.Cell->Geometry, (Geometry{-12.5f, 3, 0, 0}));

    const MxCell& edge = root.Cells[2];
    EXPECT_EQ(edge.Edge, 1);
    EXPECT_EQ(edge.Source, "b1");
    EXPECT_EQ(edge.Target, "t1");
    EXPECT_EQ(edge.Value, "v");
}

TEST(DiagramFileTest, ObjectWithoutDeepIsAPointPiece) {
    // Leaving deep out gives 0, whereas an empty deep=\"\" is refused as not an integer further
    // down.
    EXPECT_EQ(OnlyObject(Doc(Object("id=\"h\" shape=\"hole\""))).Deep, 0);
}

TEST(DiagramFileTest, BoardPositionCentresTheBoxAndFlipsY) {
    struct Case {
        Geometry g;
        float x, y;
    };
    // Takes the centre of the box, measures it from the middle of a 928 by 1261 page with y turned
    // upwards, and divides by 100. For {100, 200, 200, 40} the centre is (200, 220), so x = (200 -
    // 464) / 100 = -2.64 and y = (630.5 - 220) / 100 = 4.105. The third case shows that a negative
    // x, a zero height and a centre below the page are all accepted.
    for (const Case& c : {Case{{0, 0, 928, 1261}, 0, 0}, Case{{100, 200, 200, 40}, -2.64f, 4.105f},
                          Case{{-50, 1300, 100, 0}, -4.64f, -6.695f}}) {
        MObject object;
        object.Cell.emplace().Geometry = c.g;
        const engine::Vector3 p = object.BoardPosition().value();
        EXPECT_NEAR(p.x, c.x, 1e-5f) << c.g.X << "," << c.g.Y;
        EXPECT_NEAR(p.y, c.y, 1e-5f) << c.g.X << "," << c.g.Y;
        EXPECT_EQ(p.z, 0.0f);
    }
    MObject board;
    board.Cell.emplace().Geometry = Geometry{0, 0, 928, 1261};
    // A box that covers the whole page must land on the origin exactly, without the tolerance used
    // above.
    EXPECT_EQ(board.BoardPosition().value(), engine::Vector3(0, 0, 0));
}

TEST(DiagramFileTest, MissingCellOrGeometryIsReportedWhenThePositionIsAsked) {
    // Both objects load without a problem; only BoardPosition reports what is lacking, so code
    // that never asks for a position can still use such a record.
    const DiagramFile file =
        Load(Doc("<object id=\"p7\" shape=\"bolt\"/>"
                 "<object id=\"p8\" shape=\"bolt\"><mxCell vertex=\"1\"/></object>"));
    const auto& objects = file.Diagram.GraphModel.Root.Objects;
    ASSERT_EQ(objects.size(), 2u);
    // The problem names the cell by its id, and p7 and p8 get different texts because the absence
    // of the cell is told apart from the absence of its geometry.
    const engine::Result<engine::Vector3> noCell = objects[0].BoardPosition();
    ASSERT_FALSE(noCell);
    EXPECT_EQ(noCell.problem().where, "cell \"p7\"");
    EXPECT_EQ(noCell.problem().what, "object has no mxCell");
    const engine::Result<engine::Vector3> noGeometry = objects[1].BoardPosition();
    ASSERT_FALSE(noGeometry);
    EXPECT_EQ(noGeometry.problem().Text(), "cell \"p8\": object has no mxGeometry");
}

TEST(DiagramFileTest, RotationIsTheStyleValueNegated) {
    struct Case {
        const char* style;
        float rotation;
        size_t errors;
    };
    // The value counts only when a semicolon ends it: "rotation=30;" gives -30, but a final
    // "rotation=30" gives 0 and one error. A style without any rotation is normal and gives 0
    // silently, while "abc" and an empty value give 0 with an error.
    for (const Case& c : {Case{"rounded=0;rotation=30;whiteSpace=wrap;", -30, 0},
                          Case{"rotation=-45.5;", 45.5f, 0}, Case{"rotation=1e1;", -10, 0},
                          Case{"rounded=1;html=1;", 0, 0}, Case{"html=1;rotation=30", 0, 1},
                          Case{"rotation=abc;", 0, 1}, Case{"rotation=;", 0, 1}}) {
        // A new capture for each case keeps the counts apart; one shared by the loop would add up
        // the errors of earlier cases.
        ScopedLogCapture log;
        MObject object;
        object.Id = "b1";
        object.Cell.emplace().Style = c.style;
        EXPECT_FLOAT_EQ(object.Rotation(), c.rotation) << c.style;
        EXPECT_EQ(log->Count(LogLevel::Error), c.errors) << c.style;
        // The total equals the error count, so nothing of another level, such as a warning, may be
        // logged either.
        EXPECT_EQ(log->entries().size(), c.errors) << c.style;
    }
    // An object without any cell has no style to search and still answers 0 instead of failing.
    EXPECT_EQ(MObject{}.Rotation(), 0.0f);
}

TEST(DiagramFileTest, EmbeddedImageIsTheTextUpToTheNextSemicolon) {
    MObject object;
    object.Cell.emplace().Style = "shape=image;image=data:image/png,iVBORw0KGgo=;aspect=fixed;";
    // The media type prefix and its comma are dropped and the search ends at the semicolon, so
    // aspect=fixed does not leak into the data. The \"=\" that pads the Base64 text has to stay.
    EXPECT_EQ(object.base64ImageData(), "iVBORw0KGgo=");
    object.Cell->Style = "shape=image;";
    EXPECT_EQ(object.base64ImageData(), std::nullopt);

    // Opened only now, so the single error counted below comes from the last call. As with the
    // rotation, a value with no closing semicolon is an error, not a text that runs to the end.
    ScopedLogCapture log;
    object.Cell->Style = "image=data:image/png,iVBORw0KGgo=";
    EXPECT_EQ(object.base64ImageData(), std::nullopt);
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
}

TEST(DiagramFileTest, TextFormForLogLines) {
    const MObject bar =
        OnlyObject(Doc(Object("id=\"b1\" shape=\"plank_2\" deep=\"2\"", "",
                              "x=\"100\" y=\"200.5\" width=\"200\" height=\"40\"")));
    // Size and position are the raw numbers of the document, not board units, and whole numbers
    // print without decimals. The spacing differs on purpose of the format: none after the comma
    // in size, one in position.
    EXPECT_EQ(bar.ToString(), "plank_2: deep[2] size[200,40] position[100, 200.5]");
}

TEST(DiagramFileTest, NumbersAreReadInvariantly) {
    // 16777217 is 2^24 + 1, which a float cannot hold; it lies halfway between two floats and
    // rounds to the even one, 16777216. Spaces around the number, a leading plus and a bare point
    // on either side are accepted. This comparison treats -0 and 0 as equal; the bit patterns are
    // compared in InvariantNumberTest.
    const std::pair<const char*, float> cases[] = {
        {"12", 12},    {"-0", -0.0f},         {"+5", 5},
        {" 7 ", 7},    {"1234567", 1234567},  {"16777217", 16777216},
        {"0.1", 0.1f}, {"-2.5e-3", -2.5e-3f}, {".5", 0.5f},
        {"5.", 5},     {"1E2", 100},          {"-98.25", -98.25f},
    };
    for (const auto& [text, value] : cases) {
        const MObject object =
            OnlyObject(Doc(Object("id=\"n\"", "", std::string("x=\"") + text + "\"")));
        EXPECT_EQ(object.Cell->Geometry->X, value) << text;
    }
}

TEST(DiagramFileTest, UnparsableNumbersNameTheCell) {
    struct Case {
        std::string cells, error;
    };
    // Integer fields refuse any fraction, even "2.0", and a value beyond their range gets the same
    // message as bad text. A decimal comma, an unfinished exponent and "nan" are refused for
    // floats. Without an id the cell is named by its place among the root's children counted from
    // one: Doc's layer cells are #1 and #2, so the object is #3.
    const Case cases[] = {
        {Object("id=\"b3\" deep=\"2.0\""), "cell \"b3\": deep \"2.0\" is not an integer"},
        {Object("id=\"b3\" deep=\"\""), "cell \"b3\": deep \"\" is not an integer"},
        {Object("id=\"b3\" deep=\"99999999999\""),
         "cell \"b3\": deep \"99999999999\" is not an integer"},
        {Object("id=\"t2\" power=\"1,5\""), "cell \"t2\": power \"1,5\" is not a number"},
        {Object("id=\"p4\"", "", "x=\"abc\""), "cell \"p4\": x \"abc\" is not a number"},
        {Object("id=\"p4\"", "", "width=\"1e\""), "cell \"p4\": width \"1e\" is not a number"},
        {Object("id=\"p4\"", "", "height=\"nan\""), "cell \"p4\": height \"nan\" is not a number"},
        {"<mxCell id=\"e9\" edge=\"1.0\"/>", "cell \"e9\": edge \"1.0\" is not an integer"},
        {Object("deep=\"x\""), "cell #3 (no id): deep \"x\" is not an integer"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(Doc(c.cells)), c.error);
}

TEST(DiagramFileTest, UnreadableDocumentsAreRejected) {
    // Each entry breaks a different step: no XML at all, an element left open, a wrong or wrongly
    // cased root, a missing diagram, model or root, and packed text that cannot be unpacked.
    // "AAAA" uses only Base64 characters, so passing the alphabet check is not enough.
    const std::string cases[] = {
        "",
        "not xml",
        "<mxfile><diagram>",
        "<mxGraphModel><root/></mxGraphModel>",
        "<MXFILE><diagram><mxGraphModel><root/></mxGraphModel></diagram></MXFILE>",
        "<mxfile/>",
        "<mxfile><diagram name=\"empty\"/></mxfile>",
        "<mxfile><diagram><mxGraphModel/></diagram></mxfile>",
        "<mxfile><diagram>@@not base64@@</diagram></mxfile>",
        "<mxfile><diagram>AAAA</diagram></mxfile>",
    };
    for (const std::string& text : cases)
        EXPECT_FALSE(LoadDiagram(text).ok()) << text;
    EXPECT_EQ(ErrorOf("<root/>"), "the document element is <root>, not <mxfile>");
}

// Covers what the comparisons need: a plank with colour, pet and rotation, a hole, and a tutorial
// object whose geometry has no x or y. The three bytes E2 80 93 are one UTF-8 dash, which
// encodeURIComponent writes as %E2%80%93, so unpacking must put several escaped bytes back
// together.
constexpr const char* kModel =
    "<mxGraphModel dx=\"1000\" dy=\"1000\" grid=\"1\"><root><mxCell id=\"0\"/>"
    "<mxCell id=\"1\" parent=\"0\"/><object label=\"\" id=\"b1\" shape=\"plank_2\" deep=\"2\" "
    "color=\"#ff8800\" pet=\"cat\"><mxCell style=\"rounded=0;rotation=30;\" vertex=\"1\" "
    "parent=\"1\"><mxGeometry x=\"100\" y=\"200\" width=\"200\" height=\"40\" "
    "as=\"geometry\"/></mxCell></object><object label=\"\" id=\"h1\" shape=\"hole\"><mxCell "
    "style=\"ellipse;\" vertex=\"1\" parent=\"1\"><mxGeometry x=\"150\" y=\"210\" width=\"20\" "
    "height=\"20\" as=\"geometry\"/></mxCell></object><object label=\"\" id=\"t1\" "
    "shape=\"tutorial\" tutorialData=\"b1;Dreh die Schraube \xE2\x80\x93 los!;3;0.5;-1.2\"><mxCell "
    "style=\"text;\" vertex=\"1\" parent=\"1\"><mxGeometry width=\"10\" height=\"10\" "
    "as=\"geometry\"/></mxCell></object></root></mxGraphModel>";

// kModel as draw.io stores a compressed page: Base64 of raw deflate of encodeURIComponent.
constexpr const char* kPacked =
    "vZTLbsMgEEW/pQuWjXg0UrrNo1l11Q+osD0JtMQgPGmdvy8EcKK8VClVF7aZ65nLzBGCiNmmX3rp1KttwBBOm56IOe"
    "GcUUrDJyq7U2XtdZO1KIgFETNvLabVpp+BiVYlKVW9XPnLkqeTHlq8UGCrD6gxZBhZhQ73CamkOFTZolPSQZKcke3n"
    "e85rAFySs1BbY31xEqvVZFImc5BbqCUOow0td7gzeQNvt20DsQFKxNRblKhtG0IR42T2BR6hvzolO9pgCXYD6Hch5c"
    "A/lWT6vMTfukF1oinQa5Vtn7ImuxSvB+sD07DIQ5UwU/4lcXVOXNmA5haxIGjXwR/RGZ/QYZfonMPh/wAHz+HgFq3X"
    "0qQfJZpLlMMJFtO5BxVPqw4c6VutvNxWcUkWnEwoeRZxU9s9hFQRHjoah/cjG/Gb2ANjvJP5EVN2gSm7m2kID9fHPv"
    "XoShKLHw==";

std::string Page(std::string_view body) {
    // The body goes in untouched, so the same wrapper serves a model written as XML and a packed
    // one that is only text.
    return "<diagram id=\"p\" name=\"Page\">" + std::string(body) + "</diagram>";
}

TEST(DiagramFileTest, CompressedPageReadsExactlyLikeItsPlainTwin) {
    const DiagramFile plain = Load("<mxfile>" + Page(kModel) + "</mxfile>");
    ASSERT_EQ(plain.Diagram.GraphModel.Root.Objects.size(), 3u);
    // Checked against a literal first; otherwise the equality below would also hold if both forms
    // damaged the dash in the same way.
    EXPECT_EQ(plain.Diagram.GraphModel.Root.Objects[2].TutorialData,
              "b1;Dreh die Schraube \xE2\x80\x93 los!;3;0.5;-1.2");

    EXPECT_EQ(Load("<mxfile>" + Page(kPacked) + "</mxfile>"), plain);
    // Line breaks inside and around the packed text, as a hand edit leaves them.
    std::string wrapped = kPacked;
    // The break falls inside the Base64 text, so white space has to be skipped while decoding, not
    // merely trimmed at the ends.
    wrapped.insert(100, "\n    ");
    EXPECT_EQ(Load("<mxfile>" + Page("\n  " + wrapped + "\n") + "</mxfile>"), plain);

    std::string cut = kPacked;
    // 200 characters are 50 whole groups of four, which still decode as Base64 to 150 bytes. It is
    // therefore the compressed data that ends too early, and the message has to say so.
    cut.resize(200);
    EXPECT_EQ(ErrorOf("<mxfile>" + Page(cut) + "</mxfile>"), "compressed page: data is cut short");
}

// Reading in place gives the records a copy gives, for a plain and for a compressed page, and the
// same problem for a document that cannot be read.
TEST(DiagramFileTest, InPlaceReadsExactlyLikeACopy) {
    for (const std::string& text :
         {"<mxfile>" + Page(kModel) + "</mxfile>", "<mxfile>" + Page(kPacked) + "</mxfile>",
          Doc(Object("id=\"p1\" shape=\"plank\" deep=\"2\"", "rotation=30;"))}) {
        // The loader gets its own copy, so text is still unchanged when Load reads it for the
        // comparison. The copy lives in the same scope as inPlace, whose records may point into
        // it.
        std::string buffer = text;
        engine::Result<DiagramFile> inPlace = LoadDiagramInPlace(buffer);
        ASSERT_TRUE(inPlace) << inPlace.problem().Text();
        EXPECT_EQ(*inPlace, Load(text));
    }
    std::string broken = "<mxfile><diagram>";
    const engine::Result<DiagramFile> bad = LoadDiagramInPlace(broken);
    ASSERT_FALSE(bad);
    // The copying and the in-place entry must word a refusal alike, so callers can switch between
    // them without handling new texts.
    EXPECT_EQ(bad.problem().Text(), ErrorOf("<mxfile><diagram>"));
}

// Records read in place see the document's text; a copy of them keeps its own once that is gone.
TEST(DiagramFileTest, CopiesOfInPlaceRecordsOwnTheirCellTexts) {
    const std::string style = "rounded=1;arcSize=50;fillColor=#FFC83D;rotation=90;";
    std::string buffer = Doc(Object("id=\"p1\" shape=\"Bar\" deep=\"1\"", style));
    const engine::Result<DiagramFile> inPlace = LoadDiagramInPlace(buffer);
    ASSERT_TRUE(inPlace) << inPlace.problem().Text();
    const MObject& read = inPlace->Diagram.GraphModel.Root.Objects.at(0);
    // The copy constructor here and the assignment below are separate paths, and each has to take
    // ownership of the text.
    const MObject copy = read;
    MObject assigned;
    assigned = read;
    // Overwriting instead of freeing the buffer keeps the view in read valid to look at: it now
    // shows only '#', which proves that it shares the buffer, while the two copies must still show
    // the style.
    std::fill(buffer.begin(), buffer.end(), '#');
    EXPECT_EQ(read.Cell->Style, std::string(style.size(), '#'));
    for (const MObject* object : {&copy, static_cast<const MObject*>(&assigned)}) {
        EXPECT_EQ(object->Cell->Style, style);
        // Rotation searches the style text again on each object, so rotation=90 gives -90 only if
        // the copied characters are intact.
        EXPECT_FLOAT_EQ(object->Rotation(), -90);
    }
}

// A cell text keeps its characters through copies and moves, short or long, viewed or owned.
TEST(DiagramFileTest, CellTextSurvivesCopiesAndMoves) {
    // Much longer than the small strings that common string classes keep inside the object, so
    // moves of both kinds of storage are covered; the empty text is the third case.
    const std::string longText(100, 'L');
    for (const std::string& text : {std::string("short"), longText, std::string()}) {
        std::string source = text;
        for (CellText start : {CellText(source), CellText::Borrowed(source)}) {
            // Copied before start is moved from in the next line; in the other order there would
            // be no text left to rely on. From here on start is not read again.
            CellText copied(start);
            CellText moved(std::move(start));
            CellText assigned;
            // Assigning from an lvalue must leave moved as it was, which is why moved is compared
            // after this line.
            assigned = moved;
            CellText moveAssigned;
            moveAssigned = std::move(copied);
            EXPECT_EQ(moved, text);
            EXPECT_EQ(assigned, text);
            EXPECT_EQ(moveAssigned, text);
            // Assigned from a view of its own text.
            const size_t cut = text.empty() ? 0 : 1;
            // The source lies inside the target's own storage, so the assignment must not release
            // or overwrite the old characters before it has read them. "short" has to become
            // "hort".
            assigned = assigned.view().substr(cut);
            EXPECT_EQ(assigned, std::string_view(text).substr(cut));
            // Self-assignment must leave the text as it is instead of clearing it first.
            assigned = assigned;
            EXPECT_EQ(assigned, std::string_view(text).substr(cut));
        }
    }
}

TEST(DiagramFileTest, OfSeveralPagesTheFirstIsRead) {
    const std::string second =
        "<mxGraphModel><root>" + Object("id=\"other\" shape=\"key\"") + "</root></mxGraphModel>";
    const DiagramFile plainFirst = Load("<mxfile>" + Page(kModel) + Page(second) + "</mxfile>");
    EXPECT_EQ(plainFirst.Diagram.GraphModel.Root.Objects.size(), 3u);
    // A packed first page is still the one read, although a plain page that needs no unpacking
    // follows it.
    const DiagramFile packedFirst = Load("<mxfile>" + Page(kPacked) + Page(second) + "</mxfile>");
    EXPECT_EQ(packedFirst, plainFirst);
    // With the order swapped the one-object page wins, so the choice depends on position alone and
    // not on the size of a page.
    const DiagramFile secondFirst = Load("<mxfile>" + Page(second) + Page(kModel) + "</mxfile>");
    ASSERT_EQ(secondFirst.Diagram.GraphModel.Root.Objects.size(), 1u);
    EXPECT_EQ(secondFirst.Diagram.GraphModel.Root.Objects[0].Id, "other");
}

TEST(DiagramFileTest, ShapeIdsAreExact) {
    // The texts are compared exactly because they cannot be derived from the constants' names:
    // bolt_lock and bonus_hole stand for texts with a hyphen, while time_item keeps its
    // underscore.
    EXPECT_EQ(ShapeID::bolt, "bolt");
    EXPECT_EQ(ShapeID::bolt_lock, "bolt-lock");
    EXPECT_EQ(ShapeID::hole, "hole");
    EXPECT_EQ(ShapeID::bonus_hole, "bonus-hole");
    EXPECT_EQ(ShapeID::key, "key");
    EXPECT_EQ(ShapeID::time_item, "time_item");
    EXPECT_EQ(ShapeID::turbine, "turbine");
    EXPECT_EQ(ShapeID::tutorial, "tutorial");
}

TEST(DiagramFileTest, TutorialRecordFields) {
    struct Case {
        const char* data;
        XmlTutorialData expected;
    };
    // Five fields split at semicolons: focus id, text, a whole number, then two floats. The floats
    // are lenient, so "x" and "y" become 0, and anything after the fifth field is ignored. In
    // ";;0;;" only the whole number is filled in, which is enough.
    const Case cases[] = {
        {"12;Tap the bolt;3;0.5;-1.2", {"12", "Tap the bolt", 3, 0.5f, -1.2f}},
        {"12;Tap;3;x;y", {"12", "Tap", 3, 0, 0}},
        {"12;Tap;-2;1e1;+2;ignored;fields", {"12", "Tap", -2, 10, 2}},
        {";;0;;", {"", "", 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const XmlTutorialData d = XmlTutorialData::Parse(c.data, "t1").value();
        EXPECT_EQ(d.focusObjectId, c.expected.focusObjectId) << c.data;
        EXPECT_EQ(d.tutorialText, c.expected.tutorialText) << c.data;
        EXPECT_EQ(d.autoHidetimer, c.expected.autoHidetimer) << c.data;
        EXPECT_FLOAT_EQ(d.delay, c.expected.delay) << c.data;
        EXPECT_FLOAT_EQ(d.yText1, c.expected.yText1) << c.data;
    }
}

TEST(DiagramFileTest, MalformedTutorialDataNamesTheCell) {
    // The third field is strict where the floats are not: "3.5" and an empty text are both
    // refused. "12;Tap;3;0" has four fields instead of five, and the empty text has just one.
    for (const char* data : {"12;Tap;3.5;0;0", "12;Tap;3;0", "12;Tap;;0;0", ""}) {
        const engine::Result<XmlTutorialData> step = XmlTutorialData::Parse(data, "t9");
        ASSERT_FALSE(step) << data;
        EXPECT_EQ(step.problem().where, "cell \"t9\"") << data;
        // rfind with position 0 tests only the start of the message, so the wording after
        // "tutorialData" may change freely.
        EXPECT_EQ(step.problem().what.rfind("tutorialData", 0), 0u) << step.problem().what;
    }
}

} // namespace
