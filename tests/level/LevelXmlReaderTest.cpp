/*
 * Runs LevelXmlReader on small mxfile documents in a headless engine and checks the scene objects,
 * problems and log lines that come out. Tests describe cells as Cell values, Document turns them
 * into XML, and the fixture's Build reads that XML and hands back the pieces. The fixture shares
 * one reader, its piece table and the captured log between these steps, so a test that needs
 * another table must set it before building. Later suites reuse the fixture for documents that are
 * refused as a whole and for shapes loaded from PNG files.
 */
#include "level/LevelXmlReader.h"
#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/Bar.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/CollectableItem.h"
#include "gameplay/PieceTemplates.h"
#include "gameplay/Turbine.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// One `object` cell placed by its centre and size in world units (the board's centre is 0, 0).
struct Cell {
    // The defaults let a test leave out what it does not care about; 0.4 x 0.4 is the size used
    // for bolts, holes and other small pieces.
    Cell(std::string id_, std::string shape_, int deep_, Vector2 centre_,
         Vector2 size_ = {0.4f, 0.4f}, std::string attributes_ = {}, std::string style_ = {})
        : id(std::move(id_)), shape(std::move(shape_)), deep(deep_), centre(centre_), size(size_),
          attributes(std::move(attributes_)), style(std::move(style_)) {}
    std::string id;
    std::string shape;
    int deep;
    Vector2 centre;
    Vector2 size;
    std::string attributes; // more attributes, written as is
    std::string style;
};

// Converts a centre in world units, y up, to the top left corner in diagram units, y down, at 100
// per world unit. A 3 x 0.7 bar centred at 1, 2 gets width 300 and height 70, x = 564 - 150 = 414
// and y = 430.5 - 35 = 395.5. Nothing is escaped, so attributes and style must already be valid
// inside XML.
std::string ToXml(const Cell& c) {
    const float w = c.size.x * 100, h = c.size.y * 100;
    const float x = (c.centre.x + 4.64f) * 100 - w / 2;
    const float y = (6.305f - c.centre.y) * 100 - h / 2;
    return fmt::format("<object id=\"{}\" shape=\"{}\" deep=\"{}\" {}><mxCell style=\"{}\" "
                       "vertex=\"1\" parent=\"1\"><mxGeometry x=\"{}\" y=\"{}\" width=\"{}\" "
                       "height=\"{}\" as=\"geometry\"/></mxCell></object>\n",
                       c.id, c.shape, c.deep, c.attributes, c.style, x, y, w, h);
}

// Adds the two plain cells that head the root; the cells from ToXml name "1" as their parent. The
// order of the list is kept, which the tests on build order rely on.
std::string Document(const std::vector<Cell>& cells) {
    std::string xml = "<mxfile><diagram><mxGraphModel><root><mxCell id=\"0\"/>"
                      "<mxCell id=\"1\" parent=\"0\"/>\n";
    for (const Cell& c : cells)
        xml += ToXml(c);
    return xml + "</root></mxGraphModel></diagram></mxfile>";
}

// Picks the pieces of one type and keeps their order. A handle whose piece is gone gives null, and
// the cast of null is null, so it is left out.
template <class T>
std::vector<T*> PiecesOf(const std::vector<LevelObjectRef>& pieces) {
    std::vector<T*> out;
    for (const LevelObjectRef& p : pieces)
        if (auto* t = dynamic_cast<T*>(p.get())) out.push_back(t);
    return out;
}

void ExpectNear(Vector2 a, Vector2 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

Vector2 XY(Vector3 v) {
    return {v.x, v.y};
}

// The bar whose collider holds the world point on the given layers, or none.
Bar* BarAt(Vector2 point, int layerMask) {
    // Goes from the collider to its body and looks for the Bar there, because the collider sits on
    // the bar's view object and not beside the Bar component.
    Collider2D* hit = Physics2D::OverlapPoint(point, layerMask);
    Rigidbody2D* body = hit ? hit->attachedRigidbody() : nullptr;
    return body ? body->GetComponent<Bar>() : nullptr;
}

// Test pieces next to the shipped ones: two extra views, a "line" sprite without one, a collider
// type the builder does not know.
constexpr std::string_view kTestPieces = R"({
  "barDefines": [
    {"layer": "Bar1", "color": "#FF0000"}, {"layer": "Bar2", "color": "#00FF00"},
    {"layer": "Bar3", "color": "#0000FF"}, {"layer": "Bar4", "color": "#FFFF00"},
    {"layer": "Bar5", "color": "#00FFFF"}
  ],
  "pieces": [
    {"id": "Bar", "view": "plank", "drawMode": "Sliced"},
    {"id": "bolt", "view": "plank", "drawMode": "Sliced"},
    {"id": "Double", "view": "plank", "additionalViews": ["plank_glass", "plank_short"],
     "drawMode": "Sliced"},
    {"id": "Glass", "view": "plank_glass_line", "additionalViews": ["plank_glass"],
     "drawMode": "Sliced"},
    {"id": "LineOnly", "view": "plank_glass_line", "drawMode": "Sliced"}
  ]
})";

class LevelXmlReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Many tests provoke errors on purpose; they are checked through the captured log and need
        // not fill the test output.
        Log::SetStderr(false);
        reader = headless.engine()
                     .Instantiate(LevelXmlReader::Template())
                     .GetComponent<LevelXmlReader>();
        // Both callbacks append, so a test that builds several times sees the lines and problems
        // of all its builds together, in the order they were reported.
        reader->OnLog = [this](const std::string& line) { logged.push_back(line); };
        reader->OnProblem = [this](const LevelProblem& p) { problems.push_back(p); };
    }

    // Parses the table anew on each call, so a test may add or change pieces in it without
    // touching another test's table. The shipped shapes such as "L" or "Round" are not in it.
    void UseTestPieces() {
        reader->pieceConfig = BarConfigAsset::FromJson(kTestPieces, "test").value();
    }

    // Reads the cells and returns the built pieces, keeping the tutorial aside. It returns a
    // value, so it cannot use a fatal assertion; a refused document is recorded as a failure and
    // gives an empty list. Callers therefore assert the size before they index into the result.
    std::vector<LevelObjectRef> Build(const std::vector<Cell>& cells) {
        Result<BuiltLevel> built = reader->Read(Document(cells));
        if (!built) {
            ADD_FAILURE() << built.problem().Text();
            tutorial.reset();
            return {};
        }
        // Overwritten by each build, so it tells about the latest document and not an earlier one.
        tutorial = std::move(built->tutorial);
        return std::move(built->pieces);
    }

    // Declared first, so it is created before the other members and destroyed after them; reader
    // is a plain pointer to a component living in this engine.
    Headless headless;
    ScopedLogCapture log;
    LevelXmlReader* reader = nullptr;
    // Empty when the last document held no tutorial cell, which differs from an empty list of
    // steps.
    std::optional<std::vector<XmlTutorialData>> tutorial;
    std::vector<std::string> logged;
    std::vector<LevelProblem> problems;
};

TEST_F(LevelXmlReaderTest, BarIsPlacedRotatedLayeredAndColouredByItsDeep) {
    const auto pieces = Build({{"p1", "Bar", 3, {1, 2}, {3, 0.7f}, "", "html=1;rotation=30;"}});
    ASSERT_EQ(pieces.size(), 1u);
    Bar* bar = dynamic_cast<Bar*>(pieces[0].get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->xmlObjectId(), "p1");
    EXPECT_EQ(bar->PieceConfigId(), "Bar");
    EXPECT_EQ(bar->barLayer, BarLayer::Bar3);
    ExpectNear(XY(bar->transform().position()), {1, 2});
    // The diagram's y axis points down and turns clockwise, while the world's y axis points up, so
    // rotation=30 becomes -30 degrees about z.
    EXPECT_EQ(bar->transform().rotation(), Quaternion::Euler(0, 0, -30));
    EXPECT_EQ(bar->gameObject().layer(), Layers::NameToLayer("Bar3"));
    EXPECT_EQ(bar->view->gameObject().layer(), Layers::NameToLayer("Bar3"));
    // Compared with the table the reader itself uses, so the test holds whatever colours the
    // shipped table has.
    EXPECT_EQ(bar->view->color, reader->pieceConfig->GetBarDefine(BarLayer::Bar3)->color);
    EXPECT_FALSE(bar->useCustomColor);
    EXPECT_EQ(bar->view->drawMode, SpriteDrawMode::Sliced);
    ExpectNear(bar->view->size, {3, 0.7f});
    EXPECT_EQ(bar->transform().parent(), &reader->transform());
    EXPECT_TRUE(bar->physicBody->simulated());
    EXPECT_TRUE(problems.empty());
}

