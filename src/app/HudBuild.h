#pragma once
// Building blocks of the game's screens on the 1080 x 1920 canvas: elements placed by anchor,
// images in the game's art, outlined labels and buttons.

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace hud {

// The dark brown of outlines and body text.
inline constexpr engine::Color kInk{0x5A / 255.f, 0x34 / 255.f, 0x18 / 255.f, 1};

// Anchors in the parent: the middle of its top edge, of its bottom edge, and its centre.
inline constexpr engine::Vector2 kTop{0.5f, 1};
inline constexpr engine::Vector2 kBottom{0.5f, 0};
inline constexpr engine::Vector2 kCentre{0.5f, 0.5f};

// A canvas at the reference resolution with the screen manager's match rule.
engine::Canvas& AddCanvas(engine::Engine& engine, const char* name, int order);
engine::RectTransform& Place(engine::SceneObject& o, engine::Vector2 anchor,
                             engine::Vector2 position, engine::Vector2 size);
engine::Image& AddImage(engine::Transform& parent, const char* name, const char* sprite,
                        engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                        bool sliced = false);
// The smallest size a label of `fontSize` shrinks to when its text does not fit: half, and never
// below 16 canvas units unless asked for smaller.
int SmallestFit(int fontSize);
// Centred on one line, in the game's font, outlined in ink when `outline` is above 0. Text too
// wide for the box shrinks to fit it (down to SmallestFit) instead of running over or wrapping.
engine::Text& AddLabel(engine::Transform& parent, const char* name, std::string text,
                       engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                       int fontSize, engine::Color colour = engine::Color::white(),
                       float outline = 0, const char* font = "Lato-Black");
engine::Button& AddButton(engine::Transform& parent, const char* name, const char* sprite,
                          engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                          bool sliced = true);

} // namespace hud
