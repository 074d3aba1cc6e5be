// The scene helpers follow their assets: activation switches, position setters, text setters,
// the drag input and the trigger component on the engine's 2D sensors.

#include "variables/helpers/ActiveOnEnable.h"
#include "variables/helpers/ColliderTrigger.h"
#include "variables/helpers/DragInput.h"
#include "variables/helpers/SetActive.h"
#include "variables/helpers/SetPosition.h"
#include "variables/helpers/ValueToTextSetter.h"

#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

using namespace Mirelo::VariableAsset;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// GoogleTest builds a new fixture for each test, so each one gets an engine of its own and no
// scene object or component carries over.
class HelperTest : public ::testing::Test {
protected:
    engine::Engine& E() { return headless.engine(); }
    SceneObject& Object(const char* name) { return E().CreateObject(name); }
    engine::Headless headless;
};

TEST_F(HelperTest, ActiveOnEnableFollowsItsAssetUntilDestroyed) {
    auto shown = std::make_shared<BoolAsset>("hud.shown");
    SceneObject& a = Object("a");
    SceneObject& b = Object("b");
    SceneObject& inverted = Object("inverted");
    SceneObject& holder = Object("holder");
    holder.AddComponentWith<ActiveOnEnable>([&](ActiveOnEnable& c) {
        c.enableAsset = shown;
        // The null entry stands for an empty slot in the list; the switch has to pass over it and
        // still drive a and b.
        c.targets = {&a, &b, nullptr};
    });
    Object("holder2").AddComponentWith<ActiveOnEnable>([&](ActiveOnEnable& c) {
        c.enableAsset = shown;
        c.invert = true;
        c.targets = {&inverted};
    });
    // Nothing has been written yet, so this is the asset's default of false, applied as part of
    // adding the switch: no frame has run either. The inverted switch shows the opposite.
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    EXPECT_TRUE(inverted.activeSelf());
    shown->Value(true);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(inverted.activeSelf());
    E().Destroy(&holder);
    headless.Frame();
    shown->Value(false);
    EXPECT_TRUE(a.activeSelf()) << "a destroyed switch no longer follows";
    // The one callback left belongs to the inverted switch on holder2; a count of 2 would mean the
    // destroyed switch was still subscribed.
    EXPECT_EQ(shown->_onChange.count(), 1u);
}

TEST_F(HelperTest, SetActiveAppliesToEveryTarget) {
    SceneObject& a = Object("a");
    SceneObject& b = Object("b");
    auto& set = Object("switch").AddComponent<SetActive>();
    set.targets = {&a, &b};
    // Deactive both records false in isActive and passes it on to the targets, so the Toggle that
    // follows flips false to true and turns b on again.
    set.Deactive();
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(set.isActive);
    set.Toggle();
    EXPECT_TRUE(b.activeSelf());
    // The list still has its entry for a after the object is destroyed; Apply has to get past that
    // entry and reach b.
    E().Destroy(&a);
    headless.Frame();
    set.Apply(false);
    EXPECT_FALSE(b.activeSelf());
}

TEST_F(HelperTest, SetPositionPlacesEachAxisWithAnAsset) {
    auto x = std::make_shared<FloatAsset>("x");
    auto y = std::make_shared<FloatAsset>("y");
    SceneObject& parent = Object("parent");
    parent.transform().SetPosition(Vector3(10, 0, 0));
    SceneObject& moved = Object("moved");
    moved.transform().SetParent(&parent.transform());
    moved.transform().SetLocalPosition(Vector3(1, 2, 3));
    auto& setter = moved.AddComponent<SetPosition>();
    setter.x = x;
    setter.y = y;
    setter.local = true;
    setter.offsetX = V::Float(0.5f);
    setter.multiplierY = V::Float(2.f);
    x->Value(1.f);
    y->Value(-1.f);
    // x becomes 1 + 0.5 = 1.5 and y becomes -1 * 2 = -2. No asset is given for z, so it keeps its
    // 3.
    headless.Frame();
    EXPECT_EQ(moved.transform().localPosition(), Vector3(1.5f, -2.f, 3.f));
    x->Value(3.f);
    headless.Frame();
    EXPECT_EQ(moved.transform().localPosition(), Vector3(3.5f, -2.f, 3.f));
    setter.local = false;
    // The same sum is now a world position: with the parent at x = 10, the local x has to become
    // -6.5 for the world x to be 3.5.
    headless.Frame();
    EXPECT_EQ(moved.transform().position(), Vector3(3.5f, -2.f, 3.f));
}