// The collider follows what the view draws, whatever the draw mode and rotation.
TEST_F(LevelXmlReaderTest, ColliderMatchesTheDrawnShape) {
    struct Case {
        std::string shape;
        Vector2 size;
        std::string style;
        std::vector<Vector2> inside, outside; // relative to the bar's centre, in world units
    };
    // Points are chosen just within and just past the edge. The upright plank reaches 1.5 up and
    // 0.35 sideways, so 0, 1.4 hits while 0, 1.6 and 1.4, 0 miss. For the round piece of radius
    // 0.7 the point 0.6, 0.6 lies about 0.85 from the centre: a circle misses it, a box of the
    // same size would not.
    const std::vector<Case> cases = {
        // A 3 x 0.7 plank turned 90 degrees (clockwise in the diagram) stands upright.
        {"Bar", {3, 0.7f}, "rotation=90;", {{0, 1.4f}, {0, -1.4f}}, {{1.4f, 0}, {0, 1.6f}}},
        {"BarLong", {5, 0.7f}, "", {{2.45f, 0.3f}}, {{2.6f, 0}, {0, 0.4f}}},
        // The L piece is empty at the top right.
        {"L", {2, 2}, "", {{-0.7f, 0.7f}, {0.7f, -0.7f}}, {{0.5f, 0.5f}}},
        {"Round", {1.4f, 1.4f}, "", {{0.65f, 0}}, {{0.6f, 0.6f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const Vector2 centre{-1, 1};
        const auto pieces = Build({{c.shape, c.shape, 1, centre, c.size, "", c.style}});
        ASSERT_EQ(pieces.size(), 1u);
        Bar* bar = dynamic_cast<Bar*>(pieces[0].get());
        const int mask = 1 << Layers::NameToLayer("Bar1");
        for (Vector2 p : c.inside)
            EXPECT_EQ(BarAt(centre + p, mask), bar) << p.x << "," << p.y;
        for (Vector2 p : c.outside)
            EXPECT_EQ(BarAt(centre + p, mask), nullptr) << p.x << "," << p.y;
        // The cases share one centre and one layer, so a bar left standing could answer the next
        // case's point query.
        headless.engine().DestroyImmediate(bar->gameObject());
    }
}

// Bars of one piece drawn at one size share their collider's outline; another size, or the same
// piece once its table outline changed, gets its own.
TEST_F(LevelXmlReaderTest, BarsDrawnAlikeShareOneOutline) {
    UseTestPieces();
    // Gives the address of the outline and not its points. Equal addresses prove that two bars
    // share one outline, where equal points would also pass for two copies.
    const auto outline = [](const std::vector<LevelObjectRef>& pieces, size_t i) {
        const Bar* bar = dynamic_cast<const Bar*>(pieces[i].get());
        return bar && bar->polygonCollider ? &bar->polygonCollider->GetPath(0) : nullptr;
    };
    const auto first = Build({{"a", "Bar", 1, {-1, 2}, {3, 0.7f}},
                              {"b", "Bar", 2, {1, -2}, {3, 0.7f}},
                              {"c", "Bar", 3, {0, 0}, {2, 0.7f}}});
    ASSERT_EQ(first.size(), 3u);
    ASSERT_NE(outline(first, 0), nullptr);
    EXPECT_EQ(outline(first, 0), outline(first, 1));
    EXPECT_NE(outline(first, 0), outline(first, 2));
    // A copy of the points, taken before the table changes, so the last check can tell whether the
    // shared outline was altered in place.
    const std::vector<Vector2> box = *outline(first, 0);

    // The second table has the same piece id and the bar the same size; just the outline differs.
    // An outline looked up by id and size alone would hand back the old box here instead of the
    // triangle's three points.
    auto changed = BarConfigAsset::FromJson(kTestPieces, "test").value();
    for (PieceConfig& piece : changed->pieces)
        if (piece.id == "Bar") piece.colliderPaths = {{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}};
    reader->pieceConfig = changed;
    const auto second = Build({{"d", "Bar", 1, {-1, 2}, {3, 0.7f}}});
    ASSERT_EQ(second.size(), 1u);
    ASSERT_NE(outline(second, 0), nullptr);
    EXPECT_EQ(outline(second, 0)->size(), 3u);
    // The bars of the first build are still alive and must keep the box they were built with.
    EXPECT_EQ(*outline(first, 0), box);
}

TEST_F(LevelXmlReaderTest, BarWithDeepThreeAndShapeBoltIsABar) {
    // The test table has a piece with the id "bolt". The cell's deep decides first: at 3 it is a
    // bar whose piece happens to be called "bolt", while the same shape at deep 0 makes a Bolt.
    UseTestPieces();
    const auto pieces = Build({{"x", "bolt", 3, {0, 0}, {2, 0.7f}}});
    ASSERT_EQ(pieces.size(), 1u);
    Bar* bar = dynamic_cast<Bar*>(pieces[0].get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->PieceConfigId(), "bolt");
    EXPECT_TRUE(FindObjectsOfType<Bolt>().empty());
}

TEST_F(LevelXmlReaderTest, BoltOverTwoBarsIsHingedToBothWithAHoleMaskInEach) {
    // Listed first, built after the bars all the same.
    const auto pieces = Build({{"b1", "bolt", 0, {0.5f, 0}},
                               {"across", "Bar", 1, {0, 0}, {3, 0.7f}},
                               {"down", "Bar", 2, {0.5f, -1}, {0.7f, 3}}});
    // The bolt at 0.5, 0 lies on both bars: "across" covers x from -1.5 to 1.5, and "down" covers
    // x from 0.15 to 0.85 and y from -2.5 to 0.5. The three pieces are the two bars and the bolt.
    ASSERT_EQ(pieces.size(), 3u);
    const auto bars = PiecesOf<Bar>(pieces);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(pieces[0]->xmlObjectId(), "across");
    EXPECT_EQ(pieces[1]->xmlObjectId(), "down");
    Bolt* bolt = dynamic_cast<Bolt*>(pieces[2].get());
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->xmlObjectId(), "b1");

    const auto joints = bolt->gameObject().GetComponents<HingeJoint2D>();
    ASSERT_EQ(joints.size(), 2u);
    // The order of the joints is not part of the rule, so the bodies are gathered and each bar is
    // searched for among them.
    std::vector<Rigidbody2D*> connected{joints[0]->connectedBody(), joints[1]->connectedBody()};
    for (Bar* bar : bars) {
        SCOPED_TRACE(bar->xmlObjectId());
        EXPECT_NE(std::find(connected.begin(), connected.end(), bar->physicBody.get()),
                  connected.end());
        ASSERT_EQ(bar->holes.size(), 1u);
        SceneObject* mask = bar->holes[0].get();
        ASSERT_NE(mask, nullptr);
        // The mask is a child of the bar, so it moves along when the bar swings or falls.
        EXPECT_EQ(mask->transform().parent(), &bar->transform());
        ExpectNear(XY(mask->transform().position()), {0.5f, 0});
        const SpriteRenderer* rim = PieceTemplates::RimOf(*mask);
        ASSERT_NE(rim, nullptr);
        // The rim takes the bar's colour, so the hole looks cut out of that bar.
        EXPECT_EQ(rim->color, bar->view->color);
        ASSERT_EQ(bar->ConnectedObjects().size(), 1u);
        EXPECT_EQ(bar->ConnectedObjects()[0].get(), bolt);
    }
    // One board hole under the bolt per bar, none of them a piece of the level.
    const auto holes = FindObjectsOfType<BoardHole>();
    // Searches the whole scene, because these holes are missing from the returned pieces; the last
    // check of this test confirms that they are.
    EXPECT_EQ(holes.size(), 2u);
    for (BoardHole* hole : holes)
        ExpectNear(XY(hole->transform().position()), {0.5f, 0});
    EXPECT_TRUE(PiecesOf<BoardHole>(pieces).empty());
}

// The joints' default anchors sit at the bolt: one bolt is a pivot, two hold the bar still.
TEST_F(LevelXmlReaderTest, BarsHangFromTheirBolts) {
    const auto pieces = Build({{"swing", "Bar", 1, {0, 2}, {3, 0.7f}},
                               {"still", "Bar", 2, {0, -2}, {3, 0.7f}},
                               {"b1", "bolt", 0, {1.15f, 2}},
                               {"b2", "bolt", 0, {-1.15f, -2}},
                               {"b3", "bolt", 0, {1.15f, -2}}});
    ASSERT_EQ(pieces.size(), 5u);
    Bar* swing = dynamic_cast<Bar*>(pieces[0].get());
    Bar* still = dynamic_cast<Bar*>(pieces[1].get());
    // Lets physics run. The bolt stays 1.15 to the right of the centre of "swing", so that point
    // of the bar must remain at 1.15, 2 while the centre drops from 2 to below 1.5. Two bolts on
    // "still" leave it no way to turn, so its centre may drift by 0.02 at most.
    headless.Frames(60);
    ExpectNear(XY(swing->transform().TransformPoint({1.15f, 0, 0})), {1.15f, 2}, 0.02f);
    EXPECT_LT(swing->transform().position().y, 1.5f);
    ExpectNear(XY(still->transform().position()), {0, -2}, 0.02f);
}

TEST_F(LevelXmlReaderTest, BoltOverNoBarHoldsNothingAndLeavesNoHole) {
    const auto pieces =
        Build({{"b1", "bolt-lock", 0, {2, 2}}, {"p", "Bar", 1, {-2, -2}, {2, 0.7f}}});
    // A bolt that touches no bar is still built, and still comes after the bar although it is
    // listed first. It gets no joint, and no board hole is made for it.
    ASSERT_EQ(pieces.size(), 2u);
    Bolt* bolt = dynamic_cast<Bolt*>(pieces[1].get());
    ASSERT_NE(bolt, nullptr);
    EXPECT_TRUE(bolt->Locked);
    EXPECT_TRUE(bolt->gameObject().GetComponents<HingeJoint2D>().empty());
    EXPECT_TRUE(FindObjectsOfType<BoardHole>().empty());
    EXPECT_TRUE(dynamic_cast<Bar*>(pieces[0].get())->holes.empty());
}

TEST_F(LevelXmlReaderTest, TurbineGoesToTheHighestBarUnderIt) {
    // The turbine at 0, 0 touches "low" on layer 2 and "high" on layer 5. The bar "low2" is on
    // layer 5 too but covers only y from 2.65 to 3.35, so the choice has to look at overlap first
    // and layer second.
    const auto pieces = Build({{"low", "Bar", 2, {0, 0}, {3, 0.7f}},
                               {"high", "Bar", 5, {0, 0}, {0.7f, 3}},
                               {"low2", "Bar", 5, {0, 3}, {3, 0.7f}},
                               {"t", "turbine", 0, {0, 0}, {0.4f, 0.4f}, "power=\"7\""}});
    ASSERT_EQ(pieces.size(), 4u);
    Turbine* turbine = dynamic_cast<Turbine*>(pieces[3].get());
    ASSERT_NE(turbine, nullptr);
    Bar* high = dynamic_cast<Bar*>(pieces[1].get());
    EXPECT_EQ(turbine->xmlObjectId(), "t");
    EXPECT_EQ(turbine->transform().parent(), &high->transform());
    // The turbine is tied to its bar in three ways that must agree: as a child in the scene, by
    // its own handle and through the joint's body.
    EXPECT_EQ(turbine->bar.get(), high);
    ASSERT_NE(turbine->joint.get(), nullptr);
    EXPECT_EQ(turbine->joint->connectedBody(), high->physicBody.get());
    EXPECT_FLOAT_EQ(turbine->applyYForce, 7);
    EXPECT_EQ(log->Count("Multiple bar detected, chose the highest bar layer"), 1u);
}

TEST_F(LevelXmlReaderTest, TurbineOverNoBarIsAProblemAndNotBuilt) {
    const auto pieces = Build({{"t", "turbine", 0, {3, 3}}});
    // Build adds no failure here: a turbine without a bar is dropped and reported through
    // OnProblem, while the document itself still counts as read.
    EXPECT_TRUE(pieces.empty());
    EXPECT_TRUE(FindObjectsOfType<Turbine>().empty());
    EXPECT_EQ(log->Count("Cannot find any bar"), 1u);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].cellId, "t");
    EXPECT_EQ(problems[0].shapeId, "turbine");
}

