// The scene renderer through the recording device: what is drawn on top, where it lands on the
// screen, sliced and tiled quads, masks, culling and particles.

#include "engine/backend/null/Headless.h"
#include "engine/core/Camera.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Names = std::vector<std::string>;

SpriteRef MakeSprite(std::string name, Vector2 pixels, SpriteBorder border = {}) {
    SpriteDesc d;
    d.name = std::move(name);
    d.pixelSize = pixels;
    d.border = border;
    return std::make_shared<const Sprite>(std::move(d));
}

class RenderSceneTest : public ::testing::Test {
protected:
    // 1080 x 1920 pixels showing 19.2 world units high: 100 pixels per unit, the origin at
    // pixel (540, 960).
    RenderSceneTest() {
        h.SetRecording(true);
        SceneObject& cam = h.engine().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
        camera->orthographicSize = 9.6f;
    }
    void TearDown() override { EXPECT_EQ(h.device().misuses(), 0); }

    SceneObject& Object(const std::string& name, SceneObject* parent = nullptr,
                        Vector3 position = {}) {
        SceneObject& o = h.engine().CreateObject(name, parent ? &parent->transform() : nullptr);
        o.transform().SetPosition(position);
        return o;
    }
    // A sprite renderer on a new object named after its sprite, 1 x 1 world units by default.
    SpriteRenderer& Sprite(const std::string& name, SceneObject* parent = nullptr, int order = 0,
                           Vector3 position = {}, Vector2 pixels = {100, 100}) {
        SpriteRenderer& r = Object(name, parent, position).AddComponent<SpriteRenderer>();
        r.sprite = MakeSprite(name, pixels);
        r.sortingOrder = order;
        return r;
    }
    SortingGroup& Group(SceneObject& o, int order) {
        SortingGroup& g = o.AddComponent<SortingGroup>();
        g.sortingOrder = order;
        return g;
    }
    const RecordingDevice& Draw() {
        h.Frame();
        return h.device();
    }

    Headless h{7, {1080, 1920}};
    Camera* camera = nullptr;
};