struct CurrencyCase {
    std::string name;
    std::string value;
    std::string shown;
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the struct's
// namespace; without it a failure would print the raw bytes of the row.
void PrintTo(const CurrencyCase& c, std::ostream* os) {
    *os << c.name;
}

class CurrencyTest : public ::testing::TestWithParam<CurrencyCase> {};

TEST_P(CurrencyTest, ShowsMoneyAsThePlayerReadsIt) {
    EXPECT_EQ(ValueToTextSetter::FormatCurrency(GetParam().value), GetParam().shown);
}

// Whole numbers are grouped by thousands up to 9,999,999; from 10,000,000 on the value is shown in
// millions with the rest cut off, not rounded: 1234567890 gives 1,234M, where rounding would give
// 1,235M. A negative amount shows as 0. Text that is no whole number comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Helpers, CurrencyTest,
    ::testing::Values(CurrencyCase{"Zero", "0", "0"}, CurrencyCase{"Negative", "-5", "0"},
                      CurrencyCase{"One", "1", "1"}, CurrencyCase{"Thousands", "1234", "1,234"},
                      CurrencyCase{"LastBelowTenMillion", "9999999", "9,999,999"},
                      CurrencyCase{"TenMillion", "10000000", "10M"},
                      CurrencyCase{"Billions", "1234567890", "1,234M"},
                      CurrencyCase{"NotANumber", "abc", "abc"},
                      CurrencyCase{"Fraction", "12.5", "12.5"}),
    [](const ::testing::TestParamInfo<CurrencyCase>& i) { return i.param.name; });

TEST_F(HelperTest, ValueToTextSetterFollowsItsAsset) {
    auto tickets = std::make_shared<IntAsset>("tickets");
    auto name = std::make_shared<StringAsset>("player.name");
    tickets->Value(12345);
    name->Value(std::string("Ada"));
    auto& money = Object("money").AddComponent<engine::Text>();
    auto& label = Object("label").AddComponent<engine::Text>();
    SceneObject& holder = Object("setters");
    holder.AddComponentWith<ValueToTextSetter>([&](ValueToTextSetter& s) {
        s.asset = tickets;
        s.text = &money;
        s.formatCurrency = true;
    });
    holder.AddComponentWith<ValueToTextSetter>([&](ValueToTextSetter& s) {
        s.asset = name;
        s.text = &label;
    });
    EXPECT_EQ(money.text, "12,345");
    EXPECT_EQ(label.text, "Ada");
    tickets->Value(12'000'000);
    name->Value(std::string("Bo"));
    EXPECT_EQ(money.text, "12M");
    EXPECT_EQ(label.text, "Bo");
    E().Destroy(&holder);
    headless.Frame();
    tickets->Value(3);
    // The text keeps the last value shown, and the empty callback list proves that the destroyed
    // setter has unsubscribed rather than merely ignoring the write.
    EXPECT_EQ(money.text, "12M");
    EXPECT_EQ(tickets->evt.count(), 0u);
}

class DragTest : public HelperTest {
protected:
    // With dpi left at 0 the screen's size is unknown and the screen factor stays 1, which keeps
    // it out of the sums in the other tests. The components made here share the fixture's assets,
    // so two enabled ones would both write the same outputs.
    DragInput& Drag(float dpi = 0) {
        return Object("drag").AddComponentWith<DragInput>([&](DragInput& d) {
            d.isTouch = touching;
            d.sensitive = sensitive;
            d.outputX = outX;
            d.outputY = outY;
            d.limitXSpace = limitX;
            d.limitSensitive = limitSensitive;
            d.useLimitSensitive = useLimit;
            d.physicSizeFactor = sizeFactor;
            d.screenDpi = dpi;
        });
    }
    void Down(Vector2 p) { headless.Pointer(engine::PointerPhase::Down, p); }
    void Move(Vector2 p) { headless.Pointer(engine::PointerPhase::Move, p); }
    void Up(Vector2 p) { headless.Pointer(engine::PointerPhase::Up, p); }

