/*
 * Hands each log line to the sinks that take its level, and holds the sinks themselves. All
 * functions of Log share one LogState: those that change the sinks or standard error lock it,
 * rebuild the target list through Refresh and publish the lowest level wanted. Log::Wanted reads
 * that level without a lock, so callers can skip a line early. Write locks only to take the
 * current list, then calls the sinks with the lock released.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

using SinkList = std::vector<std::shared_ptr<LogSink>>;

struct LogState {
    // Guards the other fields. Refresh does not lock, so its callers must already hold this.
    std::mutex mutex;
    SinkList sinks;
    // Must stay declared above `targets`, whose initializer reads it. Its default level is Log,
    // which matches the 0 that lowestWanted_ starts from.
    std::shared_ptr<LogSink> stderrSink = std::make_shared<StderrSink>();
    bool stderrOn = true;
    // What a line goes to (the sinks, then standard error when on), remade when they change so
    // that writing a line copies no list.
    std::shared_ptr<const SinkList> targets =
        std::make_shared<const SinkList>(SinkList{stderrSink});

    // Remakes the targets; returns the lowest level any of them takes, above Error when none.
    int Refresh() {
        // A fresh list each time: a Write on another thread may still be walking the old one,
        // which its shared_ptr keeps alive.
        auto next = std::make_shared<SinkList>(sinks);
        if (stderrOn) next->push_back(stderrSink);
        // Starts one past Error, so with no targets Wanted is false for all three levels. With one
        // Warning sink and standard error off the result is 1.
        int lowest = static_cast<int>(LogLevel::Error) + 1;
        for (const auto& sink : *next)
            lowest = std::min(lowest, static_cast<int>(sink->minimumLevel()));
        targets = std::move(next);
        return lowest;
    }
};

LogState& State() {
    // Built on first use, so logging from another file's static initializer finds it ready.
    static LogState state;
    return state;
}

} // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Log:
            return "log";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "log";
}

void StderrSink::Write(const LogEntry& entry) {
    switch (entry.level) {
        case LogLevel::Log:
            std::fprintf(stderr, "%s\n", entry.text.c_str());
            break;
        case LogLevel::Warning:
            std::fprintf(stderr, "warning: %s\n", entry.text.c_str());
            break;
        case LogLevel::Error:
            std::fprintf(stderr, "error: %s\n", entry.text.c_str());
            break;
    }
}

FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::Write(const LogEntry& entry) {
    if (!file_) return;
    // The name is a string_view, which need not end in a null, so it is copied into a string
    // before going to %s.
    std::fprintf(file_, "[%s] %s\n", std::string(LogLevelName(entry.level)).c_str(),
                 entry.text.c_str());
    std::fflush(file_);
}

void CaptureSink::Write(const LogEntry& entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
}

std::vector<LogEntry> CaptureSink::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

size_t CaptureSink::Count(std::string_view text, bool partial) const {
    std::lock_guard lock(mutex_);
    // With `partial`, an empty `text` is found in every line, so the result is the number of
    // entries.
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
            return partial ? e.text.find(text) != std::string::npos : e.text == text;
        }));
}

size_t CaptureSink::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [&](const LogEntry& e) { return e.level == level; }));
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

void Log::Write(LogLevel level, std::string text) {
    LogState& s = State();
    std::shared_ptr<const SinkList> targets;
    {
        std::lock_guard lock(s.mutex);
        // Copies only the pointer. Sinks run after the lock is released, so one that logs or
        // changes the sinks from its own Write does not deadlock on this mutex.
        targets = s.targets;
    }
    if (targets->empty()) return;
    const LogEntry entry{level, std::move(text)};
    // Wanted only tells that some sink takes the level, so each sink's own minimum is tested here.
    for (const auto& sink : *targets)
        if (level >= sink->minimumLevel()) sink->Write(entry);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(std::move(sink));
    // Stored while the lock is held, so the level always belongs to the latest list. Relaxed order
    // is enough because the list itself is passed on under the mutex.
    lowestWanted_.store(s.Refresh(), std::memory_order_relaxed);
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Removes every entry holding this pointer; one that was not attached changes nothing. A Write
    // that already took the old list can still call the sink after this returns.
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
    lowestWanted_.store(s.Refresh(), std::memory_order_relaxed);
}

void Log::RemoveAllSinks() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Standard error is kept apart from this list, so it stays as SetStderr left it.
    s.sinks.clear();
    lowestWanted_.store(s.Refresh(), std::memory_order_relaxed);
}

void Log::SetStderr(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrOn = on;
    lowestWanted_.store(s.Refresh(), std::memory_order_relaxed);
}

void Log::SetStderrLevel(LogLevel minimum) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // A new sink rather than a changed one: a line being written keeps the sink it started with.
    s.stderrSink = std::make_shared<StderrSink>(minimum);
    lowestWanted_.store(s.Refresh(), std::memory_order_relaxed);
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) {
    Log::AddSink(sink_);
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(sink_);
}

} // namespace engine
