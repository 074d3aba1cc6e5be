// The developer switches and touch sizes as stored preferences, the sizes a tester types, the
// pieces' touch areas under them, the hidden play interface and the log viewer's buffer.

#include "meta/DevTool.h"

#include "engine/app/DevPanels.h"
#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "gameplay/BoardHole.h"
#include "gameplay/Bolt.h"
#include "gameplay/PieceTemplates.h"
#include "meta/GMUIHelper.h"
#include "meta/GameplayDevTool.h"
#include "meta/LogReporter.h"
#include "scenes/UiScene.h"
#include "sdk/config/ConfigResponse.h"
#include "sdk/config/FConfigRepo.h"
#include "sdk/config/OrvaneConfig.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

using engine::PlayerPrefs;

namespace {

// Stored preferences in a file of a temporary folder, so a flush can be read back from disk.
class DevToolTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // picked.
        char pattern[] = "/tmp/devtool-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        PlayerPrefs::Use(std::make_shared<engine::Preferences>(PrefsPath()));
        // A static flag that outlives each test, so it is reset here and again in TearDown.
        GameplayDevTool::showDebugTouch = false;
    }
    void TearDown() override {
        GameplayDevTool::showDebugTouch = false;
        // The preferences let go of this test's store before its folder is removed, so later code
        // doesn't work on a path that is gone.
        PlayerPrefs::Use(nullptr);
        std::filesystem::remove_all(dir_);
    }
    // Used by both the live store and OnDisk, so the two look at the same file.
    std::string PrefsPath() const { return (dir_ / "prefs.json").string(); }
    // What a fresh start of the app would read.
    engine::Preferences OnDisk() const { return engine::Preferences(PrefsPath()); }

    std::filesystem::path dir_;
};

// Plain function pointers to the static accessors let one loop check all the switches alike.
struct SwitchCase {
    const char* key;
    bool (*get)();
    void (*set)(bool);
};

// The keys are spelled out because the test reads them straight from the file. A renamed key would
// lose what testers have already stored, and fails here.
const SwitchCase kSwitches[] = {
    {"gm_show_gameplay_devtool", DevTool::ShowGameplayDevTool, DevTool::SetShowGameplayDevTool},
    {"gm_disable_ads", DevTool::DisableAds, DevTool::SetDisableAds},
    {"gm_debug_mode", DevTool::DebugMode, DevTool::SetDebugMode},
    {"gm_hide_gameplay_ui", DevTool::HideGameplayUI, DevTool::SetHideGameplayUI},
    {"gm_show_reporter_on_start", DevTool::ShowReporterOnStart, DevTool::SetShowReporterOnStart},
};

// The getter can answer "no value" while the setter takes a bare number, so clearing a size has to
// go through a special number.
struct SizeCase {
    const char* key;
    std::optional<float> (*get)();
    void (*set)(float);
};

const SizeCase kSizes[] = {
    {"DevTool_HoleTouchColliderSize", DevTool::HoleTouchColliderSize,
     DevTool::SetHoleTouchColliderSize},
    {"DevTool_BoltTouchColliderSize", DevTool::BoltTouchColliderSize,
     DevTool::SetBoltTouchColliderSize},
    {"DevTool_TouchSize", DevTool::TouchSize, DevTool::SetTouchSize},
};

} // namespace

TEST_F(DevToolTest, SwitchesStoreOneOrZeroAndReachTheDiskAtOnce) {
    for (const SwitchCase& s : kSwitches) {
        SCOPED_TRACE(s.key);
        // Nothing has been stored yet, so a missing key reads as off.
        EXPECT_FALSE(s.get());
        s.set(true);
        EXPECT_TRUE(s.get());
        // The fallback of -1 tells a key that never reached the file from a stored 0 or 1. A
        // second Preferences object reads the file, so a value held only in memory would fail.
        EXPECT_EQ(OnDisk().GetInt(s.key, -1), 1);
        s.set(false);
        EXPECT_FALSE(s.get());
        EXPECT_EQ(OnDisk().GetInt(s.key, -1), 0);
        // Only a stored 1 is on.
        PlayerPrefs::SetInt(s.key, 2);
        EXPECT_FALSE(s.get());
    }
}

TEST_F(DevToolTest, AStoredSizeOfZeroReadsAsNoValue) {
    for (const SizeCase& s : kSizes) {
        SCOPED_TRACE(s.key);
        EXPECT_EQ(s.get(), std::nullopt);
        s.set(0.5f);
        EXPECT_EQ(s.get(), 0.5f);
        EXPECT_FLOAT_EQ(OnDisk().GetFloat(s.key, -1), 0.5f);
        s.set(0);
        // Setting 0 keeps the key and stores the number; it is the getter that turns it into "no
        // value". That makes 0 the way to drop an override.
        EXPECT_TRUE(PlayerPrefs::HasKey(s.key));
        EXPECT_EQ(s.get(), std::nullopt);
        // A negative radius would leave the piece with no touch area at all.
        s.set(-1);
        EXPECT_EQ(s.get(), std::nullopt);
    }
}

