#pragma once
// The in-game log viewer for testers: a developer panel listing the last lines of the engine log
// (warnings and errors coloured), with a filter, a clear button and scrolling that follows new
// lines. Its sink is attached early so the viewer holds the lines written before it opens.

#include "engine/core/Log.h"

#include <cstddef>
#include <string_view>
#include <vector>

class LogReporter {
public:
    static constexpr size_t kMaxLines = 1000;
    static constexpr const char* kPanelName = "Log";

    // Attaches the log sink; later calls do nothing.
    static void Install();
    // Installs, adds the panel when it is not there and makes the developer panels visible.
    static void Show();

    // The kept lines, oldest first, that contain `filter` (any case; all lines when it is empty).
    static std::vector<engine::LogEntry> Lines(std::string_view filter = {});
    // Forgets the kept lines.
    static void Clear();

    // The line passes the filter.
    static bool Matches(std::string_view text, std::string_view filter);

private:
    static void Draw();
};
