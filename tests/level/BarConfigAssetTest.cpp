/*
 * Checks the table of bar layers and piece shapes that levels are built from, both as shipped and
 * as read from small JSON texts. Loading gives either an asset or a problem whose text names the
 * file and, for bad content, the place in it; logging that problem is left to the caller. Lookups
 * go by piece id or by layer and give null when nothing matches. The id table is built once, so a
 * repeated or spriteless entry is logged one time however often it is looked up. The tests share a
 * fixture that captures the log, which lets them count such messages.
 */
#include "level/BarConfigAsset.h"
#include "engine/core/Log.h"
#include "level/HtmlColor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

class BarConfigAssetTest : public ::testing::Test {
protected:
    // Keeps the expected messages out of the test output; the capture below still counts them.
    void SetUp() override { Log::SetStderr(false); }
    // gtest makes a new fixture object for each test, so the counts start from zero and cover that
    // test alone.
    ScopedLogCapture log;
};

TEST_F(BarConfigAssetTest, ShippedAssetHasTheLayerColoursInOrder) {
    const auto asset = BarConfigAsset::Load().value();
    // Position matters: the colour at index 0 belongs to depth 1 and the one at index 9 to depth
    // 10.
    const std::vector<std::string> colours = {"#F2545B", "#3FA9F5", "#5BCB3C", "#FFC83D",
                                              "#9B6BE8", "#FF8A3D", "#2EC4B6", "#FF6FB5",
                                              "#A4D83A", "#5C6CF2"};
    ASSERT_EQ(asset->barDefines.size(), colours.size());
    for (int deep = 1; deep <= 10; ++deep) {
        const BarDefine* define = asset->GetBarDefine(deep);
        ASSERT_NE(define, nullptr) << deep;
        // A depth given as a number is the enum's own value, so renumbering BarLayer would break
        // the lookup by depth.
        EXPECT_EQ(define->layer, static_cast<BarLayer>(deep));
        EXPECT_EQ(define->color, *HtmlColor::TryParse(colours[deep - 1])) << deep;
    }
}