TEST_F(RenderSceneTest, ClearsToTheCameraBackgroundAndDrawsOneFramePerFrame) {
    camera->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
    Sprite("board");
    const RecordingDevice& d = Draw();
    EXPECT_EQ(d.clearColor(), (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(d.DrawNames(), (Names{"board"}));
    Draw();
    EXPECT_EQ(d.framesBegun(), 2u);
    EXPECT_FALSE(d.inFrame());
}

TEST_F(RenderSceneTest, SortingLayerThenOrderThenDepthThenHierarchyDecidesWhatIsOnTop) {
    struct Case {
        const char* what;
        const char *layerA, *layerB;
        int orderA, orderB;
        float zA, zB;
        Names expected;
    };
    const Case cases[] = {
        {"higher order on top", "Default", "Default", 2, 1, 0, 0, {"b", "a"}},
        {"layer beats order", "Foreground", "Default", -5, 50, 0, 0, {"b", "a"}},
        {"unknown layer is Default", "Nope", "Default", 1, 0, 0, 0, {"b", "a"}},
        {"farther first at equal order", "Default", "Default", 0, 0, 0, 3, {"b", "a"}},
        {"hierarchy order breaks ties", "Default", "Default", 0, 0, 0, 0, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer& a = Sprite("a", nullptr, c.orderA, {0, 0, c.zA});
        SpriteRenderer& b = Sprite("b", nullptr, c.orderB, {0.5f, 0, c.zB});
        a.SetSortingLayerName(c.layerA);
        b.SetSortingLayerName(c.layerB);
        EXPECT_EQ(Draw().DrawNames(), c.expected);
        h.engine().DestroyImmediate(a.gameObject());
        h.engine().DestroyImmediate(b.gameObject());
    }
}

TEST_F(RenderSceneTest, SortingGroupDrawsAWholePlankAtItsOrder) {
    // Plank 1 comes first in the hierarchy but its group sorts above plank 2, whose view has a
    // far higher order of its own; a loose sprite ties with plank 2's group and comes after it.
    SceneObject& plank1 = Object("plank1");
    Group(plank1, 2);
    Sprite("p1-rim", &plank1, 5);
    Sprite("p1-view", &plank1, 0);
    SceneObject& plank2 = Object("plank2");
    Group(plank2, 1);
    Sprite("p2-view", &plank2, 50);
    Sprite("loose", nullptr, 1);
    EXPECT_EQ(Draw().DrawNames(), (Names{"p2-view", "loose", "p1-view", "p1-rim"}));
}

TEST_F(RenderSceneTest, NestedGroupsSortInsideTheirGroupUnlessAtRoot) {
    SceneObject& plank1 = Object("plank1");
    Group(plank1, 1);
    SpriteRenderer& view = Sprite("p1-view", &plank1, 1);
    // A caged pet behind its bar, inside the bar's group.
    SceneObject& pet = Object("pet", &view.gameObject());
    Group(pet, -4);
    Sprite("pet-body", &pet, 100);
    SceneObject& plank2 = Object("plank2");
    Group(plank2, 2);
    Sprite("p2-view", &plank2);
    // A freed pet sorting among the roots, above both planks.
    SceneObject& freed = Object("freed", &plank1);
    Group(freed, 3).sortAtRoot = true;
    Sprite("freed-body", &freed, -100);
    EXPECT_EQ(Draw().DrawNames(), (Names{"pet-body", "p1-view", "p2-view", "freed-body"}));
}

TEST_F(RenderSceneTest, TiltAboutXForeshortensTheHeight) {
    for (float angle : {0.0f, 35.0f, 60.0f}) {
        SCOPED_TRACE(angle);
        SpriteRenderer& bolt = Sprite("bolt");
        bolt.transform().SetEulerAngles({angle, 0, 0});
        const DrawRecord& r = *Draw().DrawsOf("bolt").at(0);
        EXPECT_NEAR(r.max.x - r.min.x, 100, 1e-3);
        EXPECT_NEAR(r.max.y - r.min.y, 100 * std::cos(angle * kDeg2Rad), 1e-3);
        EXPECT_NEAR((r.min.y + r.max.y) / 2, 960, 1e-3);
        h.engine().DestroyImmediate(bolt.gameObject());
    }
}

TEST_F(RenderSceneTest, WorldPointsLandWhereTheCameraShowsThemAtTheTextureScaleNeeded) {
    camera->transform().SetPosition({1, 0, -10});
    SpriteRenderer& r = Sprite("plank", nullptr, 0, {3, 2, 0}, {200, 50});
    r.transform().SetLocalScale({1.5f, 1.5f, 1});
    const DrawRecord& d = *Draw().DrawsOf("plank").at(0);
    // Centre: 2 units right of the camera, 2 up; 2 x 0.5 units scaled by 1.5.
    EXPECT_NEAR((d.min.x + d.max.x) / 2, 740, 1e-3);
    EXPECT_NEAR((d.min.y + d.max.y) / 2, 760, 1e-3);
    EXPECT_NEAR(d.max.x - d.min.x, 300, 1e-3);
    EXPECT_NEAR(d.max.y - d.min.y, 75, 1e-3);
    EXPECT_NEAR(d.textureScale, 1.5f, 1e-5);

    // The screen point Camera reports for the same world point agrees (its y runs up).
    Vector3 screen = camera->WorldToScreenPoint({3, 2, 0});
    EXPECT_NEAR(screen.x, 740, 1e-3);
    EXPECT_NEAR(1920 - screen.y, 760, 1e-3);
}

// A renderer's draw scale lands every vertex exactly where a child scaled by it draws, bit for bit,
// and its bounds agree.
TEST_F(RenderSceneTest, DrawScaleDrawsAsAScaledChildDoes) {
    SceneObject& piece = Object("piece", nullptr, {1.37f, -2.11f, 0});
    piece.transform().SetLocalScale({0.55f, 0.55f, 1});
    piece.transform().SetRotation(Quaternion::Euler(0, 0, 17));
    const float scale = 0.7f / 0.55f;
    SpriteRenderer& child = Sprite("child", &piece, 0, {}, {37, 29});
    child.transform().SetLocalPosition({});
    child.transform().SetLocalScale({scale, scale, 1});
    SpriteRenderer& own = piece.AddComponent<SpriteRenderer>();
    own.sprite = MakeSprite("own", {37, 29});
    own.drawScale = scale;
    const RecordingDevice& d = Draw();
    const DrawRecord& a = *d.DrawsOf("child").at(0);
    const DrawRecord& b = *d.DrawsOf("own").at(0);
    ASSERT_EQ(a.vertexCount, b.vertexCount);
    for (size_t i = 0; i < a.vertexCount; ++i) {
        EXPECT_EQ(d.vertices()[a.firstVertex + i].position.x,
                  d.vertices()[b.firstVertex + i].position.x);
        EXPECT_EQ(d.vertices()[a.firstVertex + i].position.y,
                  d.vertices()[b.firstVertex + i].position.y);
    }
    EXPECT_EQ(a.textureScale, b.textureScale);
    EXPECT_EQ(child.bounds().min(), own.bounds().min());
    EXPECT_EQ(child.bounds().max(), own.bounds().max());
}

// A draw shift moves the drawing by that many world units, whatever the object's rotation and
// scale, and leaves the object where it is.
TEST_F(RenderSceneTest, DrawShiftMovesTheDrawingInWorldUnitsOnly) {
    SceneObject& piece = Object("piece", nullptr, {1.37f, -2.11f, 0});
    piece.transform().SetLocalScale({0.55f, 0.55f, 1});
    piece.transform().SetRotation(Quaternion::Euler(0, 0, 17));
    SpriteRenderer& own = piece.AddComponent<SpriteRenderer>();
    own.sprite = MakeSprite("own", {37, 29});
    own.drawScale = 1.3f;
    const DrawRecord before = *Draw().DrawsOf("own").at(0);
    own.drawShift = {0.5f, -0.25f};
    const DrawRecord after = *Draw().DrawsOf("own").at(0);
    // 100 device pixels a unit, device y down.
    EXPECT_NEAR((after.min.x + after.max.x) / 2 - (before.min.x + before.max.x) / 2, 50, 1e-3);
    EXPECT_NEAR((after.min.y + after.max.y) / 2 - (before.min.y + before.max.y) / 2, 25, 1e-3);
    EXPECT_NEAR(after.max.x - after.min.x, before.max.x - before.min.x, 1e-3);
    EXPECT_EQ(piece.transform().position(), (Vector3{1.37f, -2.11f, 0}));
}

TEST_F(RenderSceneTest, FlipsMirrorTheTextureAboutThePivot) {
    SpriteRenderer& r = Sprite("arrow");
    r.flipX = true;
    const RecordingDevice& d = Draw();
    const DrawRecord& rec = *d.DrawsOf("arrow").at(0);
    // The texture's left edge lands on the sprite's right.
    const RenderVertex& v0 = d.vertices()[rec.firstVertex];
    EXPECT_NEAR(v0.position.x, 590, 1e-3);
    EXPECT_NEAR(v0.uv.x, 0, 1e-6);
}

// The quads of one draw, as (x0, y0, x1, y1) device rectangles with their uv rectangles.
struct Quad {
    float x0, y0, x1, y1, u0, v0, u1, v1;
};
std::vector<Quad> Quads(const RecordingDevice& d, const DrawRecord& r) {
    std::vector<Quad> out;
    for (size_t q = 0; q + 4 <= r.vertexCount; q += 4) {
        const RenderVertex* v = &d.vertices()[r.firstVertex + q];
        out.push_back(
            {std::min(v[0].position.x, v[2].position.x), std::min(v[0].position.y, v[2].position.y),
             std::max(v[0].position.x, v[2].position.x), std::max(v[0].position.y, v[2].position.y),
             v[0].uv.x, v[0].uv.y, v[2].uv.x, v[2].uv.y});
    }
    return out;
}

TEST_F(RenderSceneTest, SlicedQuadsKeepTheCornersUnscaled) {
    SpriteRenderer& r = Sprite("bar", nullptr, 0, {}, {100, 40});
    r.sprite = MakeSprite("bar", {100, 40}, {20, 10, 30, 10});
    r.drawMode = SpriteDrawMode::Sliced;
    r.size = {4, 1};
    const RecordingDevice& d = Draw();
    std::vector<Quad> q = Quads(d, *d.DrawsOf("bar").at(0));
    ASSERT_EQ(q.size(), 9u);
    // Rows bottom first, columns left first. The bar spans x 340..740, y 910..1010.
    const Quad& bottomLeft = q[0];
    EXPECT_NEAR(bottomLeft.x0, 340, 1e-3);
    EXPECT_NEAR(bottomLeft.x1 - bottomLeft.x0, 20, 1e-3);
    EXPECT_NEAR(bottomLeft.y1 - bottomLeft.y0, 10, 1e-3);
    EXPECT_NEAR(bottomLeft.y1, 1010, 1e-3);
    const Quad& topRight = q[8];
    EXPECT_NEAR(topRight.x1 - topRight.x0, 30, 1e-3);
    EXPECT_NEAR(topRight.y1 - topRight.y0, 10, 1e-3);
    EXPECT_NEAR(topRight.x1, 740, 1e-3);
    // The centre stretches over the rest and samples the sprite's middle.
    const Quad& centre = q[4];
    EXPECT_NEAR(centre.x1 - centre.x0, 350, 1e-3);
    EXPECT_NEAR(centre.y1 - centre.y0, 80, 1e-3);
    EXPECT_NEAR(centre.u0, 0.2f, 1e-6);
    EXPECT_NEAR(centre.u1, 0.7f, 1e-6);
    EXPECT_NEAR(centre.v0, 0.75f, 1e-6);
    EXPECT_NEAR(centre.v1, 0.25f, 1e-6);

    // Smaller than its borders, the borders shrink in proportion and the centre goes.
    r.size = {0.25f, 1};
    q = Quads(d, *Draw().DrawsOf("bar").at(0));
    ASSERT_EQ(q.size(), 6u);
    EXPECT_NEAR(q[0].x1 - q[0].x0, 10, 1e-3);
    EXPECT_NEAR(q[1].x1 - q[1].x0, 15, 1e-3);
}

TEST_F(RenderSceneTest, TiledRepeatsTheCentreAndCropsTheLastTile) {
    SpriteRenderer& r = Sprite("chain", nullptr, 0, {}, {100, 40});
    r.sprite = MakeSprite("chain", {100, 40}, {20, 0, 20, 0});
    r.drawMode = SpriteDrawMode::Tiled;
    r.size = {3.7f, 0.4f};
    const RecordingDevice& d = Draw();
    std::vector<Quad> q = Quads(d, *d.DrawsOf("chain").at(0));
    // Left border, 5 whole tiles of 60 px and one of 30, right border.
    ASSERT_EQ(q.size(), 8u);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(q[static_cast<size_t>(i)].x1 - q[static_cast<size_t>(i)].x0, 60, 1e-3);
        EXPECT_NEAR(q[static_cast<size_t>(i)].u0, 0.2f, 1e-6);
        EXPECT_NEAR(q[static_cast<size_t>(i)].u1, 0.8f, 1e-6);
    }
    EXPECT_NEAR(q[6].x1 - q[6].x0, 30, 1e-3);
    EXPECT_NEAR(q[6].u1, 0.5f, 1e-5);
    EXPECT_NEAR(q[7].x1, 540 + 185, 1e-3);
}

TEST_F(RenderSceneTest, MaskCutsOnlyItsOwnGroupsOutsideRenderers) {
    // Plank A holds a hole mask at the origin; its rim ignores masks. Plank B overlaps the same
    // spot but is another group.
    SceneObject& a = Object("plankA");
    Group(a, 1);
    Sprite("a-view", &a, 0, {}, {300, 100}).maskInteraction =
        SpriteMaskInteraction::VisibleOutsideMask;
    SceneObject& hole = Object("hole", &a);
    hole.AddComponent<SpriteMask>().sprite = MakeSprite("hole-mask", {50, 30});
    Sprite("a-rim", &hole, 1, {}, {50, 50});
    SceneObject& b = Object("plankB");
    Group(b, 2);
    Sprite("b-view", &b, 0, {}, {300, 100}).maskInteraction =
        SpriteMaskInteraction::VisibleOutsideMask;

    const RecordingDevice& d = Draw();
    using K = DrawRecord::Kind;
    std::vector<std::pair<K, std::string>> seen;
    for (const DrawRecord& r : d.records())
        seen.emplace_back(r.kind, r.name);
    EXPECT_EQ(seen, (std::vector<std::pair<K, std::string>>{{K::BeginLayer, ""},
                                                            {K::Draw, "a-view"},
                                                            {K::Erase, ""},
                                                            {K::EndLayer, ""},
                                                            {K::Draw, "a-rim"},
                                                            {K::Draw, "b-view"}}));
    // The layer covers plank A's view; the cut is the ellipse inside the mask's 50 x 30 rect.
    EXPECT_EQ(d.records()[0].rect, (RectInt{390, 910, 300, 100}));
    const DrawRecord& cut = d.records()[2];
    EXPECT_NEAR(cut.min.x, 515, 1e-3);
    EXPECT_NEAR(cut.max.x, 565, 1e-3);
    EXPECT_NEAR(cut.max.y - cut.min.y, 30, 0.5);
    for (size_t i = 1; i < cut.vertexCount; ++i) {
        Vector2 p = d.vertices()[cut.firstVertex + i].position - Vector2{540, 960};
        EXPECT_NEAR(p.x * p.x / (25 * 25) + p.y * p.y / (15 * 15), 1, 1e-3);
    }
    EXPECT_EQ(d.records()[3].alpha, 1);

    // A mask away from the view costs no layer.
    hole.transform().SetPosition({5, 5, 0});
    EXPECT_EQ(Draw().DrawNames(), (Names{"a-view", "a-rim", "b-view"}));
    EXPECT_EQ(d.records().size(), 3u);
}

TEST_F(RenderSceneTest, VisibleInsideShowsOnlyWithinAMask) {
    SpriteRenderer& inside = Sprite("window", nullptr, 0, {}, {400, 400});
    inside.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    // Without any mask nothing of it shows.
    EXPECT_TRUE(Draw().DrawNames().empty());

    // A mask in no group acts on the whole world.
    Object("spot", nullptr, {1, 0, 0}).AddComponent<SpriteMask>().sprite =
        MakeSprite("spot", {100, 100});
    const RecordingDevice& d = Draw();
    ASSERT_EQ(d.records().size(), 4u);
    EXPECT_EQ(d.records()[0].kind, DrawRecord::Kind::BeginLayer);
    EXPECT_EQ(d.records()[0].rect, (RectInt{590, 910, 100, 100}));
    const DrawRecord& cut = d.records()[2];
    EXPECT_EQ(cut.kind, DrawRecord::Kind::Erase);
    // The cut covers the layer's corners and leaves the mask's disc.
    EXPECT_LE(cut.min.x, 590);
    EXPECT_GE(cut.max.x, 690);
    EXPECT_LE(cut.min.y, 910);
    EXPECT_GE(cut.max.y, 1010);
    for (size_t i = 0; i < cut.vertexCount; ++i)
        EXPECT_GE(Vector2::Distance(d.vertices()[cut.firstVertex + i].position, {640, 960}),
                  50 - 1e-3);
}

TEST_F(RenderSceneTest, OnlyActiveEnabledVisibleRenderersAreDrawn) {
    Sprite("shown");
    Sprite("off-screen", nullptr, 0, {6, 0, 0});
    Sprite("disabled").SetEnabled(false);
    Sprite("transparent").color.a = 0;
    SceneObject& hidden = Object("hidden");
    Sprite("under-inactive", &hidden);
    hidden.SetActive(false);
    Object("no-sprite").AddComponent<SpriteRenderer>();
    EXPECT_EQ(Draw().DrawNames(), (Names{"shown"}));
}

TEST_F(RenderSceneTest, WithoutAMainCameraOnlyTheFrameIsCleared) {
    Sprite("board");
    camera->gameObject().SetTag("Untagged");
    const RecordingDevice& d = Draw();
    EXPECT_EQ(d.framesBegun(), 1u);
    EXPECT_TRUE(d.records().empty());
}

TEST_F(RenderSceneTest, ParticlesDrawAsOneBatchInSortingOrder) {
    Sprite("board", nullptr, 0);
    SceneObject& fx = Object("chips", nullptr, {1, 1, 0});
    ParticleBurst& burst = fx.AddComponent<ParticleBurst>();
    burst.count = 6;
    burst.sprite = MakeSprite("chip", {20, 10});
    burst.sortingOrder = 5;
    Sprite("bolt", nullptr, 10);
    h.Frame(); // emitted during this frame's Update
    const RecordingDevice& d = Draw();
    ASSERT_EQ(d.DrawNames(), (Names{"board", "chip", "bolt"}));
    EXPECT_EQ(d.DrawsOf("chip")[0]->vertexCount, 24u);
    // 0.2 units across at 100 pixels per unit from a 20 pixel sprite.
    EXPECT_NEAR(d.DrawsOf("chip")[0]->textureScale, 1.0f, 1e-5);
}

} // namespace