TEST(GameplayDevToolTest, SizesParseWithADotWhateverTheLocale) {
    struct Case {
        const char* text;
        std::optional<float> size;
    };
    // Spaces around the number are accepted, but the rest must be a number to its last character:
    // "0.5x" is refused rather than read as 0.5. A comma is refused too, not taken as a decimal or
    // group sign.
    const Case cases[] = {
        {"0.5", 0.5f},          {" 1.25 ", 1.25f},     {"2", 2.f},
        {"abc", std::nullopt},  {"0,5", std::nullopt}, {"", std::nullopt},
        {"0.5x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GameplayDevTool::ParseSize(c.text), c.size);
    }
}

TEST(GameplayDevToolTest, TheABLabelNamesTheCatalogueOptionInForce) {
    EXPECT_EQ(GameplayDevTool::ABTestLabel(), "ABTest: default");
    Orvane::ConfigResponse answer;
    // Storing an answer is followed by Invalidate, so that the label is worked out from the new
    // answer and not from an earlier one.
    answer.configs = {{"levelConfig", "option1"}};
    Orvane::FConfigRepo::Store(answer);
    Orvane::OrvaneConfig::Invalidate();
    EXPECT_EQ(GameplayDevTool::ABTestLabel(), "ABTest: option1");
    // The stored answer is shared by the whole process. Putting an empty one back checks the
    // return to the default and leaves that state for later tests.
    Orvane::FConfigRepo::Store(Orvane::ConfigResponse{});
    Orvane::OrvaneConfig::Invalidate();
    EXPECT_EQ(GameplayDevTool::ABTestLabel(), "ABTest: default");
}

// ---- the pieces' touch areas -------------------------------------------------------------------

class TouchAreaTest : public DevToolTest {
protected:
    // Must stay ahead of e: members are initialised in declaration order, and e refers into h.
    engine::Headless h;
    engine::Engine& e = h.engine();

    // The engine owns the piece, so the reference is good only while h lives and the object isn't
    // destroyed.
    Bolt& MakeBolt() { return *e.Instantiate(PieceTemplates::Bolt()).GetComponent<Bolt>(); }
    BoardHole& MakeHole() {
        return *e.Instantiate(PieceTemplates::BoardHole()).GetComponent<BoardHole>();
    }
};

TEST_F(TouchAreaTest, TouchRadiiFollowTheirOwnOverrideInThePiecesScale) {
    // Stored before the pieces are made, since they take their size from the preferences while
    // being set up.
    DevTool::SetBoltTouchColliderSize(0.5f);
    Bolt& bolt = MakeBolt();
    BoardHole& hole = MakeHole();
    // Gives the new pieces a frame to start up before their colliders are read.
    h.Frame();
    EXPECT_FLOAT_EQ(bolt.touchCollider->radius(), 0.5f);
    // Only the bolt's size was overridden, so the hole stays at its default: the two keys do not
    // leak into each other.
    EXPECT_FLOAT_EQ(hole.touchCollider->radius(), BoardHole::DEFAULT_TOUCH_COLLIDER_SIZE);
    // The piece's scale stays what makes 0.7 reach 0.385 world units.
    EXPECT_NEAR(bolt.transform().lossyScale().x * 0.7f, 0.385f, 1e-5f);

    // Checked on a hole made after the change. Nothing is claimed about the one that already
    // exists.
    DevTool::SetHoleTouchColliderSize(1.4f);
    BoardHole& later = MakeHole();
    h.Frame();
    EXPECT_FLOAT_EQ(later.touchCollider->radius(), 1.4f);
}

TEST_F(TouchAreaTest, WithDebugTouchOffNothingFlashes) {
    Bolt& bolt = MakeBolt();
    h.Frame();
    // The same call starts the flash in the next test. Half a second is well inside that flash, so
    // a circle shown by mistake would be caught here.
    bolt.Select();
    h.RunFor(0.5);
    // The circle's renderer exists even with the flag off; its object is just inactive and its
    // colour clear.
    ASSERT_TRUE(bolt.debugTouchArea);
    EXPECT_FALSE(bolt.debugTouchArea->gameObject().activeSelf());
    EXPECT_EQ(bolt.debugTouchArea->color, engine::Color::clear());
}

TEST_F(TouchAreaTest, APickedUpBoltFlashesItsTouchAreaInGreenAtItsSize) {
    GameplayDevTool::showDebugTouch = true;
    // One and a half times the 0.7 used above, which is the scale of 1.5 expected of the circle
    // below.
    DevTool::SetBoltTouchColliderSize(1.05f);
    Bolt& bolt = MakeBolt();
    h.Frame();
    bolt.Select();
    ASSERT_TRUE(bolt.debugTouchArea);
    engine::SpriteRenderer& area = *bolt.debugTouchArea;
    EXPECT_TRUE(area.gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(area.transform().localScale().x, 1.5f);
    // Only red and green are checked at this point, because the alpha is still on its way up.
    EXPECT_EQ(area.color.g, 1.f);
    EXPECT_EQ(area.color.r, 0.f);

    // The run times add up: at 0.25 s the circle is part way in, at 0.75 s fully opaque, and at
    // 2.15 s gone again.
    h.RunFor(0.25);
    // A wide band, so the check proves that the alpha is between its ends without pinning the
    // exact curve or frame step.
    EXPECT_GT(area.color.a, 0.2f);
    EXPECT_LT(area.color.a, 0.8f);
    h.RunFor(0.5);
    EXPECT_FLOAT_EQ(area.color.a, 1.f);
    h.RunFor(1.4);
    EXPECT_FLOAT_EQ(area.color.a, 0.f);
}

TEST_F(TouchAreaTest, ATouchCircleAlreadyThereShowsOnlyUnderDebugTouch) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        GameplayDevTool::showDebugTouch = on;
        engine::SceneObject& root = e.Instantiate(PieceTemplates::BoardHole());
        // Added before the first frame, so the hole finds a circle already in place when it
        // starts. White is used so that the clear colour expected below must have been set by the
        // hole.
        PieceTemplates::AddDebugCircle(root).color = engine::Color::white();
        h.Frame();
        const BoardHole& hole = *root.GetComponent<BoardHole>();
        ASSERT_TRUE(hole.debugTouchArea);
        // The flag decides whether the object is active. The colour is clear either way, as
        // nothing has been picked up yet.
        EXPECT_EQ(hole.debugTouchArea->gameObject().activeSelf(), on);
        EXPECT_EQ(hole.debugTouchArea->color, engine::Color::clear());
    }
}