TEST_F(BarConfigAssetTest, ShippedAssetHasEveryPieceLevelsUse) {
    struct Expected {
        std::string id, view;
        SpriteDrawMode mode;
        ColliderType collider;
        // The number of outlines the collider has. It is 0 for the circle, which lists none.
        size_t paths;
        std::vector<std::string> extras;
    };
    const std::vector<Expected> expected = {
        {"Bar", "plank", SpriteDrawMode::Sliced, ColliderType::Polygon, 1, {}},
        {"BarShort", "plank_short", SpriteDrawMode::Sliced, ColliderType::Polygon, 1, {}},
        {"BarLong", "plank_long", SpriteDrawMode::Sliced, ColliderType::Polygon, 1, {}},
        {"Square", "square", SpriteDrawMode::Sliced, ColliderType::Polygon, 1, {}},
        {"L", "plank_l", SpriteDrawMode::Simple, ColliderType::Polygon, 2, {}},
        {"Round", "round", SpriteDrawMode::Simple, ColliderType::Circle, 0, {}},
        {"Glass",
         "plank_glass_line",
         SpriteDrawMode::Sliced,
         ColliderType::Polygon,
         1,
         {"plank_glass"}},
        {"Cage", "cage", SpriteDrawMode::Simple, ColliderType::Polygon, 2, {}},
    };
    const auto asset = BarConfigAsset::Load().value();
    for (const Expected& e : expected) {
        // Adds the id to each failure message of this round; without it a failed check would not
        // tell which piece it was about.
        SCOPED_TRACE(e.id);
        const PieceConfig* piece = asset->GetPieceConfig(e.id);
        ASSERT_NE(piece, nullptr);
        ASSERT_NE(piece->view, nullptr);
        EXPECT_EQ(piece->view->name(), e.view);
        EXPECT_EQ(piece->drawMode, e.mode);
        EXPECT_EQ(piece->colliderType, e.collider);
        // The sizes are asserted before the loop, which indexes both lists.
        ASSERT_EQ(piece->additionalViews.size(), e.extras.size());
        for (size_t i = 0; i < e.extras.size(); ++i) {
            ASSERT_NE(piece->additionalViews[i], nullptr);
            EXPECT_EQ(piece->additionalViews[i]->name(), e.extras[i]);
        }
        ASSERT_EQ(piece->colliderPaths.size(), e.paths);
        for (const auto& path : piece->colliderPaths)
            for (Vector2 p : path) {
                // Outline points stay within a square of side 1 around the origin, from -0.5 to
                // 0.5 on both axes.
                EXPECT_LE(std::abs(p.x), 0.5f);
                EXPECT_LE(std::abs(p.y), 0.5f);
            }
    }
    // Checked last, so it covers both the loading of the shipped table and all the lookups above.
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

// A piece table that cannot be read, and the start of the problem it gives.
struct BadBarConfig {
    const char* name;
    std::string json;
    // Just the start of the text, so the wording after it can change freely. It has to reach far
    // enough to name the field and the kind of mistake.
    const char* problem;
};

void PrintTo(const BadBarConfig& c, std::ostream* out) {
    *out << c.name;
}

class BadBarConfigTest : public BarConfigAssetTest,
                         public ::testing::WithParamInterface<BadBarConfig> {};

TEST_P(BadBarConfigTest, IsAProblemNamingTheFileAndField) {
    const auto asset = BarConfigAsset::FromJson(GetParam().json, "pieces.json");
    ASSERT_FALSE(asset.ok()) << "no problem";
    const std::string text = asset.problem().Text();
    // A backward search from position 0 can only match at the very start, so this is a prefix
    // test. The full text is printed when it fails.
    EXPECT_EQ(text.rfind(GetParam().problem, 0), 0u) << text;
    EXPECT_EQ(log->entries().size(), 0u) << "the caller logs it";
}

// An unfinished document: a case adds its first piece and the closing "]}". The empty layer list
// is valid, which makes the piece the first thing to be refused.
const std::string kNoDefines = R"({"barDefines": [], "pieces": [)";

// Indices in the paths count from 0: pieces[0].colliderPaths[0][2][1] is the y of the third point
// in the first path of the first piece. 1e400 is beyond a double and spoils the whole document,
// while 1e300 fits a double but not a float, so the problem names offset[0] alone. A path of two
// points encloses no area, which is why three are the least.
INSTANTIATE_TEST_SUITE_P(
    Assets, BadBarConfigTest,
    ::testing::Values(
        BadBarConfig{"NotJson", "{", "pieces.json: (document): not valid JSON"},
        BadBarConfig{"NumberBeyondDouble", R"({"barDefines": [], "pieces": [], "x": 1e400})",
                     "pieces.json: (document): not valid JSON"},
        BadBarConfig{"TooDeep", std::string(100, '[') + std::string(100, ']'),
                     "pieces.json: (document): not valid JSON (nested deeper"},
        BadBarConfig{"NotAnObject", "[]", "pieces.json: (document): expected an object"},
        BadBarConfig{"DefinesMissing", R"({"pieces": []})", "pieces.json: barDefines: missing"},
        BadBarConfig{"PiecesMissing", R"({"barDefines": []})", "pieces.json: pieces: missing"},
        BadBarConfig{"DefinesNotAList", R"({"barDefines": {}, "pieces": []})",
                     "pieces.json: barDefines: expected a list of bar layers"},
        BadBarConfig{"PiecesNotAList", R"({"barDefines": [], "pieces": 3})",
                     "pieces.json: pieces: expected a list of pieces"},
        BadBarConfig{"DefineNotAnObject", R"({"barDefines": [3], "pieces": []})",
                     "pieces.json: barDefines[0]: expected an object"},
        BadBarConfig{"LayerMissing", R"({"barDefines": [{"color": "#FFF"}], "pieces": []})",
                     "pieces.json: barDefines[0].layer: missing"},
        BadBarConfig{"LayerUnknown",
                     R"({"barDefines": [{"layer": "Bar11", "color": "#FFF"}], "pieces": []})",
                     "pieces.json: barDefines[0].layer: \"Bar11\" is not Bar1..Bar10"},
        BadBarConfig{"LayerNotAText",
                     R"({"barDefines": [{"layer": 1, "color": "#FFF"}], "pieces": []})",
                     "pieces.json: barDefines[0].layer: expected a text"},
        BadBarConfig{"ColourMissing", R"({"barDefines": [{"layer": "Bar1"}], "pieces": []})",
                     "pieces.json: barDefines[0].color: missing"},
        BadBarConfig{"ColourUnknown",
                     R"({"barDefines": [{"layer": "Bar1", "color": "white"}], "pieces": []})",
                     "pieces.json: barDefines[0].color: \"white\" is not an HTML colour"},
        BadBarConfig{"PieceNotAnObject", kNoDefines + "[]]}",
                     "pieces.json: pieces[0]: expected an object"},
        BadBarConfig{"IdMissing", kNoDefines + R"({"view": "plank"}]})",
                     "pieces.json: pieces[0].id: missing"},
        BadBarConfig{"IdNotAText", kNoDefines + R"({"id": 4}]})",
                     "pieces.json: pieces[0].id: expected a text"},
        BadBarConfig{"ViewNotAText", kNoDefines + R"({"id": "A", "view": 3}]})",
                     "pieces.json: pieces[0].view: expected a sprite name"},
        BadBarConfig{"DrawModeUnknown", kNoDefines + R"({"id": "A", "drawMode": "Stretched"}]})",
                     "pieces.json: pieces[0].drawMode: \"Stretched\" is not Simple"},
        BadBarConfig{"ColliderTypeNotAText", kNoDefines + R"({"id": "A", "colliderType": 0}]})",
                     "pieces.json: pieces[0].colliderType: expected a text"},
        BadBarConfig{"ColliderTypeUnknown", kNoDefines + R"({"id": "A", "colliderType": "Box"}]})",
                     "pieces.json: pieces[0].colliderType: \"Box\" is not Polygon or Circle"},
        BadBarConfig{"ExtraViewsNotAList",
                     kNoDefines + R"({"id": "A", "additionalViews": "plank"}]})",
                     "pieces.json: pieces[0].additionalViews: expected a list of sprite names"},
        BadBarConfig{"ExtraViewNotAText",
                     kNoDefines + R"({"id": "A", "additionalViews": ["plank", 1]}]})",
                     "pieces.json: pieces[0].additionalViews[1]: expected a sprite name"},
        BadBarConfig{"OffsetOfOneNumber", kNoDefines + R"({"id": "A", "offset": [0]}]})",
                     "pieces.json: pieces[0].offset: expected [x, y]"},
        BadBarConfig{"OffsetBeyondFloat", kNoDefines + R"({"id": "A", "offset": [1e300, 0]}]})",
                     "pieces.json: pieces[0].offset[0]: expected a number"},
        BadBarConfig{"PathsNotAList", kNoDefines + R"({"id": "A", "colliderPaths": {}}]})",
                     "pieces.json: pieces[0].colliderPaths: expected a list of paths"},
        BadBarConfig{"PathOfTwoPoints",
                     kNoDefines + R"({"id": "A", "colliderPaths": [[[0, 0], [1, 0]]]}]})",
                     "pieces.json: pieces[0].colliderPaths[0]: expected a list of at least three"},
        BadBarConfig{"PointNotANumber",
                     kNoDefines + R"({"id": "A", "colliderPaths": [[[0, 0], [1, 0], [1, "x"]]]}]})",
                     "pieces.json: pieces[0].colliderPaths[0][2][1]: expected a number"}),
    [](const ::testing::TestParamInfo<BadBarConfig>& p) { return p.param.name; });

TEST_F(BarConfigAssetTest, MissingFileIsAProblemNamingIt) {
    const auto asset = BarConfigAsset::Load("config/no_such_file.json");
    ASSERT_FALSE(asset.ok());
    // The whole text is compared here. Unlike a problem in the JSON it has no field part, since
    // nothing was read.
    EXPECT_EQ(asset.problem().Text(), "config/no_such_file.json: cannot be read");
}

// The first of two equal ids wins; an entry without a sprite is left out.
TEST_F(BarConfigAssetTest, TableSkipsRepeatedIdsAndEntriesWithoutASprite) {
    // The text must load: entries the table cannot take are left out one by one and do not turn
    // the asset into a problem.
    const auto asset = *BarConfigAsset::FromJson(R"({"barDefines": [], "pieces": [
        {"id": "A", "view": "plank"},
        {"id": "A", "view": "square"},
        {"id": "NoView"},
        {"id": "Gone", "view": "no_such_sprite"}]})",
                                                 "pieces.json");
    const PieceConfig* a = asset->GetPieceConfig("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->view->name(), "plank");
    // An absent view and a view naming no known sprite come to the same: the id is not found, and
    // the log has the same message for both.
    EXPECT_EQ(asset->GetPieceConfig("NoView"), nullptr);
    EXPECT_EQ(asset->GetPieceConfig("Gone"), nullptr);
    // The one message is for the second A; the first was added without any.
    EXPECT_EQ(log->Count("Cannot add item with id: A"), 1u);
    EXPECT_EQ(log->Count("Cannot add item with id: NoView"), 1u);
    EXPECT_EQ(log->Count("Cannot add item with id: Gone"), 1u);
    // Built once: later lookups log nothing more.
    asset->GetPieceConfig("A");
    EXPECT_EQ(log->Count("Cannot add item with id: A"), 1u);
}

