// The finish of the screens as a player sees them: labels that keep to their boxes, the common
// popups' layout, and the developer options answering a wrong code and added tickets.

#include "analytics/GameConfig.h"
#include "app/screens/ScreenTemplates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "gameplay/TutorialController.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "gui/NoInternetConnectionPopup.h"
#include "gui/Pause.h"
#include "meta/UserDataService.h"
#include "scenes/game/GameFixture.h"
#include "scenes/game/LevelDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

using namespace scenes;
using engine::RectTransform;
using engine::Transform;

namespace {

// A bar with a bolt on either side of its centre; it gives the popups a running game to open over,
// and no test moves it.
std::string PinnedPlank() {
    return LevelDocument(
        {BarCell("p1", {0, 2}, 4), BoltCell("b1", {-1.65f, 2}), BoltCell("b2", {1.65f, 2})});
}

// Left, bottom, right and top of an element on the screen.
struct Box {
    float left, bottom, right, top;
};
Box BoxOf(const Transform& t) {
    // Corner 0 is the lower left and corner 2 the upper right. These two opposite corners are
    // enough for a box that is not rotated.
    const auto c = engine::RectOf(t.gameObject()).GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}
// World units per canvas unit of the element's canvas.
float Unit(const Transform& t) {
    // Divides the width in the world by the width of the element's own rect: 10 world units for a
    // rect of 1000 give 0.01. The element must have a width above zero. The tests pass a screen's
    // root and divide world distances by the result to get canvas units.
    const float canvasWidth = engine::RectOf(t.gameObject()).rect().width;
    const Box b = BoxOf(t);
    return (b.right - b.left) / canvasWidth;
}

Transform& Child(const Transform& root, std::string_view path) {
    Transform* found = root.Find(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
}

class PopupFinishTest : public ::testing::Test {
protected:
    PopupFinishTest() : game(GameFixtureOptions::OneStage(PinnedPlank())) {
        // Recording is switched on before the game runs. The tests here that read a text's
        // laid-out lines all have it on.
        game.headless().SetRecording(true);
        EXPECT_TRUE(game.RunUntilPlaying());
    }

    GUIManager& Screens() { return *GUIManager::Get(); }
    template <class Screen>
    Screen& ShowAndSettle(int id, const RArereruza::GUI::GUIParams& parameter = {}) {
        // The id and the Screen type have to belong together, because GetGUI fetches the shown
        // screen as that type. The wait ends when the manager reports the screen as shown.
        EXPECT_TRUE(Screens().ShowGUI(id, parameter));
        EXPECT_TRUE(game.headless().RunUntil([&] { return Screens().IsShowed(id); }, 120));
        return *Screens().GetGUI<Screen>(id);
    }

    GameFixture game;
};

} // namespace

TEST(TutorialLineTest, TheLongestTutorialLineStaysOnOneLineInsideItsPlate) {
    LevelCell step;
    step.id = "tut1";
    step.shape = "tutorial";
    step.at = {6.5f, 5};
    // The fields are separated by semicolons: the first is the id of the second bolt and the next
    // is the line the player reads.
    step.With("tutorialData", "b2;Now tap an empty hole to screw it in;0;0;-3");
    GameFixture game(GameFixtureOptions::OneStage(
        LevelDocument({BarCell("p1", {0, 2}, 4), BoltCell("b1", {-1.65f, 2}),
                       BoltCell("b2", {1.65f, 2}), step})));
    game.headless().SetRecording(true);
    ASSERT_TRUE(game.RunUntilPlaying());
    // Runs a tenth of a second past the lead-in, so that the line is already active when it is
    // measured.
    game.RunFor(TutorialController::kLeadIn + 0.1);
    engine::Text& line = *game.game().tutorialController->txtTut;
    ASSERT_TRUE(line.gameObject().activeInHierarchy());
    ASSERT_EQ(line.text, "Now tap an empty hole to screw it in");
    // One line alone would not prove a fit, so the test also checks that no text was dropped and
    // that the width stays within the box.
    ASSERT_EQ(line.lines().size(), 1u);
    EXPECT_EQ(line.lines()[0].text, line.text);
    EXPECT_LE(line.lines()[0].width, engine::RectOf(line.gameObject()).rect().width);
    // The size in use is below the set size, so the line fits because it was shrunk and not
    // because the box is wide.
    EXPECT_LT(line.fontSizeUsed(), line.fontSize);
}

TEST_F(PopupFinishTest, TheSwitchesSitJustUnderTheTitleRibbon) {
    for (int id : {GUIName::GUI_PauseHandler, GUIName::GUI_SettingsHandler}) {
        SCOPED_TRACE(id);
        // The pause menu is handed a Pause::Data while the settings open on empty parameters. Only
        // the transform is needed from either, so the common base type will do.
        auto& screen = ShowAndSettle<RArereruza::GUI::GUIBase>(
            id, id == GUIName::GUI_PauseHandler ? RArereruza::GUI::GUIParams{Pause::Data{}}
                                                : RArereruza::GUI::GUIParams{});
        const Transform& panel = Child(screen.transform(), "Panel");
        const Box ribbon = BoxOf(Child(panel, "Ribbon"));
        const Box switches = BoxOf(Child(panel, "Switches"));
        const Box frame = BoxOf(panel);
        const float unit = Unit(screen.transform());
        // No wider a band above the switches than the panel leaves beside them.
        EXPECT_LE((ribbon.bottom - switches.top) / unit, (switches.left - frame.left) / unit);
        // Without this, switches that overlap the ribbon would pass the check above, since their
        // gap is negative.
        EXPECT_GT(ribbon.bottom, switches.top);
        // Closes this screen and gives it time to go before the next one is opened and measured.
        Screens().CloseAll();
        game.RunFor(0.5);
    }
}

TEST_F(PopupFinishTest, TheNoInternetTitleShowsInCapitalsLikeEveryTitle) {
    auto& popup = ShowAndSettle<NoInternetConnectionPopup>(
        GUIName::GUI_NoInternetConnectionPopupHandler,
        {NoInternetConnectionPopup::Data{"No Internet Connection", "Check it.", false}});
    engine::Text& title = *popup.title;
    // A frame has to pass before the laid-out lines are read.
    game.Frames(1);
    // The stored text keeps its mixed case; the capitals appear only in the laid-out line.
    EXPECT_EQ(title.text, "No Internet Connection");
    ASSERT_EQ(title.lines().size(), 1u);
    EXPECT_EQ(title.lines()[0].text, "NO INTERNET CONNECTION");
}

namespace {

// A button of the developer options and how far it must keep from the panel's wooden edge.
struct DeveloperButton {
    // The path is relative to the panel, and its last part becomes the name of the test.
    const char* path;
};
std::ostream& operator<<(std::ostream& out, const DeveloperButton& b) {
    return out << b.path;
}
void PrintTo(const DeveloperButton& b, std::ostream* out) {
    *out << b;
}

// The wooden frame's width, in canvas units: a button inside it must clear it by this much.
constexpr float kFrame = 44;
// Added to the frame's width, so a button must stay at least 44 + 30 = 74 canvas units inside the
// panel's outer edge.
constexpr float kClearance = 30;

class DeveloperButtonTest : public ::testing::TestWithParam<DeveloperButton> {};

} // namespace

TEST_P(DeveloperButtonTest, KeepsClearOfThePanelsEdge) {
    GameFixture game(GameFixtureOptions::OneStage(PinnedPlank()));
    // The screen is instantiated straight from its template and not opened through the GUIManager,
    // so the test calls Show itself.
    engine::SceneObject& root = game.engine().Instantiate(screens::GameConfigScreen());
    GameConfig& screen = *root.GetComponent<GameConfig>();
    screen.Show({});
    screen.passwordInput->SetText("315246");
    // The buttons measured here sit in the content group, which an accepted code makes active. The
    // frame that follows lets the layout settle before the boxes are read.
    screen.OnConfirmBtnClicked();
    game.Frames(1);
    const Transform& panel = Child(root.transform(), "Panel");
    const Box outer = BoxOf(panel);
    const Box button = BoxOf(Child(panel, GetParam().path));
    const float unit = Unit(root.transform());
    // The left, right and bottom edges are held to the limit; the top edge is not measured.
    EXPECT_GE((button.left - outer.left) / unit, kFrame + kClearance);
    EXPECT_GE((outer.right - button.right) / unit, kFrame + kClearance);
    EXPECT_GE((button.bottom - outer.bottom) / unit, kFrame + kClearance);
}

INSTANTIATE_TEST_SUITE_P(ContentGroup, DeveloperButtonTest,
                         ::testing::Values(DeveloperButton{"ContentGroup/UpdateLevels"},
                                           DeveloperButton{"ContentGroup/AddTickets"},
                                           DeveloperButton{"ContentGroup/ClearCache"},
                                           DeveloperButton{"ContentGroup/Rating"},
                                           DeveloperButton{"ContentGroup/MediationDebugger"}),
                         [](const ::testing::TestParamInfo<DeveloperButton>& param) {
                             std::string name = param.param.path;
                             // Keeps what follows the slash, so "ContentGroup/AddTickets" becomes
                             // AddTickets; a slash is not allowed in a test name.
                             return name.substr(name.find('/') + 1);
                         });

namespace {

class DeveloperFeedbackTest : public ::testing::Test {
protected:
    // The order of these members matters: the screen object is created by the running game, and
    // the component reference is taken from that object.
    GameFixture game{GameFixtureOptions::OneStage(PinnedPlank())};
    engine::SceneObject& root = game.engine().Instantiate(screens::GameConfigScreen());
    GameConfig& screen = *root.GetComponent<GameConfig>();