TEST_F(LevelXmlReaderTest, PointPiecesTakeTheirPlaceAndIds) {
    const auto pieces = Build({{"h", "hole", 0, {1, 1}},
                               {"bh", "bonus-hole", 0, {-1, 1}},
                               {"k", "key", 0, {1, -1}},
                               {"ti", "time_item", 0, {-1, -1}}});
    ASSERT_EQ(pieces.size(), 4u);
    const auto holes = PiecesOf<BoardHole>(pieces);
    ASSERT_EQ(holes.size(), 2u);
    EXPECT_FALSE(holes[0]->Reward);
    EXPECT_TRUE(holes[1]->Reward);
    EXPECT_NE(dynamic_cast<Key*>(pieces[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<TimeItem*>(pieces[3].get()), nullptr);
    // The same ids and centres as in the cells above, in document order, since no bars or bolts
    // are present to be moved ahead or behind.
    const std::vector<std::pair<std::string, Vector2>> expected = {
        {"h", {1, 1}}, {"bh", {-1, 1}}, {"k", {1, -1}}, {"ti", {-1, -1}}};
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]->xmlObjectId(), expected[i].first);
        ExpectNear(XY(pieces[i]->gameObject().transform().position()), expected[i].second);
        EXPECT_EQ(pieces[i]->gameObject().transform().parent(), &reader->transform());
    }
}