TEST_F(BarConfigAssetTest, AddedEntryIsASimplePolygonPiece) {
    const auto asset = *BarConfigAsset::FromJson(
        R"({"barDefines": [], "pieces": [{"id": "A", "view": "plank"}]})", "pieces.json");
    // One white, opaque pixel made in memory, so the test needs no sprite file for it.
    const SpriteRef sprite = Sprites::FromPixels("Star", 1, 1, {255, 255, 255, 255});
    asset->Add("Star", sprite);
    const PieceConfig* added = asset->GetPieceConfig("Star");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->id, "Star");
    EXPECT_EQ(added->view, sprite);
    // Add takes just an id and a sprite, so the draw mode, collider type, extra views and offset
    // checked here are the defaults.
    EXPECT_EQ(added->drawMode, SpriteDrawMode::Simple);
    EXPECT_EQ(added->colliderType, ColliderType::Polygon);
    EXPECT_TRUE(added->additionalViews.empty());
    EXPECT_EQ(added->offset, Vector2{});
    // The addition came before any lookup, so this also shows that the loaded piece was not lost
    // from the table because of it.
    EXPECT_NE(asset->GetPieceConfig("A"), nullptr);
    // The addition goes to the lookup only; the list of loaded pieces keeps its single entry.
    EXPECT_TRUE(asset->pieces.size() == 1u);
}

TEST_F(BarConfigAssetTest, BarDefineIsTheFirstOfItsLayer) {
    const auto asset = *BarConfigAsset::FromJson(R"({"barDefines": [
        {"layer": "Bar2", "color": "#FF0000"}, {"layer": "Bar2", "color": "#00FF00"}],
        "pieces": []})",
                                                 "pieces.json");
    ASSERT_NE(asset->GetBarDefine(BarLayer::Bar2), nullptr);
    // "#FF0000" reads as (1, 0, 0, 1): each pair of digits is scaled to the range 0 to 1, and the
    // alpha that was left out is full.
    EXPECT_EQ(asset->GetBarDefine(BarLayer::Bar2)->color, Color(1, 0, 0, 1));
    EXPECT_EQ(asset->GetBarDefine(BarLayer::Bar1), nullptr);
    // Depths run from 1 to 10. The neighbours on both sides, 0 and 11, and a negative number must
    // give null and not some other layer.
    for (int deep : {0, -1, 11})
        EXPECT_EQ(asset->GetBarDefine(deep), nullptr) << deep;
}

} // namespace
