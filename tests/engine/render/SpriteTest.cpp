// Sprites: the size and sprite attributes read from SVG art, the library by name, pixel sprites.

#include "engine/render/Sprite.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;

namespace {

// Runs ReadSvgSpriteInfo on documents held in strings, so no file is needed. For rows that must
// fail, just the return value is checked.
TEST(SpriteTest, ReadsSizeAndSpriteAttributesFromTheSvgRoot) {
    struct Case {
        const char* svg;
        bool ok;
        Vector2 size;
        Vector2 pivot = {0.5f, 0.5f};
        SpriteBorder border = {};
        float ppu = 100;
    };
    // CSS units count 96 pixels to the inch, so 72pt and 1in both give 96. A viewBox supplies the
    // size when width and height are absent. An unusable data-ppu or data-pivot keeps its default
    // and the read still succeeds, while a percentage width, a lone width, another root element or
    // an unclosed tag fails it.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="40"/>)", true, {120, 40}},
        {R"(<?xml version="1.0"?><!-- art --><!DOCTYPE svg><svg width='64px' height="32px"
             data-border="10 4 12, 6" data-pivot="0.5 0" data-ppu="200"><rect/></svg>)",
         true,
         {64, 32},
         {0.5f, 0},
         {10, 4, 12, 6},
         200},
        {R"(<svg viewBox="0 0 300 150"></svg>)", true, {300, 150}},
        {R"(<svg width="72pt" height="1in"></svg>)", true, {96, 96}},
        {R"(<svg:svg width="8" height="8" data-ppu="-3" data-pivot="oops"/>)", true, {8, 8}},
        {R"(<svg width="50%" height="10"></svg>)", false, {}},
        {R"(<svg width="10"></svg>)", false, {}},
        {R"(<html width="10" height="10"></html>)", false, {}},
        {R"(<svg width="10" height="10)", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        SpriteDesc d;
        ASSERT_EQ(ReadSvgSpriteInfo(c.svg, d), c.ok);
        if (!c.ok) continue;
        EXPECT_NEAR(d.pixelSize.x, c.size.x, 1e-3);
        EXPECT_NEAR(d.pixelSize.y, c.size.y, 1e-3);
        EXPECT_EQ(d.pivot, c.pivot);
        EXPECT_EQ(d.border, c.border);
        EXPECT_EQ(d.pixelsPerUnit, c.ppu);
    }
}

TEST(SpriteTest, BordersStayInsideTheSpriteAndBoundsFollowThePixelsPerUnit) {
    SpriteDesc d;
    d.pixelSize = {50, 20};
    d.pixelsPerUnit = 0; // not a usable value: the default holds
    // Each side is clamped on its own: the first and third to the width of 50, the others to the
    // height of 20. Opposite sides may still add up to more than the sprite, as 20 + 4 does here.
    d.border = {-5, 30, 60, 4};
    Sprite s(d);
    EXPECT_EQ(s.border(), (SpriteBorder{0, 20, 50, 4}));
    // 50 / 100 and 20 / 100, which shows that 100 pixels per unit replaced the 0.
    EXPECT_EQ(s.boundsSize(), (Vector2{0.5f, 0.2f}));
}

// Asset root and sprite cache are shared by the whole process, so the fixture points them at its
// own directory and restores the root afterwards.
class SpriteLibraryTest : public ::testing::Test {
protected:
    SpriteLibraryTest() {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("boltwood-sprites-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "sprites");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a lookup reads it.
        std::ofstream(dir_ / "sprites" / "bolt.svg")
            << R"(<svg width="80" height="90" data-pivot="0.5 0.25"><circle r="4"/></svg>)";
        // No width, height or viewBox, so there is no size to read.
        std::ofstream(dir_ / "sprites" / "broken.svg") << "<svg><g/></svg>";
        Assets::SetRoot(dir_.string());
        Sprites::ClearCache();
    }
    ~SpriteLibraryTest() override {
        Assets::SetRoot(previous_);
        Sprites::ClearCache();
        std::filesystem::remove_all(dir_);
    }
    // Initialized before the constructor body runs, so it holds the root from before SetRoot.
    std::string previous_ = Assets::Root();
    std::filesystem::path dir_;
};

TEST_F(SpriteLibraryTest, LoadsByNameOnceAndReportsEachMissingLookup) {
    SpriteRef bolt = Sprites::Get("bolt");
    ASSERT_TRUE(bolt);
    EXPECT_EQ(bolt->name(), "bolt");
    EXPECT_EQ(bolt->pixelSize(), (Vector2{80, 90}));
    EXPECT_EQ(bolt->pivot(), (Vector2{0.5f, 0.25f}));
    EXPECT_EQ(bolt->path(), (dir_ / "sprites" / "bolt.svg").string());
    // Compares pointers: the second lookup must return the same object, not an equal copy.
    EXPECT_EQ(Sprites::Get("bolt"), bolt);

    ScopedLogCapture log;
    // The path with ".." would lead back to the existing bolt.svg, so it has to be refused for its
    // form.
    for (const char* name : {"nope", "broken", "../sprites/bolt", ""})
        EXPECT_FALSE(Sprites::Get(name)) << name;
    EXPECT_EQ(log->Count(LogLevel::Error), 4u);
    EXPECT_EQ(log->Count("[Sprites] Missing sprite: nope"), 1u);
    // A failed lookup is reported again on every call, so the count goes from 1 to 2.
    EXPECT_FALSE(Sprites::Get("nope"));
    EXPECT_EQ(log->Count("[Sprites] Missing sprite: nope"), 2u);
}

TEST(SpriteTest, PixelSpritesKeepTheirPixelsAndRefuseAWrongSize) {
    // Four bytes a pixel: 2 x 1 pixels take 8. At 50 pixels per unit the bounds are 2 / 50 by 1 /
    // 50.
    SpriteRef s = Sprites::FromPixels("piece", 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}, 50, {0, 0});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->pixels().size(), 8u);
    EXPECT_TRUE(s->path().empty());
    EXPECT_EQ(s->boundsSize(), (Vector2{0.04f, 0.02f}));

    ScopedLogCapture log;
    EXPECT_FALSE(Sprites::FromPixels("short", 2, 2, {1, 2, 3}));
    // Zero bytes do match a 0 x 0 size, so this one must be refused for the size itself.
    EXPECT_FALSE(Sprites::FromPixels("empty", 0, 0, {}));
    EXPECT_EQ(log->Count(LogLevel::Error), 2u);
}

} // namespace
