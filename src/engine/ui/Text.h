#pragma once
// A text label: lines wrapped into the element's width, aligned nine ways, with an optional
// outline and best-fit shrinking. Presses pass through text unless raycastTarget is set.

#include "engine/render/RenderDevice.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate drops the lines that do not fit the height (the first line always shows).
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    Text();

    std::string text;
    // A file stem under assets/fonts/.
    std::string font = "Lato-Black";
    // In canvas units.
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Shrinks the size (down to resizeTextMinSize) until the text fits the rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // Shows the letters a to z as capitals whatever case `text` has them in, as titles are set.
    bool upperCase = false;
    // In canvas units; 0 for none.
    float outlineWidth = 0;
    Color outlineColor = Color::black();

    // A text cursor before the byte `index` of the text, or none (-1); input fields set it.
    void SetCaret(int index, bool visible);

    // One laid-out line: a piece of `text` starting at byte `start`.
    struct Line {
        std::string text;
        size_t start = 0;
        float width = 0; // canvas units
    };
    // The lines and the size chosen when it was last drawn.
    const std::vector<Line>& lines() const { return layout_.lines; }
    int fontSizeUsed() const { return layout_.fontSize; }

    void Draw(CanvasBatch& batch, const Rect& rect) override;

private:
    struct Layout {
        // What the lines were made from.
        std::string text, font;
        int requestedSize = 0, minSize = 0, maxSize = 0;
        bool bestFit = false, wrap = false, truncate = false, upperCase = false;
        float width = -1, height = -1, lineSpacing = 0, rasterScale = 0;
        const RenderDevice* device = nullptr;
        // The result.
        std::vector<Line> lines;
        int fontSize = 0;
        int rasterSize = 1; // device pixels the font is drawn at
        float lineHeight = 0;
    };
    void Relayout(RenderDevice& device, const Rect& rect, float rasterScale);

    Layout layout_;
    int caret_ = -1;
    bool caretVisible_ = false;
};

} // namespace engine