TEST_F(LevelXmlReaderTest, PiecesArePlacedRelativeToTheReader) {
    // Moved before the build, as the cell centres are offsets from the reader: 1, 2 becomes 11, -1
    // and -1, 0 becomes 9, -3.
    reader->transform().SetPosition({10, -3, 0});
    const auto pieces = Build({{"p", "Bar", 1, {1, 2}, {2, 0.7f}}, {"h", "hole", 0, {-1, 0}}});
    ASSERT_EQ(pieces.size(), 2u);
    ExpectNear(XY(reader->myWorldPosition), {10, -3});
    ExpectNear(XY(pieces[0]->gameObject().transform().position()), {11, -1});
    ExpectNear(XY(pieces[1]->gameObject().transform().position()), {9, -3});
}

TEST_F(LevelXmlReaderTest, ExtraViewsSortJustUnderTheMainView) {
    UseTestPieces();
    const auto pieces = Build({{"p", "Double", 4, {0, 0}, {3, 0.7f}}});
    ASSERT_EQ(pieces.size(), 1u);
    Bar* bar = dynamic_cast<Bar*>(pieces[0].get());
    // The order comes from deep, here 4. Extra views count down from there in table order, 3 for
    // the first and 2 for the second, so the main view is drawn over them.
    EXPECT_EQ(bar->GetComponent<SortingGroup>()->sortingOrder, 4);
    EXPECT_EQ(bar->view->sortingOrder, 4);
    const auto& children = bar->view->transform().children();
    ASSERT_EQ(children.size(), 2u);
    const std::vector<std::pair<std::string, int>> expected = {{"plank_glass", 3},
                                                               {"plank_short", 2}};
    for (size_t i = 0; i < 2; ++i) {
        auto* extra = children[i]->gameObject().GetComponent<SpriteRenderer>();
        ASSERT_NE(extra, nullptr);
        EXPECT_EQ(extra->sprite->name(), expected[i].first);
        EXPECT_EQ(extra->sortingOrder, expected[i].second);
        EXPECT_EQ(extra->color, bar->view->color);
        ExpectNear(XY(children[i]->localPosition()), {0, 0});
        // Extra views are drawing only; a collider on them would give the bar a second outline.
        EXPECT_EQ(children[i]->gameObject().GetComponent<Collider2D>(), nullptr);
    }
}

// A main sprite whose name ends in "line" is drawn in its own colours once it has extra views.
TEST_F(LevelXmlReaderTest, LineSpriteIsWhiteOnlyWithExtraViews) {
    // Must come before the layer colour is read, because it replaces the table that colour is
    // taken from.
    UseTestPieces();
    const Color layer2 = reader->pieceConfig->GetBarDefine(BarLayer::Bar2)->color;
    struct Case {
        std::string shape, attributes;
        Color view;
        bool custom;
        std::optional<Color> extra;
    };
    // With an extra view the main sprite turns white and the extra one takes the colour:
    // colorGlass if it parses, else the layer's. "blue" has no hex form and falls back to the
    // layer. "LineOnly" has the same main sprite but no extra view, so it is tinted like an
    // ordinary bar.
    const std::vector<Case> cases = {
        {"Glass", "", Color::white(), true, layer2},
        {"Glass", "colorGlass=\"#112233\"", Color::white(), true,
         Color(0x11 / 255.f, 0x22 / 255.f, 0x33 / 255.f)},
        {"Glass", "colorGlass=\"blue\"", Color::white(), true, layer2},
        {"LineOnly", "", layer2, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape + " " + c.attributes);
        const auto pieces = Build({{"p", c.shape, 2, {0, 0}, {3, 0.7f}, c.attributes}});
        ASSERT_EQ(pieces.size(), 1u);
        Bar* bar = dynamic_cast<Bar*>(pieces[0].get());
        EXPECT_EQ(bar->view->color, c.view);
        EXPECT_EQ(bar->useCustomColor, c.custom);
        const auto& children = bar->view->transform().children();
        ASSERT_EQ(children.size(), c.extra ? 1u : 0u);
        if (c.extra) {
            EXPECT_EQ(children[0]->gameObject().GetComponent<SpriteRenderer>()->color, *c.extra);
        }
        // Later colour refreshes keep a custom colour.
        bar->RefreshColor();
        EXPECT_EQ(bar->view->color, c.view);
        headless.engine().DestroyImmediate(bar->gameObject());
    }
}

