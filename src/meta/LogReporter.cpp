/*
 * Collects engine log lines in a bounded buffer and draws them in an ImGui panel. A sink attached
 * by Install feeds Append from whichever thread logs, and Draw takes a filtered copy through Lines
 * each frame. One mutex guards the buffer, while the view state has no lock and belongs to the
 * drawing thread. Show can be called repeatedly, as neither the sink nor the panel is added twice.
 */
#include "meta/LogReporter.h"

#include "engine/app/DevPanels.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>

namespace {

// Lines arrive from any thread; the panel reads them on the main thread.
struct Buffer {
    // Guards `lines` and the one-time creation of `sink`.
    std::mutex mutex;
    std::deque<engine::LogEntry> lines;
    std::shared_ptr<engine::LogSink> sink;
};

Buffer& buffer() {
    // Built on first use, so a line logged during static start-up finds a ready buffer.
    static Buffer b;
    return b;
}

void Append(const engine::LogEntry& entry) {
    Buffer& b = buffer();
    std::lock_guard lock(b.mutex);
    b.lines.push_back(entry);
    while (b.lines.size() > LogReporter::kMaxLines)
        b.lines.pop_front();
}

// What the panel remembers between frames.
struct ViewState {
    std::array<char, 256> filter{};
    bool autoScroll = true;
    std::array<bool, 3> showLevel{true, true, true};
};

ViewState& view() {
    static ViewState v;
    return v;
}

ImVec4 ColourOf(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Warning:
            return {1.f, 0.85f, 0.3f, 1.f};
        case engine::LogLevel::Error:
            return {1.f, 0.4f, 0.4f, 1.f};
        case engine::LogLevel::Log:
            break;
    }
    return {0.9f, 0.9f, 0.9f, 1.f};
}

char Lower(char c) {
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold
    // for non-ASCII bytes, hence the cast to unsigned char first.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

} // namespace

void LogReporter::Install() {
    Buffer& b = buffer();
    {
        std::lock_guard lock(b.mutex);
        // Testing and setting the sink under one lock lets only one of several simultaneous
        // callers go on to attach it.
        if (b.sink) return;
        b.sink = std::make_shared<engine::HookSink>(Append);
    }
    // Attached after the lock is released: Append takes the same non-recursive mutex, so a line
    // arriving during the attach would otherwise block.
    engine::Log::AddSink(b.sink);
}

void LogReporter::Show() {
    Install();
    const std::vector<std::string> panels = engine::DevPanels::names();
    if (std::find(panels.begin(), panels.end(), kPanelName) == panels.end())
        engine::DevPanels::Add(kPanelName, Draw);
    engine::DevPanels::SetVisible(true);
}

bool LogReporter::Matches(std::string_view text, std::string_view filter) {
    if (filter.empty()) return true;
    const auto at = std::search(text.begin(), text.end(), filter.begin(), filter.end(),
                                [](char a, char b) { return Lower(a) == Lower(b); });
    return at != text.end();
}

// Returns copies, so the caller can work through them without holding up threads that are logging.
std::vector<engine::LogEntry> LogReporter::Lines(std::string_view filter) {
    Buffer& b = buffer();
    std::lock_guard lock(b.mutex);
    std::vector<engine::LogEntry> out;
    for (const engine::LogEntry& e : b.lines)
        if (Matches(e.text, filter)) out.push_back(e);
    return out;
}

void LogReporter::Clear() {
    Buffer& b = buffer();
    std::lock_guard lock(b.mutex);
    b.lines.clear();
}

void LogReporter::Draw() {
    ViewState& v = view();
    ImGui::SetWindowSize(ImVec2(560, 440), ImGuiCond_FirstUseEver);

    // This copy serves the whole frame, so an edit to the filter or a press of Clear shows in the
    // list on the next one.
    const std::vector<engine::LogEntry> lines = Lines(v.filter.data());
    // Counts cover the lines that pass the text filter, including those of levels switched off
    // below. The level's numeric value is the index, so Log, Warning and Error must stay 0, 1 and
    // 2 to match the labels and `showLevel`.
    std::array<int, 3> counts{};
    for (const engine::LogEntry& e : lines)
        ++counts[static_cast<size_t>(e.level)];

    ImGui::SetNextItemWidth(200);
    ImGui::InputTextWithHint("##filter", "filter", v.filter.data(), v.filter.size());
    ImGui::SameLine();
    if (ImGui::Button("Clear")) Clear();
    ImGui::SameLine();
    ImGui::Checkbox("Auto-scroll", &v.autoScroll);

    constexpr std::array<const char*, 3> kLabels{"Log %d", "Warning %d", "Error %d"};
    for (size_t level = 0; level < kLabels.size(); ++level) {
        if (level > 0) ImGui::SameLine();
        ImGui::PushID(static_cast<int>(level));
        ImGui::PushStyleColor(ImGuiCol_Text, ColourOf(static_cast<engine::LogLevel>(level)));
        char label[32];
        std::snprintf(label, sizeof label, kLabels[level], counts[level]);
        ImGui::Checkbox(label, &v.showLevel[level]);
        ImGui::PopStyleColor();
        ImGui::PopID();
    }
    ImGui::Separator();

    ImGui::BeginChild("lines", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
    for (const engine::LogEntry& e : lines) {
        if (!v.showLevel[static_cast<size_t>(e.level)]) continue;
        ImGui::PushStyleColor(ImGuiCol_Text, ColourOf(e.level));
        // Drawn unformatted, so a "%" in a log line is not taken as a format code.
        ImGui::TextUnformatted(e.text.c_str(), e.text.c_str() + e.text.size());
        ImGui::PopStyleColor();
    }
    // Follows new lines unless the tester has scrolled up to read older ones.
    if (v.autoScroll && ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.f);
    // ImGui requires EndChild whatever BeginChild returned.
    ImGui::EndChild();
}
