// Transforms: parenting, world and local values, Euler angles.

#include "engine/backend/null/Headless.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST(TransformTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0},       {35, 0, 0},     {0, 0, 90},   {10, 20, 30},
                             {0, 270, 0},     {300, 45, 170}, {80, 0, 359}, {90, 0, 30},
                             {0, 0, -59.04f}, {0, 0, -0.0f}};
    for (Vector3 e : cases) {
        const Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        Quaternion again = Quaternion::Euler(back);
        EXPECT_LT(Quaternion::Angle(again, q), 0.01f) << e.x << "," << e.y << "," << e.z;
        // The z angle alone is the same float, bit for bit (bodies are placed with it).
        EXPECT_EQ(std::bit_cast<uint32_t>(q.zAngle()), std::bit_cast<uint32_t>(back.z))
            << e.x << "," << e.y << "," << e.z;
    }
    // Rotation about z turns x towards y (counter-clockwise seen from the camera).
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0});
    EXPECT_NEAR(Quaternion::Euler(35, 0, 120).zAngle(), 120.0f, 1e-3f);
}

// Euler is the product of the three turns AngleAxis makes, bit for bit, whichever of them are
// zero (a turn of +0 is skipped, one of -0 is not).
TEST(TransformTest, EulerIsTheProductOfItsThreeTurnsBitForBit) {
    const Vector3 cases[] = {{0, 0, 0},     {0, 0, -0.0f},  {-0.0f, 0, 0}, {0, 0, 35.5f},
                             {0, 0, -120},  {35, 0, 0},     {0, 270, 0},   {10, 20, 30},
                             {0, -0.0f, 7}, {300, 45, 170}, {80, 0, 359}};
    const auto bits = [](Quaternion q) {
        return std::array<uint32_t, 4>{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
                                       std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)};
    };
    for (Vector3 e : cases) {
        const Quaternion product = Quaternion::AngleAxis(e.y, {0, 1, 0}) *
                                   Quaternion::AngleAxis(e.x, {1, 0, 0}) *
                                   Quaternion::AngleAxis(e.z, {0, 0, 1});
        EXPECT_EQ(bits(Quaternion::Euler(e)), bits(product)) << e.x << "," << e.y << "," << e.z;
    }
}

// Normalising gives what dividing by the length gives, bit for bit, whether or not the
// quaternion is already of length 1 (identity, -0 parts, half turns) or far from it.
TEST(TransformTest, NormalisingMatchesDividingByTheLengthBitForBit) {
    const Quaternion cases[] = {Quaternion::identity(),
                                {-0.0f, 0, -0.0f, 1},
                                {0, 0, 1, 0},
                                {0, 0, -0.0f, -1},
                                {0.5f, 0.5f, 0.5f, 0.5f},
                                Quaternion::Euler(0, 0, 35.5f),
                                Quaternion::Euler(10, 20, 30),
                                {0, 0, 0.6f, 0.8f},
                                {0, 0, 2, 0},
                                {1, 2, 3, 4},
                                {0, 0, 0.3f, 0.9f},
                                {-0.0f, 0, 0, 1.0000001f}};
    const auto bits = [](Quaternion q) {
        return std::array<uint32_t, 4>{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
                                       std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)};
    };
    for (const Quaternion& q : cases) {
        const float m = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        const Quaternion divided{q.x / m, q.y / m, q.z / m, q.w / m};
        EXPECT_EQ(bits(q.normalized()), bits(divided))
            << q.x << "," << q.y << "," << q.z << "," << q.w;
    }
}

// A piece placed under a turned parent gets the local rotation the inverse turn gives, bit for
// bit, however often the same turns come and whichever sign their zero parts have.
TEST(TransformTest, PlacingUnderATurnedParentMatchesTheInverseTurnBitForBit) {
    Headless h;
    Engine& e = h.engine();
    const Quaternion turns[] = {Quaternion::Euler(0, 0, 30),
                                Quaternion::Euler(0, 0, -45),
                                Quaternion::Euler(0, 0, 30),
                                {-0.0f, 0, -0.0f, 1},
                                {0, 0, 0, -1},
                                {-0.0f, -0.0f, 0, -1},
                                Quaternion::Euler(0, 0, -45)};
    const Quaternion placed[] = {
        Quaternion::identity(), Quaternion::Euler(0, 0, 30), {0, 0, -0.0f, 1}};
    const auto bits = [](Quaternion q) {
        return std::array<uint32_t, 4>{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
                                       std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)};
    };
    for (int round = 0; round < 2; ++round)
        for (const Quaternion& turn : turns)
            for (const Quaternion& q : placed) {
                SceneObject& parent = e.CreateObject("parent");
                parent.transform().SetLocalRotation(turn);
                SceneObject& child = e.CreateObject("child", &parent.transform());
                child.transform().SetPositionAndRotation({1, 2, 0}, q);
                const Quaternion expected =
                    (Quaternion::Inverse(parent.transform().rotation()) * q.normalized())
                        .normalized();
                // An unturned parent and an unturned piece keep the piece's own rotation.
                const bool plain = bits(turn) == bits(Quaternion::identity()) &&
                                   bits(q) == bits(Quaternion::identity());
                EXPECT_EQ(bits(child.transform().localRotation()), bits(plain ? q : expected))
                    << turn.x << "," << turn.y << "," << turn.z << "," << turn.w << " / " << q.z;
            }
}