TEST_F(LevelXmlReaderTest, ColorAttributeReplacesTheLayerColourWhenItParses) {
    const Color layer1 = reader->pieceConfig->GetBarDefine(BarLayer::Bar1)->color;
    // In the short form each digit is doubled, so #0f08 is green 0xFF with alpha 0x88, about 0.53.
    // Digits outside hex, a colour name and an empty text leave the layer colour and do not mark
    // the bar as custom.
    const std::vector<std::tuple<std::string, Color, bool>> cases = {
        {"#00FF00", Color(0, 1, 0, 1), true},
        {"#0f08", Color(0, 1, 0, 0x88 / 255.f), true},
        {"#GG0000", layer1, false},
        {"green", layer1, false},
        {"", layer1, false},
    };
    for (const auto& [text, colour, custom] : cases) {
        SCOPED_TRACE(text);
        const auto pieces =
            Build({{"p", "Bar", 1, {0, 0}, {3, 0.7f}, fmt::format("color=\"{}\"", text)}});
        ASSERT_EQ(pieces.size(), 1u);
        Bar* bar = dynamic_cast<Bar*>(pieces[0].get());
        EXPECT_EQ(bar->view->color, colour);
        EXPECT_EQ(bar->useCustomColor, custom);
        headless.engine().DestroyImmediate(bar->gameObject());
    }
}

TEST_F(LevelXmlReaderTest, PetMakesTheBarACage) {
    const auto pieces = Build(
        {{"c", "Cage", 1, {0, 0}, {2, 2}, "pet=\"cats\""}, {"p", "Bar", 1, {0, 3}, {2, 0.7f}}});
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(dynamic_cast<Bar*>(pieces[0].get())->IsCage());
    // A static body is not moved by gravity, so the cage stays in place without bolts.
    EXPECT_EQ(dynamic_cast<Bar*>(pieces[0].get())->physicBody->bodyType(), RigidbodyType2D::Static);
    EXPECT_FALSE(dynamic_cast<Bar*>(pieces[1].get())->IsCage());
}

TEST_F(LevelXmlReaderTest, TutorialOnlyDocumentGivesNoPiecesAndTheSteps) {
    // The data is one text of five fields split by semicolons: the focused object's id, the text
    // to show, the whole-number hide timer and two more numbers.
    const auto pieces = Build(
        {{"t1", "tutorial", 0, {0, 0}, {0.4f, 0.4f}, "tutorialData=\"b1;Tap the bolt;3;0.5;-1.2\""},
         {"t2", "tutorial", 0, {0, 0}, {0.4f, 0.4f}, "tutorialData=\"h1;Now the hole;0;0;0\""}});
    EXPECT_TRUE(pieces.empty());
    ASSERT_TRUE(tutorial.has_value());
    ASSERT_EQ(tutorial->size(), 2u);
    EXPECT_EQ((*tutorial)[0].focusObjectId, "b1");
    EXPECT_EQ((*tutorial)[0].tutorialText, "Tap the bolt");
    EXPECT_EQ((*tutorial)[0].autoHidetimer, 3);
    EXPECT_EQ((*tutorial)[1].focusObjectId, "h1");

    // A document without tutorial cells must give no tutorial at all, even from a reader that has
    // just read one.
    Build({{"h", "hole", 0, {0, 0}}});
    EXPECT_FALSE(tutorial.has_value());
}

TEST_F(LevelXmlReaderTest, UnsupportedShapesAreReportedWithCellAndShapeAndSkipped) {
    // Matching is exact: "Bolt" is not "bolt" and "time-item" is not "time_item". Deep 1 sends the
    // first cell to the bar pieces and gives it a different message from the deep 0 cells. An
    // empty shape is skipped at deep 0, whereas on a bar layer it refuses the whole document.
    const auto pieces = Build({{"p1", "Hexagon", 1, {0, 0}, {2, 0.7f}},
                               {"q1", "Bolt", 0, {1, 1}},
                               {"q2", "time-item", 0, {1, 2}},
                               {"q3", "", 0, {1, 3}},
                               {"ok", "hole", 0, {2, 2}}});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->xmlObjectId(), "ok");
    const std::vector<std::string> messages = {
        "Shape not supported yet: Hexagon", "unsupported shape id: Bolt",
        "unsupported shape id: time-item", "unsupported shape id: "};
    // Compares the full list, so the order of the messages and the absence of extra ones are
    // checked too.
    EXPECT_EQ(logged, messages);
    ASSERT_EQ(problems.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> cells = {
        {"p1", "Hexagon"}, {"q1", "Bolt"}, {"q2", "time-item"}, {"q3", ""}};
    for (size_t i = 0; i < problems.size(); ++i) {
        EXPECT_EQ(problems[i].cellId, cells[i].first);
        EXPECT_EQ(problems[i].shapeId, cells[i].second);
        EXPECT_EQ(problems[i].reason, messages[i]);
        EXPECT_EQ(log->Count(messages[i]), 1u);
    }
}

TEST_F(LevelXmlReaderTest, UnreadableRotationIsAProblemAndLeavesTheBarUnrotated) {
    // The first rotation is not a number. The second is a number but lacks the closing semicolon,
    // and is not used either. Both bars are still built.
    const auto pieces = Build({{"p", "Bar", 1, {0, 0}, {2, 0.7f}, "", "html=1;rotation=abc;"},
                               {"q", "Bar", 1, {0, 2}, {2, 0.7f}, "", "html=1;rotation=15"}});
    ASSERT_EQ(pieces.size(), 2u);
    for (const auto& piece : pieces)
        EXPECT_NEAR(piece->gameObject().transform().rotation().zAngle(), 0, 1e-4);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].cellId, "p");
    EXPECT_EQ(problems[0].reason, "rotation \"abc\" is not a number; the bar is unrotated");
    EXPECT_EQ(problems[1].cellId, "q");
    EXPECT_EQ(problems[1].reason, "rotation is not closed by \";\"; the bar is unrotated");
    // Each is logged once, by the cell's own reading of its style.
    EXPECT_EQ(log->Count(LogLevel::Error), 2u);
}