// ---- the hidden play interface -----------------------------------------------------------------

namespace {

// The members build on each other in declaration order: the engine comes from h, the canvas from
// the engine, and MakeButton uses both. The click handler keeps a pointer to the scene, so a scene
// must stay where it was built.
struct HudScene {
    engine::Headless h;
    engine::Engine& e = h.engine();
    engine::Canvas& canvas = scenes::MakeCanvas(e);
    engine::Button& button = MakeButton();
    int clicks = 0;

    engine::Button& MakeButton() {
        engine::SceneObject& o =
            scenes::PlaceBox("Pause", canvas.transform(), {100, 100}, {200, 200});
        // Gives the pointer something to hit; the button is on the same object and receives the
        // click.
        o.AddComponent<engine::Image>().raycastTarget = true;
        auto& b = o.AddComponent<engine::Button>();
        b.onClick.Add([this] { ++clicks; });
        return b;
    }
    // Has to run before the first frame, so that the list is complete and the second object
    // already gone when the helper starts.
    void AddHelper() {
        auto& helper = e.CreateObject("GMUIHelper").AddComponent<GMUIHelper>();
        helper.gameplayUI.emplace_back(&button.gameObject());
        // A listed object that went away is skipped.
        engine::SceneObject& gone = e.CreateObject("Gone");
        helper.gameplayUI.emplace_back(&gone);
        e.DestroyImmediate(gone);
    }
    // Press and release at one point on the button, which together count as a single click.
    void Tap() {
        h.Pointer(engine::PointerPhase::Down, {200, 200});
        h.Pointer(engine::PointerPhase::Up, {200, 200});
    }
    // The highest vertex alpha the button's image was drawn with last frame; 0 when not drawn.
    float DrawnAlpha() {
        // Records a single frame. The records are read before recording is switched off again.
        h.SetRecording(true);
        h.Frame();
        float alpha = 0;
        const auto& device = h.device();
        for (const engine::DrawRecord& r : device.records()) {
            // Text and records other than draws are skipped, so only image vertices count.
            if (r.kind != engine::DrawRecord::Kind::Draw || r.text) continue;
            // All draws share one vertex array; each record names its own stretch by first index
            // and count.
            for (size_t i = 0; i < r.vertexCount; ++i)
                alpha = std::max(alpha, device.vertices()[r.firstVertex + i].color.a);
        }
        h.SetRecording(false);
        return alpha;
    }
};

} // namespace

TEST_F(DevToolTest, HiddenInterfaceIsInvisibleButStillTakesTaps) {
    DevTool::SetHideGameplayUI(true);
    HudScene scene;
    scene.AddHelper();
    scene.h.Frame();
    // MakeButton adds no CanvasGroup, so finding one shows that the helper put it there.
    const auto* group = scene.button.gameObject().GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha(), 0.f);
    EXPECT_EQ(scene.DrawnAlpha(), 0.f);
    // An alpha of 0 hides the button but doesn't stop it from being hit, so a tester can go on
    // playing with the interface out of sight.
    scene.Tap();
    EXPECT_EQ(scene.clicks, 1);
}

