#include "engine/backend/sdl/Letterbox.h"

#include <gtest/gtest.h>

using engine::Letterbox;
using engine::RectInt;
using engine::Vector2;

TEST(Letterbox, FitsTheLargestNineBySixteenViewCentred) {
    struct Case {
        int w, h;
        RectInt view;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      // exactly 9:16
        {1000, 960, {230, 0, 540, 960}},   // wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},   // tall: bars above and below
        {1920, 1080, {656, 0, 608, 1080}}, // a landscape monitor
        {541, 960, {0, 0, 541, 960}},      // no bar of a single pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        EXPECT_EQ(Letterbox::Fit(c.w, c.h).view, c.view);
    }
}

TEST(Letterbox, MapsOutputPointsIntoTheViewWithYUp) {
    const Letterbox box = Letterbox::Fit(1000, 960); // view at x 230..770
    ASSERT_TRUE(box.ToView({500, 480}));
    EXPECT_EQ(*box.ToView({500, 480}), Vector2(270, 480));
    EXPECT_EQ(*box.ToView({230, 0}), Vector2(0, 960));   // top-left corner of the view
    EXPECT_EQ(*box.ToView({769, 959}), Vector2(539, 1)); // bottom-right pixel
    EXPECT_FALSE(box.ToView({229, 480}));                // on the left bar
    EXPECT_FALSE(box.ToView({770, 480}));                // on the right bar
    EXPECT_EQ(box.ToViewClamped({100, 480}), Vector2(0, 480));
    EXPECT_EQ(box.ToViewClamped({900, -5}), Vector2(540, 960));
}