TEST_F(LevelXmlReaderTest, ColliderTypeOutsideTheTableIsAProblemAndGivesNoCollider) {
    UseTestPieces();
    PieceConfig odd;
    odd.id = "Odd";
    odd.view = Sprites::Get("plank");
    // A value outside the known types, as a table could hold one. The bar is still built and
    // drawn, but gets no collider, and the problem names its cell.
    odd.colliderType = static_cast<ColliderType>(7);
    reader->pieceConfig->pieces.push_back(odd);
    const auto pieces = Build({{"p", "Odd", 1, {0, 0}, {2, 0.7f}}});
    ASSERT_EQ(pieces.size(), 1u);
    Bar* bar = dynamic_cast<Bar*>(pieces[0].get());
    EXPECT_EQ(bar->view->gameObject().GetComponent<Collider2D>(), nullptr);
    EXPECT_EQ(log->Count("Collider not supported type: 7"), 1u);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].cellId, "p");
}

// A document the builder cannot read or build, and the problem it is refused with.
struct BrokenDocument {
    const char* name;
    std::string document;
    // Empty when the document as a whole is at fault, otherwise the cell with its id in quotes.
    std::string where;
    std::string mentions; // part of the problem's `what`
};

void PrintTo(const BrokenDocument& c, std::ostream* out) {
    *out << c.name;
}

// Reads a whole file as bytes. A file that cannot be opened gives an empty string and no error, so
// the test using it has to check for that.
std::string Fixture(const std::string& name) {
    std::ifstream in(fs::path(BOLTWOOD_SOURCE_DIR) / "tests/support/levels" / name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Adds the parameter to the existing fixture through the interface class; TestWithParam would
// bring in a second Test base.
class BrokenDocumentTest : public LevelXmlReaderTest,
                           public ::testing::WithParamInterface<BrokenDocument> {};

TEST_P(BrokenDocumentTest, IsRefusedNamingWhereAndWhy) {
    const BrokenDocument& c = GetParam();
    // Catches a fixture file that was not found. Its empty text would be refused as well, but for
    // a reason that has nothing to do with the case.
    ASSERT_FALSE(c.document.empty()) << c.name;
    const Result<BuiltLevel> built = reader->Read(c.document);
    ASSERT_FALSE(built.ok()) << c.name;
    EXPECT_EQ(built.problem().where, c.where);
    EXPECT_NE(built.problem().what.find(c.mentions), std::string::npos) << built.problem().what;
}

// Unlike an unknown shape or a bad rotation, which cost one cell or one setting, these faults make
// Read return a problem and no level. They run from the outer XML through the page and its packing
// down to single cells.
INSTANTIATE_TEST_SUITE_P(
    Documents, BrokenDocumentTest,
    ::testing::Values(
        BrokenDocument{"NotXml", Fixture("bad_xml.drawio"), "", "is not well-formed XML"},
        BrokenDocument{"WrongRoot", Fixture("wrong_root.drawio"), "", "not <mxfile>"},
        BrokenDocument{"DecimalDeep", Fixture("deep_decimal.drawio"), "cell \"p2\"",
                       "deep \"2.0\" is not an integer"},
        BrokenDocument{"NoGeometry", Fixture("missing_geometry.drawio"), "cell \"b2\"",
                       "object has no mxGeometry"},
        BrokenDocument{"NoPage", "<mxfile/>", "", "no <diagram> page"},
        BrokenDocument{"NoRoot", "<mxfile><diagram><mxGraphModel/></diagram></mxfile>", "",
                       "holds no <root>"},
        BrokenDocument{"PackedNotBase64", "<mxfile><diagram>@@</diagram></mxfile>", "",
                       "compressed page: not Base64"},
        BrokenDocument{"BarWithoutLayer", Document({{"p", "Bar", 11, {0, 0}, {2, 0.7f}}}),
                       "cell \"p\"", "deep 11 has no bar layer"},
        BrokenDocument{"BarWithoutShape", Document({{"q", "", 2, {0, 0}, {2, 0.7f}}}), "cell \"q\"",
                       "a bar (deep 2) needs a shape id"},
        BrokenDocument{"BarWithoutCell",
                       "<mxfile><diagram><mxGraphModel><root><object id=\"p\" shape=\"Bar\" "
                       "deep=\"1\"/></root></mxGraphModel></diagram></mxfile>",
                       "cell \"p\"", "object has no mxCell"},
        BrokenDocument{
            "ShortTutorial",
            Document({{"t", "tutorial", 0, {0, 0}, {0.4f, 0.4f}, "tutorialData=\"b1;Tap\""}}),
            "cell \"t\"", "has 2 fields, needs 5"},
        BrokenDocument{
            "TutorialWithDecimalTimer",
            Document(
                {{"t", "tutorial", 0, {0, 0}, {0.4f, 0.4f}, "tutorialData=\"b1;Tap;1.5;0;0\""}}),
            "cell \"t\"", "autoHidetimer \"1.5\" is not an integer"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LevelXmlReaderTest, AnUnreadableDocumentMakesNothing) {
    EXPECT_FALSE(reader->Read("<notmx/>").ok());
    // Built pieces hang under the reader, so a refused document must leave it without children.
    EXPECT_EQ(reader->transform().childCount(), 0u);
}

// Custom shapes are read from "_pieces/<id>.png" in the working folder.
class CustomShapeTest : public LevelXmlReaderTest {
protected:
    // The base set-up comes first, since it creates the reader whose table is then replaced.
    // Shapes are looked up relative to the working folder, so the test moves the whole process
    // into a folder of its own. The process id and test name keep runs side by side from sharing
    // it.
    void SetUp() override {
        LevelXmlReaderTest::SetUp();
        UseTestPieces();
        previous = fs::current_path();
        folder = fs::temp_directory_path() /
                 fmt::format("boltwood-pieces-{}-{}", getpid(),
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "_pieces" / "sub");
        fs::current_path(folder);
    }
    // Leaves the folder before deleting it, so the process does not stay in a working folder that
    // is gone.
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(folder);
    }

    // Writes tightly packed 8-bit RGBA, so rgba must hold width * height * 4 bytes; the stride of
    // 0 tells libpng that the rows follow each other without gaps. The assertion ends just this
    // helper, and the calling test goes on.
    static void WritePng(const fs::path& path, int width, int height,
                         const std::vector<uint8_t>& rgba) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width);
        image.height = static_cast<png_uint_32>(height);
        image.format = PNG_FORMAT_RGBA;
        ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
            << image.message;
    }

    fs::path previous, folder;
};

TEST_F(CustomShapeTest, PresentFileBecomesAPieceOfItsOwn) {
    // Two pixels across, one down: opaque red, half-transparent blue.
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    WritePng("_pieces/Star.png", 2, 1, rgba);
    const auto pieces =
        Build({{"s", "Star", 1, {0, 0}, {1, 0.5f}}, {"t", "Star", 2, {0, 2}, {1, 1}}});
    ASSERT_EQ(pieces.size(), 2u);
    // Two cells use "Star" but the file is loaded once: the first adds the piece to the reader's
    // table, and the second finds it there.
    EXPECT_EQ(log->Count("Load custom shape success"), 1u);
    const PieceConfig* piece = reader->pieceConfig->GetPieceConfig("Star");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->drawMode, SpriteDrawMode::Simple);
    EXPECT_EQ(piece->colliderType, ColliderType::Polygon);
    ASSERT_NE(piece->view, nullptr);
    // At 100 pixels per world unit, 2 x 1 pixels make 0.02 x 0.01.
    ExpectNear(piece->view->boundsSize(), {0.02f, 0.01f});
    ExpectNear(piece->view->pivot(), {0.5f, 0.5f});
    // The bytes must come through unchanged: the blue pixel keeps 255 beside its alpha of 128, so
    // colour is not multiplied by alpha on loading.
    EXPECT_EQ(piece->view->pixels(), rgba);
    Bar* bar = dynamic_cast<Bar*>(pieces[0].get());
    EXPECT_EQ(bar->view->sprite, piece->view);
    // Simple drawing scales the 0.02 x 0.01 sprite to the cell's 1 x 0.5.
    ExpectNear(XY(bar->view->transform().localScale()), {50, 50});
    EXPECT_TRUE(problems.empty());
}