TEST_F(DevToolTest, WithTheSwitchOffTheInterfaceIsLeftAlone) {
    HudScene scene;
    scene.AddHelper();
    scene.h.Frame();
    EXPECT_EQ(scene.button.gameObject().GetComponent<engine::CanvasGroup>(), nullptr);
    // Also shows that DrawnAlpha does see the button when it is visible, which gives the 0 in the
    // test above its meaning.
    EXPECT_GT(scene.DrawnAlpha(), 0.f);
}

// ---- the log viewer ----------------------------------------------------------------------------

class LogReporterTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        // The reporter and the panels are static and shared between tests, so Install runs before
        // each test, and lines, panels and visibility are reset before and after.
        LogReporter::Install();
        LogReporter::Clear();
        engine::DevPanels::RemoveAll();
        engine::DevPanels::SetVisible(false);
    }
    void TearDown() override {
        LogReporter::Clear();
        engine::DevPanels::RemoveAll();
        engine::DevPanels::SetVisible(false);
    }
};

TEST_F(LogReporterTest, KeepsTheLatestLinesWithTheirLevels) {
    for (size_t i = 0; i < LogReporter::kMaxLines + 5; ++i)
        engine::Debug::Log("line {}", i);
    engine::Debug::LogWarning("[AdsService] slow");
    engine::Debug::LogError("[GameManager] broken");
    const auto lines = LogReporter::Lines();
    ASSERT_EQ(lines.size(), LogReporter::kMaxLines);
    EXPECT_EQ(lines.front().text, "line 7");
    EXPECT_EQ(lines[lines.size() - 2].level, engine::LogLevel::Warning);
    EXPECT_EQ(lines.back().level, engine::LogLevel::Error);

    // Already installed by SetUp. A second call must not add another listener, or the next line
    // would be kept twice.
    LogReporter::Install();
    engine::Debug::Log("once");
    EXPECT_EQ(LogReporter::Lines("once").size(), 1u);
    LogReporter::Clear();
    EXPECT_TRUE(LogReporter::Lines().empty());
}

TEST_F(LogReporterTest, TheFilterMatchesAnyCase) {
    engine::Debug::Log("[GameManager] Load levelConfig text: 1_1");
    engine::Debug::LogWarning("[AdsService] [Interstitial] closed");
    EXPECT_EQ(LogReporter::Lines("gamemanager").size(), 1u);
    EXPECT_EQ(LogReporter::Lines("INTERSTITIAL").size(), 1u);
    // The bracket is matched as plain text, not as a pattern. The count is of lines, not matches:
    // the second line contains two brackets and counts once.
    EXPECT_EQ(LogReporter::Lines("[").size(), 2u);
    EXPECT_TRUE(LogReporter::Lines("nothing like it").empty());
}

TEST_F(LogReporterTest, ShowOpensOnePanelAndMakesThePanelsVisible) {
    LogReporter::Show();
    // The second call must reuse the panel. SetUp hid the panels, so their visibility comes from
    // Show.
    LogReporter::Show();
    EXPECT_TRUE(engine::DevPanels::visible());
    EXPECT_EQ(engine::DevPanels::names(), std::vector<std::string>{LogReporter::kPanelName});
}

TEST_F(LogReporterTest, ThePanelDrawsInADearImGuiFrame) {
    // One line of each level, so the drawing goes through all three.
    engine::Debug::Log("plain");
    engine::Debug::LogWarning("warned");
    engine::Debug::LogError("failed");
    LogReporter::Show();

    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no window layout file left behind
    // No window or renderer is behind this context, so the test supplies the size and frame time
    // that Dear ImGui needs before NewFrame.
    io.DisplaySize = ImVec2(1080, 1920);
    io.DeltaTime = 1.f / 60.f;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // The pixels go unused; the call is made because it builds the font atlas, which has to exist
    // before the first frame.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    int drawn = 0;
    for (int frame = 0; frame < 2; ++frame) {
        ImGui::NewFrame();
        engine::DevPanels::ForEach(
            [&](engine::DevPanels::Id, const std::string& name, const engine::DevPanels::Draw& d) {
                // A panel's function draws only its contents; whoever runs the panels opens and
                // closes the window around it.
                ImGui::Begin(name.c_str());
                d();
                ImGui::End();
                ++drawn;
            });
        ImGui::Render();
    }
    // One panel over two frames.
    EXPECT_EQ(drawn, 2);
    // Read before the context is destroyed, because the draw data belongs to it.
    EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);
    ImGui::DestroyContext(context);
}
