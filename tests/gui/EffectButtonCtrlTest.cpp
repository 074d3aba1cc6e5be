// Press feedback on a button pressed through the UI pointer routing: the click sound and the
// haptic, the shrink and the fade while held, and the way back on release or sliding off.

#include "gui/EffectButtonCtrl.h"

#include "engine/audio/Audio.h"
#include "engine/backend/null/Headless.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gui/AudioController.h"
#include "meta/UserDataService.h"
#include "platform/Vibration.h"
#include "scenes/UiScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace engine;

namespace {

class EffectButtonCtrlTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the engine is already up when the
    // preferences and the vibration are swapped in. The vibration is one the test holds, so that
    // its impacts can be counted.
    EffectButtonCtrlTest() {
        PlayerPrefs::Use(std::make_shared<Preferences>(""));
        platform::Vibration::Use(vibration);
    }
    // Both hooks are global, so they are cleared for the next test. This body runs before the
    // members are destroyed, while the engine and the vibration still exist.
    ~EffectButtonCtrlTest() override {
        platform::Vibration::Use(nullptr);
        PlayerPrefs::Use(nullptr);
    }

    // A button at (100, 100) of 200 x 100 canvas units with the given scale and image alpha; its
    // effect is set up by `setUp` before it wakes, as an editor would.
    EffectButtonCtrl& MakeButton(Vector3 scale, float alpha,
                                 std::function<void(EffectButtonCtrl&, SceneObject&)> setUp = {}) {
        // Captures by copy, so the template holds its own scale, alpha and setUp and does not
        // depend on the caller's arguments.
        Template t{"Play", [=](SceneObject& o) {
                       RectTransform& rt = RectOf(o);
                       rt.SetAnchors({0, 0}, {0, 0});
                       // With anchors and pivot at the corner, the button spans 100 to 300 across
                       // and 100 to 200 up, and it scales about (100, 100). Shrunk to 0.9 it still
                       // reaches 280 and 190, so (150, 150) stays on it while held.
                       rt.SetPivot({0, 0});
                       rt.SetAnchoredPosition({100, 100});
                       rt.SetSizeDelta({200, 100});
                       o.transform().SetLocalScale(scale);
                       o.AddComponent<Image>().SetColor({1, 1, 1, alpha});
                       o.AddComponent<Button>();
                       EffectButtonCtrl& fx = o.AddComponent<EffectButtonCtrl>();
                       if (setUp) setUp(fx, o);
                   }};
        return *h.engine().Instantiate(t, &canvas.transform()).GetComponent<EffectButtonCtrl>();
    }
    // Holds the pointer down on the button for longer than the effect's tweens.
    void PressAndHold() {
        h.Pointer(PointerPhase::Down, kOnButton);
        h.RunFor(0.3);
    }
    // The release point can lie off the button, for a pointer that has slid away. The wait gives
    // the tween back to rest time to finish.
    void Lift(Vector2 at = kOnButton) {
        h.Pointer(PointerPhase::Up, at);
        h.RunFor(0.3);
    }
    static float Alpha(const EffectButtonCtrl& fx) { return fx.GetComponent<Image>()->color().a; }
    static void ExpectScale(const Transform& t, Vector3 expected) {
        EXPECT_FLOAT_EQ(t.localScale().x, expected.x);
        EXPECT_FLOAT_EQ(t.localScale().y, expected.y);
        EXPECT_FLOAT_EQ(t.localScale().z, expected.z);
    }

    static constexpr Vector2 kOnButton{150, 150};
    std::shared_ptr<platform::DesktopVibration> vibration =
        std::make_shared<platform::DesktopVibration>();
    // The canvas and the audio controller below are references obtained once the engine exists, so
    // this member has to stay above them.
    Headless h;
    Canvas& canvas = scenes::MakeCanvas(h.engine());
    AudioController& audio = *AudioController::Instance();
};

TEST_F(EffectButtonCtrlTest, WithoutAlphaAPressOnlyShrinksByAPointOneOnXAndYAndReleaseRestores) {
    EffectButtonCtrl& fx = MakeButton({2, 2, 1}, 0.8f);
    int clicks = 0;
    fx.GetComponent<Button>()->onClick.Add([&] { ++clicks; });

    PressAndHold();
    // The step is subtracted, not multiplied: 2 - 0.1 is 1.9, where a factor of 0.9 would give
    // 1.8. The rest scale of 2 is chosen to tell the two apart.
    ExpectScale(fx.transform(), {1.9f, 1.9f, 1});
    EXPECT_FLOAT_EQ(Alpha(fx), 0.8f);
    const auto plays = Audio::recording()->Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "button");
    EXPECT_EQ(plays[0].source, audio.pSFXAudio[0]->sourceId());
    EXPECT_EQ(vibration->mediumImpactCount(), 1);

    Lift();
    EXPECT_EQ(clicks, 1);
    ExpectScale(fx.transform(), {2, 2, 1});
    EXPECT_FLOAT_EQ(Alpha(fx), 0.8f);
    EXPECT_EQ(Audio::recording()->Plays().size(), 1u) << "only the press sounds";
    EXPECT_EQ(vibration->mediumImpactCount(), 1);
}

