/*
 * Checks that a texture cache shares pictures between requests and lets old ones go. The cache
 * hands new pictures to its store through Keep and gives them up through Drop, so the store's set
 * of ids shows what is alive at any moment. Sprites are asked for by scale, text by style and
 * string, and an equal id in two answers means that one picture served both.
 */
#include "engine/backend/sdl/TextureCache.h"

#include "SdlTestSupport.h"
#include "engine/render/Sprite.h"

#include <SDL2/SDL.h>

#include <fstream>
#include <set>

using namespace engine;

namespace {

// Keeps nothing but the ids it holds.
class CountingStore : public TextureCache::Store {
public:
    bool Keep(TextureId id, SDL_Surface& picture) override {
        held.insert(id);
        lastWidth = picture.w;
        return true;
    }
    void Drop(TextureId id) override { held.erase(id); }
    std::set<TextureId> held;
    int lastWidth = 0;
};

} // namespace

TEST(TextureCache, SvgSpritesRasteriseInQuarterOctaveSteps) {
    sdltest::TempFolder temp;
    const Sprite sprite = sdltest::GreenSvgSprite(temp, "box");
    CountingStore store;
    TextureCache cache(store, {});

    const TextureInfo one = cache.SpriteTexture(sprite, 1.0f);
    EXPECT_EQ(one.width, 40);
    EXPECT_EQ(one.height, 20);
    // Anything up to the next step takes one picture, so resizing a window does not thrash.
    const TextureInfo a = cache.SpriteTexture(sprite, 1.05f);
    // Both scales lie above 1 and below 2^(1/4), about 1.189, so they round up to the same step
    // and share a picture.
    const TextureInfo b = cache.SpriteTexture(sprite, 1.18f);
    EXPECT_EQ(a.id, b.id);
    EXPECT_NE(a.id, one.id);
    EXPECT_EQ(a.width, 48); // 40 * 2^(1/4), rounded up
    EXPECT_EQ(store.held.size(), 2u);
}

TEST(TextureCache, PixelSpritesAreMadeOnceWhateverTheScale) {
    CountingStore store;
    TextureCache cache(store, {});
    // Two by two pixels of four bytes each make the 16 bytes.
    auto dot = Sprites::FromPixels("dot", 2, 2, std::vector<uint8_t>(16, 255));
    const TextureInfo first = cache.SpriteTexture(*dot, 3);
    EXPECT_EQ(first.width, 2);
    EXPECT_EQ(cache.SpriteTexture(*dot, 0.5f).id, first.id);
    EXPECT_EQ(store.held.size(), 1u);
}

TEST(TextureCache, TextMatchesItsMeasureAndAChangingTimerKeepsMemoryBounded) {
    CountingStore store;
    TextureCache::Budget budget;
    budget.textEntries = 8;
    TextureCache cache(store, budget);
    TextStyle style;
    style.pixelSize = 24;
    style.outlineWidth = 2;
    const Vector2 size = cache.MeasureText(style, "12:34");
    const TextureInfo text = cache.TextTexture(style, "12:34");
    ASSERT_NE(text.id, 0u) << "the shipped font is missing";
    EXPECT_EQ(static_cast<float>(text.width), size.x);
    EXPECT_EQ(static_cast<float>(text.height), size.y);
    EXPECT_EQ(cache.TextTexture(style, "12:34").id, text.id);

    for (int second = 0; second < 100; ++second) {
        cache.BeginFrame();
        const TextureInfo shown = cache.TextTexture(style, std::to_string(second));
        EXPECT_NE(shown.id, 0u);
        EXPECT_TRUE(cache.Use(shown.id)); // what this frame shows stays
        // Each number is a new string, so without dropping the store would end with 101 ids; it
        // may pass the budget of 8 by one.
        EXPECT_LE(store.held.size(), budget.textEntries + 1);
    }
    // Last asked for before the loop, this text had to make room for the newer ones.
    EXPECT_FALSE(cache.Use(text.id)); // long gone
}
