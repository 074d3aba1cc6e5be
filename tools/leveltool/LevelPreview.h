#pragma once
// A picture of a built level: the board with its planks, bolts, holes and items drawn as the game
// draws them, rendered offscreen (no display needed) and written as a PNG.

#include "LevelCheck.h"

#include <string>
#include <string_view>

namespace leveltool {

struct PreviewOptions {
    std::string path;
    int width = 1080;
    int height = 1920;
    // Writes each cell's id over its piece, for writing moves by hand.
    bool labels = false;
};

// Builds the document and writes the picture of its first frame, before anything has moved.
// False, with `error` saying why, when nothing could be drawn or written; problems of the document
// itself go to `report` and what was built before them is still drawn.
bool RenderPreview(std::string_view document, const PreviewOptions& options, LevelReport& report,
                   std::string& error);

} // namespace leveltool
