// Fullscreen and back: the window gets its windowed size again and the view is laid out for it.

#include "engine/backend/sdl/WindowedSize.h"
#include "SdlTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using engine::ScreenSize;
using engine::WindowedSize;

TEST(WindowedSizeTest, GivesBackTheSizeFromBeforeTheFirstEntryOnce) {
    WindowedSize size;
    EXPECT_EQ(size.Leave(), std::nullopt);
    size.Enter({540, 960});
    // Entering again while fullscreen sees the desktop's size, which is not the one to keep.
    size.Enter({1920, 1080});
    const std::optional<ScreenSize> windowed = size.Leave();
    ASSERT_TRUE(windowed);
    EXPECT_EQ(windowed->width, 540);
    EXPECT_EQ(windowed->height, 960);
    EXPECT_EQ(size.Leave(), std::nullopt);

    size.Enter({700, 960});
    size.Cancel();
    EXPECT_EQ(size.Leave(), std::nullopt);
}

TEST(SdlFullscreenTest, FullscreenTwiceGivesTheWholeViewBackToTheWindow) {
    auto backend = sdltest::OffscreenBackend(540, 960);
    ASSERT_TRUE(backend);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        backend->SetFullscreen(true);
        EXPECT_TRUE(backend->fullscreen());
        backend->SetFullscreen(false);
        EXPECT_FALSE(backend->fullscreen());
        const engine::RectInt view = backend->letterbox().view;
        EXPECT_EQ(view.x, 0);
        EXPECT_EQ(view.y, 0);
        EXPECT_EQ(view.width, 540);
        EXPECT_EQ(view.height, 960);
        EXPECT_EQ(backend->screen().width, 540);
        EXPECT_EQ(backend->screen().height, 960);
    }
}
