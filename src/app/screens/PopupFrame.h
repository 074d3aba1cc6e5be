#pragma once
// The one look of the game's popups on the 1080 x 1920 canvas: a dim over the screen that takes
// presses, a wooden panel with a red title ribbon (its title in capitals) and a round close button,
// and buttons with the press feedback (sound, haptic, shrink).
//
//   popup::Frame f = popup::Build(root, 40, "PAUSED", {860, 1100});
//   engine::Button& ok = popup::AddTextButton(*f.panel, "OK", "button_green", "OK",
//                                             {0.5f, 0}, {0, 130}, {380, 140});

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace popup {

struct Frame {
    engine::Canvas* canvas = nullptr;
    // The canvas object's own image, over the whole screen.
    engine::Image* dim = nullptr;
    // The panel: the one direct child of the canvas, so screen transitions move it; lay the
    // content out inside it.
    engine::Transform* panel = nullptr;
    engine::Text* title = nullptr;   // none without a title
    engine::Button* close = nullptr; // none without a close button
};

// Sorting orders of the screen canvases, bottom to top.
inline constexpr int kOrderScreen = 30; // full screens (loading is above every popup)
inline constexpr int kOrderPopup = 40;
inline constexpr int kOrderPopupOver = 50; // popups opened over popups
inline constexpr int kOrderDeveloper = 70;
inline constexpr int kOrderLoading = 90;

// A canvas (with the screen manager's match rule) on `root`, the dim, the panel of `size` at the
// canvas centre plus `offset`, the ribbon when `title` is not empty and the close button when
// `withClose`.
Frame Build(engine::SceneObject& root, int sortingOrder, const std::string& title,
            engine::Vector2 size, bool withClose = true, engine::Vector2 offset = {});

// A button in the game's art with a centred white outlined label and the press feedback.
engine::Button& AddTextButton(engine::Transform& parent, const char* name, const char* sprite,
                              const std::string& label, engine::Vector2 anchor,
                              engine::Vector2 position, engine::Vector2 size, int fontSize = 56);
// The press feedback on a button made some other way.
void AddPressEffect(engine::Button& button);
// Body text in ink on cream, wrapped into its width; text too long for the box shrinks (down to
// three fifths of `fontSize`) so every line stays inside it.
engine::Text& AddBodyText(engine::Transform& parent, const char* name, const std::string& text,
                          engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                          int fontSize = 46);

} // namespace popup
