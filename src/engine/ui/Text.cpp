/*
 * Wraps a label's text into lines, settles the size they are drawn at and queues one textured quad
 * per non-empty line, plus one for the caret. Draw runs Relayout first, which returns at once
 * while its inputs are unchanged; otherwise it splits the text at newlines and WrapParagraph
 * breaks each piece to the width. Text is measured in device pixels and converted to canvas units,
 * so lines and rectangle can be compared directly. Each line keeps the byte offset it starts at,
 * which is how Draw finds the line for the caret.
 */
#include "engine/ui/Text.h"

#include "engine/ui/CanvasBatch.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte after the UTF-8 character that starts at `i`.
size_t NextChar(std::string_view s, size_t i) {
    // Steps over one byte unconditionally, so the result is past `i` even in malformed text. At
    // the end of `s` it returns size + 1, which is why WrapParagraph caps it with wordEnd.
    ++i;
    while (i < s.size() && IsContinuationByte(s[i]))
        ++i;
    return i;
}

// `style` and `unitsPerPixel` must come from the same size: at size 40 rastered at 60 pixels, a
// 90-pixel string is 90 * 40 / 60 = 60 units wide.
struct Measure {
    RenderDevice& device;
    TextStyle style;
    float unitsPerPixel;
    float Width(std::string_view s) const {
        return s.empty() ? 0 : device.MeasureText(style, s).x * unitsPerPixel;
    }
};

// Greedy word wrap of one paragraph [begin, end) of `text` into lines no wider than `maxWidth`;
// a word wider than a line is broken between characters.
void WrapParagraph(const std::string& text, size_t begin, size_t end, float maxWidth,
                   const Measure& m, std::vector<Text::Line>& out) {
    std::string_view all(text);
    // An empty paragraph still yields a line, so a blank line keeps its height and the caret can
    // stand on it.
    if (begin == end) {
        out.push_back({"", begin, 0});
        return;
    }
    size_t pos = begin;
    while (pos < end) {
        const size_t lineStart = pos;
        size_t lineEnd = pos;
        size_t cursor = pos;
        while (cursor < end) {
            // The next word with the spaces before it.
            size_t wordEnd = cursor;
            while (wordEnd < end && all[wordEnd] == ' ')
                ++wordEnd;
            while (wordEnd < end && all[wordEnd] != ' ')
                ++wordEnd;
            // Measures the whole run from the line's start instead of adding up word widths.
            // `lineEnd` stays at the last run that fitted.
            const float width = m.Width(all.substr(lineStart, wordEnd - lineStart));
            if (width <= maxWidth) {
                lineEnd = cursor = wordEnd;
                continue;
            }
            if (lineEnd == lineStart) {
                // Not even the first word fits: as many characters as fit, at least one.
                size_t fit = NextChar(all, lineStart);
                for (size_t next = NextChar(all, fit); fit < wordEnd; next = NextChar(all, fit)) {
                    if (m.Width(all.substr(lineStart, std::min(next, wordEnd) - lineStart)) >
                        maxWidth)
                        break;
                    fit = std::min(next, wordEnd);
                }
                // At least one character is taken even when it is too wide; otherwise `pos` would
                // not advance and the outer loop would not end.
                lineEnd = fit;
            }
            break;
        }
        size_t trimmed = lineEnd;
        while (trimmed > lineStart && all[trimmed - 1] == ' ')
            --trimmed;
        std::string line(all.substr(lineStart, trimmed - lineStart));
        const float width = m.Width(line);
        out.push_back({std::move(line), lineStart, width});
        pos = lineEnd;
        // The spaces where a line wrapped belong to neither line.
        while (pos < end && all[pos] == ' ')
            ++pos;
    }
}

} // namespace

Text::Text() {
    raycastTarget = false;
}

// The caret is not part of what Relayout compares, so moving or blinking it reuses the lines.
void Text::SetCaret(int index, bool visible) {
    caret_ = index;
    caretVisible_ = visible;
}