    std::shared_ptr<BoolAsset> touching = std::make_shared<BoolAsset>("touching");
    std::shared_ptr<FloatAsset> sensitive = std::make_shared<FloatAsset>("sensitive");
    std::shared_ptr<FloatAsset> outX = std::make_shared<FloatAsset>("x");
    std::shared_ptr<FloatAsset> outY = std::make_shared<FloatAsset>("y");
    std::shared_ptr<FloatAsset> limitX = std::make_shared<FloatAsset>("limit.x");
    std::shared_ptr<FloatAsset> limitSensitive = std::make_shared<FloatAsset>("limit.sensitive");
    std::shared_ptr<BoolAsset> useLimit = std::make_shared<BoolAsset>("use.limit");
    std::shared_ptr<FloatAsset> sizeFactor = std::make_shared<FloatAsset>("size.factor");
};

TEST_F(DragTest, ADragMovesTheOutputsFromWhereTheyStarted) {
    sensitive->Value(10.f);
    limitX->Value(100.f);
    outX->Value(0.25f);
    DragInput& drag = Drag();
    Down({100, 500});
    EXPECT_EQ(drag.dragPhase, DragInput::Phase::Start);
    EXPECT_TRUE(touching->Value());
    EXPECT_EQ(outX->Value(), 0.25f) << "the first frame only starts the drag";
    // A tenth of the 1080-pixel screen width across, a fifth up.
    Move({208, 716});
    EXPECT_EQ(drag.dragPhase, DragInput::Phase::Update);
    // The 108 pixels across are 108 / 1080 = 0.1 of the width; times the sensitivity of 10 that
    // adds 1 to the starting 0.25. The 216 pixels up are divided by the width too: 0.2 * 10 = 2.
    EXPECT_NEAR(outX->Value(), 1.25f, 1e-5f);
    EXPECT_NEAR(outY->Value(), 2.f, 1e-5f);
    Up({208, 716});
    headless.Frame();
    EXPECT_EQ(drag.dragPhase, DragInput::Phase::None);
    EXPECT_FALSE(touching->Value());
    EXPECT_EQ(drag.dragDelta, Vector2());
    // The next drag starts from where the last one left the outputs.
    Down({500, 500});
    Move({446, 500});
    // 54 pixels to the left are -0.05 of the width, so x goes from 1.25 to 1.25 - 0.5 = 0.75.
    EXPECT_NEAR(outX->Value(), 0.75f, 1e-5f);
}

TEST_F(DragTest, TheSideLimitAndTheLimitSensitivityApply) {
    sensitive->Value(10.f);
    limitX->Value(0.5f);
    limitSensitive->Value(1.f);
    DragInput& drag = Drag();
    Down({100, 500});
    Move({208, 500});
    EXPECT_NEAR(outX->Value(), 0.5f, 1e-5f);
    useLimit->Value(true);
    EXPECT_EQ(drag.dragPhase, DragInput::Phase::None) << "switching the limit restarts the drag";
    // The wider limit leaves room to see which sensitivity is in use. The first move only starts
    // the new drag at 0.5; the second adds 0.1 * 1 = 0.1. The old sensitivity of 10 would give
    // 1.5, and counting both moves 0.7.
    limitX->Value(2.f);
    Move({316, 500});
    Move({424, 500});
    EXPECT_NEAR(outX->Value(), 0.6f, 1e-5f);
    // Unlike a lifted pointer, which leaves the outputs where they are, ForceEnd sets both back to
    // 0.
    drag.ForceEnd();
    EXPECT_EQ(outX->Value(), 0.f);
    EXPECT_EQ(outY->Value(), 0.f);
    EXPECT_EQ(drag.dragPhase, DragInput::Phase::None);
}

