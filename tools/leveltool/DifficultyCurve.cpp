/*
 * Draws the difficulty curve of a list of stages into a picture, using the engine's own canvas,
 * images and texts. DrawCurve asks for a one-frame screenshot and hands over a callback; inside it
 * Draw builds a Chart, which makes a canvas and then adds boxes and labels to it in pixels. Draw
 * first finds the largest values to scale the two axes, then lays out the grid, one row per stage
 * and the key. The order of creation matters, as later boxes are meant to lie over earlier ones,
 * starting with the panel.
 */
#include "DifficultyCurve.h"

#include "engine/backend/sdl/SdlScreenshot.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/UiScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace leveltool {

namespace {

// The palette of docs/art-ui.md.
engine::Color Hex(unsigned rgb) {
    // Each 8-bit channel is scaled to 0..1 with full opacity: 0xFFF9EA gives 1, 249 / 255 = 0.976
    // and 234 / 255 = 0.918.
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255,
            static_cast<float>((rgb >> 8) & 0xFF) / 255, static_cast<float>(rgb & 0xFF) / 255, 1};
}
const engine::Color kPanel = Hex(0xFFF9EA);
const engine::Color kShade = Hex(0xEBC88A);
const engine::Color kInk = Hex(0x5A3418);
const engine::Color kNormal = Hex(0x5BCB3C);
const engine::Color kHard = Hex(0xF2545B);
const engine::Color kStates = Hex(0x3FA9F5);
const engine::Color kStatesDark = Hex(0x1F6FB5);
const engine::Color kMissing = Hex(0xB5AEA4);

class Chart {
public:
    Chart(engine::Engine& engine, int width, int height) : width_(width), height_(height) {
        engine::SceneObject& root = engine.CreateObject("Curve");
        // No scaler: the canvas units are the picture's pixels.
        root.AddComponent<engine::Canvas>();
        root_ = &root.transform();
    }

    // A plain rectangle, lower-left corner at (x, y) in pixels from the picture's lower left.
    void Box(float x, float y, float w, float h, engine::Color colour) {
        engine::SceneObject& box = scenes::PlaceBox("Box", *root_, {x, y}, {w, h});
        box.AddComponent<engine::Image>().SetColor(colour);
    }

    // x is the text's centre, left edge or right edge, depending on anchor; y is its middle. With
    // x = 500 and w = 400 the box starts at 300, 500 or 100. Both overflow modes let a text longer
    // than its box run on instead of being wrapped or cut.
    void Label(const std::string& text, float x, float y, int size, engine::Color colour,
               engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter, float w = 400) {
        const float h = static_cast<float>(size) * 1.6f;
        float left = x - w / 2;
        if (anchor == engine::TextAnchor::MiddleLeft) left = x;
        if (anchor == engine::TextAnchor::MiddleRight) left = x - w;
        engine::SceneObject& box = scenes::PlaceBox("Label", *root_, {left, y - h / 2}, {w, h});
        auto& label = box.AddComponent<engine::Text>();
        label.text = text;
        label.fontSize = size;
        label.alignment = anchor;
        label.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
        label.verticalOverflow = engine::VerticalWrapMode::Overflow;
        label.SetColor(colour);
    }

    float width() const { return static_cast<float>(width_); }
    float height() const { return static_cast<float>(height_); }

private:
    int width_, height_;
    engine::Transform* root_ = nullptr;
};

// A round step for the axis: 1, 2 or 5 times a power of ten, about `span / 5`.
double Step(double span) {
    // For a span of 60 the rough step is 12 and the power 10, so 1 * 10 is too small and 2 * 10 =
    // 20 is taken. The floor of 1 keeps the step from falling below 1 for small counts.
    const double rough = std::max(span / 5, 1.0);
    const double power = std::pow(10, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= rough) return m * power;
    return 10 * power;
}