TEST_F(CustomShapeTest, PathLikeOrUnreadableIdsAreUnsupported) {
    const std::vector<uint8_t> pixel = {1, 2, 3, 255};
    // These are real images, placed where a plain joining of "_pieces/", the id and ".png" would
    // find them. The refusal thus has to come from the form of the id and not from a missing file.
    WritePng("secret.png", 1, 1, pixel);
    WritePng("_pieces/sub/inner.png", 1, 1, pixel);
    WritePng(folder / "abs.png", 1, 1, pixel);
    std::ofstream("_pieces/Broken.png") << "not a png";
    const std::vector<std::string> ids = {
        "../secret", "sub/inner", "sub\\inner", (folder / "abs").string(),
        "..",        "Broken",    "Missing"};
    std::vector<Cell> cells;
    for (size_t i = 0; i < ids.size(); ++i)
        cells.push_back({fmt::format("c{}", i), ids[i], 1, {0, static_cast<float>(i)}, {1, 0.5f}});
    const auto pieces = Build(cells);
    EXPECT_TRUE(pieces.empty());
    ASSERT_EQ(problems.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(problems[i].reason, "Shape not supported yet: " + ids[i]);
        // A refused id must not leave an entry behind, or a later cell with that id would find a
        // piece.
        EXPECT_EQ(reader->pieceConfig->GetPieceConfig(ids[i]), nullptr);
    }
    EXPECT_EQ(log->Count("Load custom shape success"), 0u);
    EXPECT_TRUE(log->Contains("_pieces/Broken.png"));
}

} // namespace

// A handle to a piece, made from its own type or through the piece interface, reads that piece
// while it lives and none once its object is gone.
TEST_F(LevelXmlReaderTest, PieceHandlesReadNoneOnceThePieceIsGone) {
    const auto pieces = Build({{"h", "hole", 0, {1, 1}}, {"k", "key", 0, {1, -1}}});
    ASSERT_EQ(pieces.size(), 2u);
    for (const LevelObjectRef& built : pieces) {
        ILevelObject* piece = built.get();
        ASSERT_NE(piece, nullptr);
        // Made from the interface pointer, while the handles in the list come from the build. Both
        // must go empty when the object is destroyed, and from then on the raw pointer may not be
        // used.
        const LevelObjectRef again(piece);
        EXPECT_EQ(again.get(), piece);
        headless.engine().DestroyImmediate(piece->gameObject());
        EXPECT_EQ(built.get(), nullptr);
        EXPECT_FALSE(again);
    }
    // A null pointer of either kind gives an empty handle, so constructing one needs no check
    // beforehand.
    EXPECT_FALSE(LevelObjectRef(static_cast<ILevelObject*>(nullptr)));
    EXPECT_FALSE(LevelObjectRef(static_cast<BoardHole*>(nullptr)));
}