void Text::Relayout(RenderDevice& device, const Rect& rect, float rasterScale) {
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    const bool truncate = verticalOverflow == VerticalWrapMode::Truncate;
    Layout& l = layout_;
    // Everything that decides the line breaks or the size is compared here. Alignment, colours and
    // outline are left out because Draw applies them afterwards. A new setting that affects
    // wrapping must be added to this test and to the copies below, or the old lines stay.
    if (l.device == &device && l.text == text && l.font == font && l.requestedSize == fontSize &&
        l.bestFit == resizeTextForBestFit && l.minSize == resizeTextMinSize &&
        l.maxSize == resizeTextMaxSize && l.wrap == wrap && l.truncate == truncate &&
        l.upperCase == upperCase && l.width == rect.width && l.height == rect.height &&
        l.lineSpacing == lineSpacing && l.rasterScale == rasterScale)
        return;
    l.device = &device;
    l.text = text;
    l.font = font;
    l.requestedSize = fontSize;
    l.bestFit = resizeTextForBestFit;
    l.minSize = resizeTextMinSize;
    l.maxSize = resizeTextMaxSize;
    l.wrap = wrap;
    l.truncate = truncate;
    l.upperCase = upperCase;
    l.width = rect.width;
    l.height = rect.height;
    l.lineSpacing = lineSpacing;
    l.rasterScale = rasterScale;

    // Only ASCII letters change, so every byte offset into the shown text is one into `text`.
    std::string shown = text;
    if (upperCase)
        for (char& c : shown)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const float maxWidth = wrap ? rect.width : std::numeric_limits<float>::infinity();
    // Draw repeats this fallback; the two must agree, or truncation would count lines at another
    // distance than they are drawn.
    const float spacing = lineSpacing > 0 ? lineSpacing : 1;
    std::vector<Line> lines;
    float lineHeight = 0;
    int rasterSize = 1;
    // Lays the text out at one size; true when it fits the rectangle.
    auto layoutAt = [&](int size) {
        // Glyphs are rastered at whole pixels, and unitsPerPixel makes up for the rounding: size
        // 15 at scale 1.5 gives 22.5, rounded to 23 pixels of 15/23 unit each.
        rasterSize =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * rasterScale)));
        TextStyle style;
        style.font = font;
        style.pixelSize = rasterSize;
        Measure m{device, style, static_cast<float>(size) / static_cast<float>(rasterSize)};
        lineHeight = device.MeasureText(style, " ").y * m.unitsPerPixel;
        if (lineHeight <= 0) lineHeight = static_cast<float>(size);
        lines.clear();
        size_t begin = 0;
        // Runs at least once, and once more after a final newline: "" gives one empty line and
        // "a\n" gives two. `lines` is therefore never empty, so `lines.size() - 1` below cannot
        // wrap around.
        while (true) {
            size_t end = shown.find('\n', begin);
            if (end == std::string::npos) end = shown.size();
            WrapParagraph(shown, begin, end, maxWidth, m, lines);
            if (end >= shown.size()) break;
            begin = end + 1;
        }
        const float height =
            lineHeight + static_cast<float>(lines.size() - 1) * lineHeight * spacing;
        bool fits = height <= rect.height + 1e-3f;
        // Wrapped lines were already broken to the width, so only unwrapped ones are checked
        // against it.
        if (!wrap)
            for (const Line& line : lines)
                fits = fits && line.width <= rect.width + 1e-3f;
        return fits;
    };

    int size = std::max(1, fontSize);
    if (resizeTextForBestFit) {
        // Best fit searches between the two limits and ignores fontSize. When nothing fits, the
        // smallest size stays.
        int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
        size = lo;
        // Text that fits at the largest size keeps it: wrapping is not monotonic in the size, so
        // the search below alone could settle lower.
        if (layoutAt(hi)) {
            size = hi;
            lo = hi + 1;
        }
        // Binary search for a larger size that fits. With limits 10 and 40 and text that fits up
        // to 27, it tries 25, 33, 29, 27 and 28, and ends with 27.
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            if (layoutAt(mid)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    // The last size tried may be one that did not fit, and the captured lines, line height and
    // raster size belong to it, so the chosen size is laid out again.
    layoutAt(size);
    if (truncate && lines.size() > 1) {
        const float advance = lineHeight * spacing;
        // With height 50, line height 20 and spacing 1, two lines need 40 and three need 60, so
        // two are kept.
        size_t keep = 1;
        while (keep < lines.size() &&
               lineHeight + static_cast<float>(keep) * advance <= rect.height + 1e-3f)
            ++keep;
        lines.resize(keep);
    }
    l.lines = std::move(lines);
    l.lineHeight = lineHeight;
    l.fontSize = size;
    l.rasterSize = rasterSize;
}

void Text::Draw(CanvasBatch& batch, const Rect& rect) {
    RenderDevice& device = batch.device();
    // Comes before the transparency test, so lines() and fontSizeUsed() are up to date even for an
    // invisible label.
    Relayout(device, rect, batch.rasterScale());
    const Color c = drawColor();
    if (c.a <= 0 || layout_.lines.empty()) return;

    const Layout& l = layout_;
    const float size = static_cast<float>(l.fontSize);
    const float unitsPerPixel = size / static_cast<float>(l.rasterSize);
    TextStyle style;
    style.font = font;
    style.pixelSize = l.rasterSize;
    style.outlineWidth = outlineWidth / unitsPerPixel;
    style.outlineColor = outlineColor;

    const float spacing = lineSpacing > 0 ? lineSpacing : 1;
    const float advance = l.lineHeight * spacing;
    const float total = l.lineHeight + static_cast<float>(l.lines.size() - 1) * advance;
    // Relies on the order of TextAnchor, three columns per row: MiddleRight is 5, giving column 2
    // and row 1.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    // y grows upwards, so lines are placed downwards from `top`.
    float top = rect.yMax();
    if (row == 1) top = rect.center().y + total * 0.5f;
    if (row == 2) top = rect.yMin() + total;

    auto lineLeft = [&](float width) {
        if (column == 1) return rect.center().x - width * 0.5f;
        if (column == 2) return rect.xMax() - width;
        return rect.xMin();
    };
    for (size_t i = 0; i < l.lines.size(); ++i) {
        const Line& line = l.lines[i];
        // A blank line draws nothing but keeps its place, since positions come from `i`.
        if (line.text.empty()) continue;
        const TextureInfo tex = device.TextTexture(style, line.text);
        const float w = static_cast<float>(tex.width) * unitsPerPixel;
        const float h = static_cast<float>(tex.height) * unitsPerPixel;
        const float middle = top - static_cast<float>(i) * advance - l.lineHeight * 0.5f;
        batch.AddQuad(tex.id, {lineLeft(w), middle - h * 0.5f, w, h}, {0, 0}, {1, 1}, c);
    }

    if (caretVisible_ && caret_ >= 0) {
        // The line holding the caret: the last one starting at or before it.
        size_t index = 0;
        for (size_t i = 0; i < l.lines.size(); ++i)
            if (l.lines[i].start <= static_cast<size_t>(caret_)) index = i;
        const Line& line = l.lines[index];
        // The first line starts at 0 and later ones are picked only at or before the caret, so the
        // subtraction cannot go negative. The cap holds a caret among spaces dropped by wrapping
        // at the end of its line.
        const size_t into = std::min(static_cast<size_t>(caret_) - line.start, line.text.size());
        TextStyle plain = style;
        plain.outlineWidth = 0;
        const float before =
            into > 0 ? device.MeasureText(plain, std::string_view(line.text).substr(0, into)).x *
                           unitsPerPixel
                     : 0;
        // Takes the texture's width, as the line's quad does, so that both start from the same
        // left edge when centred or right-aligned.
        const float lineWidth =
            line.text.empty()
                ? 0
                : static_cast<float>(device.TextTexture(style, line.text).width) * unitsPerPixel;
        // At least two device pixels: at size 40 the share is 2.4 units, but at raster scale 0.5
        // the minimum of 4 units wins.
        const float caretWidth = std::max(2.0f / batch.rasterScale(), size * 0.06f);
        const float x = lineLeft(lineWidth) + outlineWidth + before;
        const float lineTop = top - static_cast<float>(index) * advance;
        batch.AddQuad(0, {x, lineTop - l.lineHeight, caretWidth, l.lineHeight}, {0, 0}, {1, 1}, c);
    }
}

} // namespace engine