TEST_F(EffectButtonCtrlTest, WithAlphaAPressFadesToHalfTheRestAlphaAndSlidingOffRestores) {
    EffectButtonCtrl& fx =
        MakeButton({1, 1, 1}, 0.8f, [](EffectButtonCtrl& e, SceneObject&) { e.useAlpha = true; });
    // Nothing set currentA here, so it was taken from the image's own alpha of 0.8. Half of it,
    // 0.4, is what the press fades to.
    EXPECT_FLOAT_EQ(fx.currentA, 0.8f);

    PressAndHold();
    EXPECT_FLOAT_EQ(Alpha(fx), 0.4f);
    ExpectScale(fx.transform(), {0.9f, 0.9f, 1});

    // Sliding off the button, still held.
    h.Pointer(PointerPhase::Move, {900, 1500});
    // No release has been sent yet: leaving the button is enough to bring the alpha and the scale
    // back, and the release that follows changes nothing.
    h.RunFor(0.3);
    EXPECT_FLOAT_EQ(Alpha(fx), 0.8f);
    ExpectScale(fx.transform(), {1, 1, 1});
    Lift({900, 1500});
    EXPECT_FLOAT_EQ(Alpha(fx), 0.8f);
}

TEST_F(EffectButtonCtrlTest, AFixedRestScaleAppliesAtOnceAndAConstantAlphaIsKept) {
    EffectButtonCtrl& fx = MakeButton({3, 3, 1}, 1, [](EffectButtonCtrl& e, SceneObject&) {
        e.scaleOption = {{1.5f, 1.5f, 1}, true};
        e.useAlpha = true;
        e.useConstantAlpha = true;
        // The image itself starts at alpha 1. With the constant kept, 0.6 is the rest value
        // instead: the press goes to 0.3 and the release to 0.6, not back to 1.
        e.currentA = 0.6f;
    });
    ExpectScale(fx.transform(), {1.5f, 1.5f, 1});

    PressAndHold();
    ExpectScale(fx.transform(), {1.4f, 1.4f, 1});
    EXPECT_FLOAT_EQ(Alpha(fx), 0.3f);
    Lift();
    ExpectScale(fx.transform(), {1.5f, 1.5f, 1});
    EXPECT_FLOAT_EQ(Alpha(fx), 0.6f);

    // Moves the rest value while the button is idle, so the next press halves 0.5 to 0.25 and the
    // release returns to 0.5.
    fx.UpdateCurrentAlpha(0.5f);
    PressAndHold();
    EXPECT_FLOAT_EQ(Alpha(fx), 0.25f);
    Lift();
    EXPECT_FLOAT_EQ(Alpha(fx), 0.5f);
}

TEST_F(EffectButtonCtrlTest, ThePressCanShrinkAnotherTransform) {
    EffectButtonCtrl& fx = MakeButton({1, 1, 1}, 1, [](EffectButtonCtrl& e, SceneObject& o) {
        SceneObject& icon = CreateUIObject("Icon", &o.transform());
        // A rest scale other than the button's shows whose scale is used: the icon goes from 0.5
        // to 0.4 and the button stays at 1.
        icon.transform().SetLocalScale({0.5f, 0.5f, 1});
        e.objBtnScale = &icon.transform();
    });
    Transform& icon = *fx.transform().Find("Icon");

    PressAndHold();
    ExpectScale(icon, {0.4f, 0.4f, 1});
    ExpectScale(fx.transform(), {1, 1, 1});
    Lift();
    ExpectScale(icon, {0.5f, 0.5f, 1});
}

TEST_F(EffectButtonCtrlTest, WithSoundAndHapticsOffThePressIsSilentButStillShrinks) {
    UserDataService::Instance()->SetEnableSound(false);
    UserDataService::Instance()->SetEnableHaptic(false);
    EffectButtonCtrl& fx = MakeButton({1, 1, 1}, 1);

    PressAndHold();
    EXPECT_TRUE(Audio::recording()->Plays().empty());
    EXPECT_EQ(vibration->mediumImpactCount(), 0);
    ExpectScale(fx.transform(), {0.9f, 0.9f, 1});
}

} // namespace