// Portrait, as the game's window is: stages run down the page in play order, the moves of the
// shortest win as bars to the right (lower axis), the states tried as dots (upper axis).
void Draw(engine::Engine& engine, const std::vector<CurvePoint>& points, int w, int h) {
    Chart chart(engine, w, h);
    const float width = chart.width(), height = chart.height();
    const int text = std::max(12, w / 36);
    chart.Box(0, 0, width, height, kPanel);
    const float left = width * 0.14f, right = width * 0.94f;
    const float bottom = height * 0.09f, top = height * 0.86f;
    chart.Label("Difficulty curve", width / 2, height * 0.955f, text * 3 / 2, kInk,
                engine::TextAnchor::MiddleCenter, width);

    // Starting at 1 keeps both axis tops above 0, so an empty list or one with no values doesn't
    // lead to a division by zero further down.
    int most = 1, mostStates = 1;
    for (const CurvePoint& p : points) {
        most = std::max(most, p.moves.value_or(0));
        mostStates = std::max(mostStates, p.states.value_or(0));
    }
    const double moveStep = Step(most), stateStep = Step(mostStates);
    // The top is the next multiple of the step: for 37 moves the step is 10 and the top 40, so the
    // six grid lines read 0, 8, 16 and so on up to 40.
    const double moveTop = std::ceil(most / moveStep) * moveStep;
    const double stateTop = std::ceil(mostStates / stateStep) * stateStep;
    for (int i = 0; i <= 5; ++i) {
        const float x = left + (right - left) * static_cast<float>(i) / 5;
        chart.Box(x - 1, bottom, 2, top - bottom, kShade);
        chart.Label(fmt::format("{:g}", moveTop * i / 5), x, bottom - text * 0.9f, text, kInk);
        chart.Label(fmt::format("{:g}", stateTop * i / 5), x, top + text * 0.9f, text, kStatesDark);
    }
    chart.Label("moves of the shortest win", (left + right) / 2, bottom - text * 2.2f, text, kInk,
                engine::TextAnchor::MiddleCenter, width);
    chart.Label("states tried by leveltool solve", (left + right) / 2, top + text * 2.2f, text,
                kStatesDark, engine::TextAnchor::MiddleCenter, width);

    // At least 1, so an empty list still has a slot height.
    const size_t n = std::max<size_t>(points.size(), 1);
    const float slot = (top - bottom) / static_cast<float>(n);
    const float bar = slot * 0.62f, dot = std::max(6.0f, std::min(slot * 0.45f, text * 0.8f));
    const int small = std::max(10, std::min(text, static_cast<int>(slot * 0.7f)));
    for (size_t i = 0; i < points.size(); ++i) {
        const CurvePoint& p = points[i];
        // y grows upwards, so the first stage gets the row at the top.
        const float y = top - slot * (static_cast<float>(i) + 0.5f);
        if (p.moves) {
            // moveTop is a double, so this is no integer division. The minimum of 2 pixels below
            // keeps a win in 0 moves visible as a bar.
            const float length = (right - left) * static_cast<float>(*p.moves / moveTop);
            chart.Box(left, y - bar / 2, std::max(length, 2.0f), bar, p.hard ? kHard : kNormal);
        } else {
            chart.Label("?", left + text, y, small, kMissing);
        }
        if (p.states) {
            const float x = left + (right - left) * static_cast<float>(*p.states / stateTop);
            chart.Box(x - dot / 2, y - dot / 2, dot, dot, kStatesDark);
            // The lighter square leaves a dark rim of 2 pixels; the dot is at least 6 wide, so at
            // least 2 remain inside.
            chart.Box(x - dot / 2 + 2, y - dot / 2 + 2, dot - 4, dot - 4, kStates);
        }
        chart.Label(p.stage, left - text * 0.5f, y, small, kInk, engine::TextAnchor::MiddleRight,
                    left);
    }
    // The key.
    const float keyY = height * 0.025f;
    const float unit = static_cast<float>(text);
    chart.Box(left, keyY - unit / 2, unit, unit, kNormal);
    chart.Label("normal stage", left + unit * 1.4f, keyY, text, kInk,
                engine::TextAnchor::MiddleLeft);
    chart.Box(left + unit * 9, keyY - unit / 2, unit, unit, kHard);
    chart.Label("hard stage", left + unit * 10.4f, keyY, text, kInk,
                engine::TextAnchor::MiddleLeft);
    chart.Box(left + unit * 17, keyY - unit / 2, unit, unit, kStatesDark);
    chart.Label("states tried", left + unit * 18.4f, keyY, text, kInk,
                engine::TextAnchor::MiddleLeft);
}

} // namespace

bool DrawCurve(const std::vector<CurvePoint>& points, const CurveOptions& options,
               std::string& error) {
    engine::ScreenshotOptions shot;
    shot.path = options.path;
    shot.width = options.width;
    shot.height = options.height;
    shot.frames = 1;
    return engine::RenderScreenshot(
        shot, [&](engine::Engine& engine) { Draw(engine, points, options.width, options.height); },
        &error);
}

} // namespace leveltool