    void SetUp() override {
        screen.Show({});
        game.Frames(1);
    }
    float FieldX() const {
        // Read as the anchored position, in canvas units, so the limits in the test do not depend
        // on the screen's size.
        return engine::RectOf(screen.passwordInput->gameObject()).anchoredPosition().x;
    }
    bool WrongLineShown() const { return screen.wrongCodeText->gameObject().activeInHierarchy(); }
};

} // namespace

TEST_F(DeveloperFeedbackTest, AWrongCodeShakesTheFieldAndSaysSo) {
    // The resting place is noted before the wrong code, as the shake is measured against it.
    const float rest = FieldX();
    EXPECT_FALSE(WrongLineShown());
    screen.passwordInput->SetText("123456");
    screen.OnConfirmBtnClicked();
    EXPECT_TRUE(WrongLineShown());
    EXPECT_EQ(screen.wrongCodeText->text, "Wrong code");
    float farthest = 0;
    // Keeps the largest distance over thirty frames, because a single sample could fall just as
    // the field crosses its resting place. The shake must also be over within these frames for the
    // check after the loop to hold.
    for (int i = 0; i < 30; ++i) {
        game.Frames(1);
        farthest = std::max(farthest, std::abs(FieldX() - rest));
    }
    EXPECT_GT(farthest, 5.f);
    // The shake ends where the field rests, and the next key takes the line away.
    EXPECT_FLOAT_EQ(FieldX(), rest);
    screen.OnDigitBtnClicked(3);
    EXPECT_FALSE(WrongLineShown());

    // The right code says nothing.
    screen.passwordInput->SetText("315246");
    screen.OnConfirmBtnClicked();
    EXPECT_FALSE(WrongLineShown());
    // Shows that the code was accepted; a missing error line alone would not tell that.
    EXPECT_TRUE(screen.contentGroup->activeInHierarchy());
}

TEST_F(DeveloperFeedbackTest, AddingTicketsShowsTheAmountAndTheBalanceForAMoment) {
    screen.passwordInput->SetText("315246");
    screen.OnConfirmBtnClicked();
    UserDataService& player = *UserDataService::Instance();
    // Brings the balance to 11,345 whatever it was: from 500 it would add 10,845. The tickets are
    // added directly here, and that must not show the toast; only the button does.
    player.AddTicket(11345 - player.Ticket());
    engine::CanvasGroup& toast = *screen.ticketToast;
    EXPECT_FALSE(toast.gameObject().activeInHierarchy());

    game.TapUI(Child(root.transform(), "Panel/ContentGroup/AddTickets").gameObject());
    // 11,345 and the button's 1,000 make 12,345. Both amounts reach the thousands, so the labels
    // below also show that the separator is written.
    EXPECT_EQ(player.Ticket(), 12345);
    EXPECT_TRUE(toast.gameObject().activeInHierarchy());
    EXPECT_EQ(screen.ticketToastAmount->text, "+1,000 TICKETS");
    EXPECT_EQ(screen.ticketToastBalance->text, "You have 12,345");
    game.RunFor(GameConfig::kToastSeconds * 0.5);
    EXPECT_TRUE(toast.gameObject().activeInHierarchy());
    // Together with the half before, this is one and a half times the toast's duration plus its
    // fade, so the toast must be gone.
    game.RunFor(GameConfig::kToastSeconds + GameConfig::kToastFade);
    EXPECT_FALSE(toast.gameObject().activeInHierarchy());
}