TEST(TransformTest, ParentingComposesAndKeepsWorldPose) {
    Headless h;
    Engine& e = h.engine();
    SceneObject& parent = e.CreateObject("parent");
    parent.transform().SetPosition({2, 1, 0});
    parent.transform().SetRotation(Quaternion::Euler(0, 0, 90));
    parent.transform().SetLocalScale({2, 2, 1});
    SceneObject& child = e.CreateObject("child", &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    ExpectNear(child.transform().position(), {2, 3, 0});
    ExpectNear(child.transform().lossyScale(), {2, 2, 1});
    ExpectNear(parent.transform().InverseTransformPoint({2, 3, 0}), {1, 0, 0});

    // Reparenting keeps the world pose; moving the parent moves the child.
    child.transform().SetParent(nullptr);
    ExpectNear(child.transform().position(), {2, 3, 0});
    EXPECT_NEAR(child.transform().eulerAngles().z, 90, 1e-3f);
    child.transform().SetParent(&parent.transform());
    parent.transform().Translate({0, -1, 0});
    ExpectNear(child.transform().position(), {2, 2, 0});
    child.transform().SetPosition({0, 0, 0});
    ExpectNear(child.transform().localPosition(),
               parent.transform().InverseTransformPoint({0, 0, 0}));

    // Sibling order and lookups.
    SceneObject& second = e.CreateObject("second", &parent.transform());
    second.transform().SetAsFirstSibling();
    EXPECT_EQ(parent.transform().GetChild(0), &second.transform());
    EXPECT_EQ(parent.transform().Find("child"), &child.transform());
    EXPECT_TRUE(child.transform().IsChildOf(parent.transform()));
    parent.transform().SetParent(&child.transform()); // a cycle is refused
    EXPECT_EQ(parent.transform().parent(), nullptr);
}

// The inverse a transform keeps for placing children follows every move above it as well as its
// own, and an unrotated transform maps points as its position and scale alone say.
TEST(TransformTest, WorldToLocalFollowsMovesAboveIt) {
    Headless h;
    Engine& e = h.engine();
    SceneObject& top = e.CreateObject("top");
    SceneObject& middle = e.CreateObject("middle", &top.transform());
    SceneObject& child = e.CreateObject("child", &middle.transform());
    middle.transform().SetLocalPosition({1, 0, 0});
    ExpectNear(middle.transform().InverseTransformPoint({3, 0, 0}), {2, 0, 0});

    top.transform().SetPosition({0, 5, 0});
    ExpectNear(middle.transform().InverseTransformPoint({3, 5, 0}), {2, 0, 0});
    top.transform().SetLocalScale({2, 2, 1});
    ExpectNear(middle.transform().InverseTransformPoint({4, 5, 0}), {1, 0, 0});
    top.transform().SetRotation(Quaternion::Euler(0, 0, 90));
    ExpectNear(middle.transform().InverseTransformPoint({0, 9, 0}), {1, 0, 0});

    child.transform().SetPosition({0, 9, 0});
    ExpectNear(child.transform().localPosition(), {1, 0, 0});
    ExpectNear(child.transform().position(), {0, 9, 0});

    SceneObject& flat = e.CreateObject("flat");
    flat.transform().SetPosition({1.5f, -2.25f, 0});
    flat.transform().SetLocalScale({0.5f, 4, 1});
    const Vector3 p = flat.transform().TransformPoint({2, 0.25f, 0});
    EXPECT_EQ(p.x, 2.5f);
    EXPECT_EQ(p.y, -1.25f);
    EXPECT_EQ(p.z, 0.0f);
}