TEST_F(DragTest, TheScreenFactorComesFromTheScreensSize) {
    engine::ScopedLogCapture log;
    DragInput& unknown = Drag();
    headless.Frame();
    EXPECT_EQ(unknown.screenFactor, 1.f);
    EXPECT_EQ(log->Count("Unsupported screen - not enough info!"), 1u);
    DragInput& known = Drag(220);
    headless.Frame();
    EXPECT_NEAR(known.screenFactor, 1080.f / 220.f / 2.456332f, 1e-5f);
    EXPECT_EQ(log->Count("Unsupported screen - not enough info!"), 1u);
    // A large screen raises the sensitivity by up to twice.
    sensitive->Value(1.f);
    sizeFactor->Value(0.5f);
    limitX->Value(100.f);
    // Both components write the same outputs, so the first is switched off to leave one writer.
    unknown.SetEnabled(false);
    Down({0, 0});
    Move({108, 0});
    // The factor is about 1.9985; half of the 0.9985 above 1 is about 0.499, so the raise is about
    // 1.499 and the 0.1 of the width moved becomes about 0.15.
    EXPECT_NEAR(outX->Value(), 0.1f * (std::clamp((known.screenFactor - 1) * 0.5f, 0.f, 1.f) + 1),
                1e-5f);
}

class TriggerTest : public HelperTest {
protected:
    void SetUp() override {
        hit = std::make_shared<StringAsset>("hit.bar");
        hit->AddListenner(&notified, [this] { ++notified; });
        other = std::make_shared<StringAsset>("hit.other");
        other->AddListenner(&otherNotified, [this] { ++otherNotified; });
        SceneObject& hidden = Object("reward");
        hidden.SetActive(false);
        reward = &hidden;
        SceneObject& wall = Object("wall");
        wall.transform().SetPosition(Vector3(0, -3, 0));
        wallBox = &wall.AddComponentWith<engine::BoxCollider2D>([](engine::BoxCollider2D& box) {
            box.SetSize({10, 1});
            box.SetIsTrigger(true);
        });
        SceneObject& extra = Object("extra");
        extra.transform().SetPosition(Vector3(20, 0, 0));
        extraBox = &extra.AddComponent<engine::BoxCollider2D>();
        trigger = &wall.AddComponentWith<ColliderTrigger>([this](ColliderTrigger& t) {
            t.deactivate = {extraBox};
            t.activate = {reward};
            // The order of the records matters. For the tag Bar the first record has no asset, the
            // second leads to hit and the last to other; a contact is expected to give one log
            // line and a single notice, on hit, so the search has to stop before bar.late.
            t.infos = {{"Pet", "pet", other},
                       {"Bar", "bar.none", nullptr},
                       {"Bar", "bar", hit},
                       {"Bar", "bar.late", other}};
        });
        trigger->onForceHit.Add([this] { ++forced; });
    }
    // A plank tagged `tag` dropped from above the wall.
    void Drop(const char* tag) {
        SceneObject& plank = Object("plank");
        plank.SetTag(tag);
        plank.transform().SetPosition(Vector3(0, 0, 0));
        plank.AddComponent<engine::Rigidbody2D>();
        plank.AddComponent<engine::BoxCollider2D>().SetSize({2, 0.4f});
    }

    std::shared_ptr<StringAsset> hit, other;
    int notified = 0, otherNotified = 0, forced = 0;
    SceneObject* reward = nullptr;
    engine::BoxCollider2D* wallBox = nullptr;
    engine::BoxCollider2D* extraBox = nullptr;
    ColliderTrigger* trigger = nullptr;
};

TEST_F(TriggerTest, ASensorContactNotifiesTheFirstRecordOfTheTag) {
    engine::ScopedLogCapture log;
    Drop("Bar");
    // The bound of 600 ends the wait if no contact comes, and ASSERT then stops the test before
    // the checks that depend on it.
    ASSERT_TRUE(headless.RunUntil([this] { return forced > 0; }, 600));
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(otherNotified, 0);
    EXPECT_EQ(log->Count("No trigger for tag <Bar>"), 1u);
    EXPECT_FALSE(extraBox->enabled());
    EXPECT_TRUE(reward->activeSelf());
    // Enabling the component again switches the listed colliders back on.
    trigger->SetEnabled(false);
    trigger->SetEnabled(true);
    EXPECT_TRUE(extraBox->enabled());
}

TEST_F(TriggerTest, AnUnlistedTagOnlyRunsTheCommonReaction) {
    Drop("Untagged");
    ASSERT_TRUE(headless.RunUntil([this] { return forced > 0; }, 600));
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(otherNotified, 0);
    EXPECT_TRUE(reward->activeSelf());
}

} // namespace
