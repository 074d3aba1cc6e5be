// The editor objects' settings, the follower copying a bar's size, and the test bench's refusal
// of document names that leave its folder.

#include "gameplay/editor/LevelEditorObjects.h"
#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/LevelObjectFollower.h"
#include "gameplay/editor/LevelEditorTemplates.h"
#include "gameplay/editor/XmlGameManager.h"
#include "gameplay/editor/XmlLevelPreprocess.h"
#include "level/BarConfigAsset.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

using namespace engine;

namespace {

// Ten entries, one for each depth from 1 to 10. Only red varies, by 0.1 a step: depth 3 has red
// 0.3 with green 0.5 and blue 0.2, so a bar painted from the wrong entry shows it in its red.
std::shared_ptr<BarConfigAsset> ColourTable() {
    auto table = std::make_shared<BarConfigAsset>();
    for (int deep = 1; deep <= 10; ++deep)
        table->barDefines.push_back(
            {static_cast<BarLayer>(deep), Color{0.1f * static_cast<float>(deep), 0.5f, 0.2f}});
    return table;
}

class EditorObjects : public testing::Test {
protected:
    EditorObjects() { Log::SetStderr(false); }
    // The template is given the fixture's own table, the one the colour test reads its expected
    // colour from. The result refers to a component inside the scene, so the caller owns nothing.
    LevelEditorBarObject& AddBar() {
        SceneObject& o = Instantiate(LevelEditorTemplates::Bar(table));
        return *o.GetComponent<LevelEditorBarObject>();
    }
    // Declared first, so the engine stands before the table and the log capture and is destroyed
    // after both.
    Headless h;
    std::shared_ptr<BarConfigAsset> table = ColourTable();
    ScopedLogCapture log;
};

struct ColourCase {
    const char* name;
    bool customColor;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ColourCase. A failure then names the case instead of dumping its bytes.
void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.name;
}

class BarColourTest : public EditorObjects, public testing::WithParamInterface<ColourCase> {};

TEST_P(BarColourTest, Bar3SortsAtThreeOnItsLayerAndTakesItsColourUnlessCustom) {
    LevelEditorBarObject& bar = AddBar();
    const Color own{0.9f, 0.8f, 0.7f};
    // The colour and the flag go in before SetBarType, the step that paints the bar. Set
    // afterwards, the colour would stand in both cases and the flag would prove nothing.
    bar.spriteRenderer->color = own;
    bar.customColor = GetParam().customColor;
    bar.SetBarType(BarLayer::Bar3);

    EXPECT_EQ(bar.spriteRenderer->sortingOrder, 3);
    EXPECT_EQ(Layers::LayerToName(bar.gameObject().layer()), "Bar3");
    // The own colour has red 0.9 and green 0.8, the table's entry 0.3 and 0.5, so red and green
    // are enough to tell them apart.
    const Color expected = GetParam().customColor ? own : table->GetBarDefine(3)->color;
    EXPECT_FLOAT_EQ(bar.spriteRenderer->color.r, expected.r);
    EXPECT_FLOAT_EQ(bar.spriteRenderer->color.g, expected.g);
    EXPECT_EQ(log->Count("Wrong layer set", true), 0u);
}

INSTANTIATE_TEST_SUITE_P(Colours, BarColourTest,
                         testing::Values(ColourCase{"LayerColour", false},
                                         ColourCase{"CustomColour", true}),
                         [](const testing::TestParamInfo<ColourCase>& p) {
                             // The case name becomes part of the test's name, where GoogleTest
                             // wants unique names of letters, digits and underscores.
                             return std::string(p.param.name);
                         });

TEST_F(EditorObjects, ABarTakesOnlyAPositiveFiniteSize) {
    LevelEditorBarObject& bar = AddBar();
    bar.size = {3, 0.7f};
    bar.OnValidate();
    EXPECT_FLOAT_EQ(bar.spriteRenderer->size.x, 3);
    EXPECT_FLOAT_EQ(bar.boxCollider2D->size().y, 0.7f);
    // One bad axis is enough, since the height of 2 is fine. The sprite keeps the width of 3 from
    // the validation before, which is why the good size comes first.
    bar.size = {-1, 2};
    bar.OnValidate();
    EXPECT_FLOAT_EQ(bar.spriteRenderer->size.x, 3) << "a negative size is not drawn";
}

TEST_F(EditorObjects, FollowSizeCopiesTheTargetBarsSizeAndTheSpriteFollows) {
    LevelEditorBarObject& leader = AddBar();
    LevelEditorBarObject& mirror = AddBar();
    auto& follower = mirror.gameObject().AddComponent<LevelObjectFollower>();
    follower.target = &leader.transform();
    follower.followSize = true;
    // Only the leader's field changes, with no OnValidate call on either bar. The single frame
    // that follows has to carry 5.5 by 0.6 into the mirror's size and on to its sprite.
    leader.size = {5.5f, 0.6f};
    h.Frame();
    EXPECT_FLOAT_EQ(mirror.size.x, 5.5f);
    EXPECT_FLOAT_EQ(mirror.spriteRenderer->size.x, 5.5f);
    EXPECT_FLOAT_EQ(mirror.spriteRenderer->size.y, 0.6f);

    follower.followSize = false;
    leader.size = {2, 1};
    h.Frame();
    EXPECT_FLOAT_EQ(mirror.size.x, 5.5f) << "the size is copied only when asked";
}

TEST_F(EditorObjects, AMaskThatIsNotViewOnlyWarnsAndABoltShowsItsLock) {
    SceneObject& maskObject = Instantiate(LevelEditorTemplates::HoleMask());
    auto& mask = *maskObject.GetComponent<LevelEditorBarHoleObject>();
    // The warning does not stop the validation: the size of 2 still ends up as the object's x
    // scale.
    mask.viewOnly = false;
    mask.size = 2;
    mask.OnValidate();
    EXPECT_EQ(log->Count("Update linkedHole here"), 1u);
    EXPECT_FLOAT_EQ(maskObject.transform().localScale().x, 2);

    auto& bolt = *Instantiate(LevelEditorTemplates::Bolt()).GetComponent<LevelEditorBoltObject>();
    bolt.isLock = true;
    bolt.OnValidate();
    EXPECT_TRUE(bolt.lockView->activeSelf());
}

// The name is a std::string because one case holds a zero byte, where a C string would end: 5
// letters, the zero and the 7 characters of ".drawio" make the 13 passed as its length.
struct NameCase {
    const char* label;
    std::string name;
    bool accepted;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.label;
}

class DocumentNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(DocumentNameTest, OnlyAPlainFileNameInTheFolderIsAccepted) {
    const Status checked = XmlGameManager::CheckFileName(GetParam().name);
    EXPECT_EQ(checked.ok(), GetParam().accepted);
    if (!checked) {
        EXPECT_NE(checked.problem().what.find("is not a document name"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, DocumentNameTest,
    testing::Values(NameCase{"Plain", "level_3.drawio", true},
                    NameCase{"DotsInside", "v1.2.drawio", true}, NameCase{"Empty", "", false},
                    NameCase{"ParentFolder", "../secret.drawio", false},
                    NameCase{"DoubleDotOnly", "..", false}, NameCase{"Dot", ".", false},
                    NameCase{"Subfolder", "sub/level.drawio", false},
                    NameCase{"Backslash", "sub\\level.drawio", false},
                    NameCase{"Absolute", "/etc/passwd", false},
                    NameCase{"DriveLetter", "C:level.drawio", false},
                    NameCase{"Nul", std::string("level\0.drawio", 13), false}),
    [](const testing::TestParamInfo<NameCase>& p) { return std::string(p.param.label); });

} // namespace

namespace {

TEST(XmlLevelPreprocessTest, NamesThePipelinesFoldersAndEachPiecesImage) {
    const XmlLevelPreprocess settings;
    EXPECT_EQ(settings.designFolder, "Assets/_VemoKit/XmlDesign");
    EXPECT_EQ(settings.postProcessFolder, "Assets/_VemoKit/XmlDesignPostProcess");
    EXPECT_EQ(settings.PieceImagePath("Bar_L"), "Assets/_VemoKit/Art/Board/Bar_L.png");
}

} // namespace
