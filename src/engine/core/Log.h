#pragma once
// The engine log: plain lines at three levels, written to every attached sink.

#include <fmt/format.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Log, Warning, Error };

std::string_view LogLevelName(LogLevel level);

// One line as it was written.
struct LogEntry {
    LogLevel level;
    std::string text;
};

// Receives every line of its minimum level and above. Sinks may be called from any thread, one
// line at a time.
class LogSink {
public:
    explicit LogSink(LogLevel minimumLevel = LogLevel::Log) : minimumLevel_(minimumLevel) {}
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
    LogLevel minimumLevel() const { return minimumLevel_; }

private:
    const LogLevel minimumLevel_;
};

// Standard error, one line per entry with a level prefix for warnings and errors.
class StderrSink : public LogSink {
public:
    using LogSink::LogSink;
    void Write(const LogEntry& entry) override;
};

// Appends lines to a file; the file is opened once and flushed after every line.
class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    bool ok() const { return file_ != nullptr; }
    void Write(const LogEntry& entry) override;

private:
    std::FILE* file_ = nullptr;
};

// Forwards every line to a callback: the in-game log viewer hangs here.
class HookSink : public LogSink {
public:
    explicit HookSink(std::function<void(const LogEntry&)> hook) : hook_(std::move(hook)) {}
    void Write(const LogEntry& entry) override { hook_(entry); }

private:
    std::function<void(const LogEntry&)> hook_;
};

// Keeps every line in memory for tests to read.
class CaptureSink : public LogSink {
public:
    using LogSink::LogSink;
    void Write(const LogEntry& entry) override;
    std::vector<LogEntry> entries() const;
    // Lines equal to `text`, or containing it when `partial`.
    size_t Count(std::string_view text, bool partial = false) const;
    size_t Count(LogLevel level) const;
    bool Contains(std::string_view text) const { return Count(text, true) > 0; }
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

// The process-wide log. Sinks are shared so a test can hold its capture while it is attached.
class Log {
public:
    static void Write(LogLevel level, std::string text);
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void RemoveAllSinks();
    // Standard error is attached until the first call with false (tests keep their output clean).
    static void SetStderr(bool on);
    // The lowest level standard error shows (all of them until told otherwise).
    static void SetStderrLevel(LogLevel minimum);

    // Some attached sink takes lines of this level; callers skip making a line no sink takes.
    static bool Wanted(LogLevel level) {
        return static_cast<int>(level) >= lowestWanted_.load(std::memory_order_relaxed);
    }

private:
    // The lowest minimum level of the attached sinks; above Error when none is attached.
    static inline std::atomic<int> lowestWanted_{0};
};

// Attaches a capture for as long as it lives.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CaptureSink& operator*() const { return *sink_; }
    CaptureSink* operator->() const { return sink_.get(); }

private:
    std::shared_ptr<CaptureSink> sink_;
};

// The calls game code makes: Debug::Log("text"), Debug::LogWarning("{0} of {1}", a, b).
namespace Debug {
inline void Log(std::string text) {
    if (engine::Log::Wanted(LogLevel::Log)) engine::Log::Write(LogLevel::Log, std::move(text));
}
inline void LogWarning(std::string text) {
    if (engine::Log::Wanted(LogLevel::Warning))
        engine::Log::Write(LogLevel::Warning, std::move(text));
}
inline void LogError(std::string text) {
    if (engine::Log::Wanted(LogLevel::Error)) engine::Log::Write(LogLevel::Error, std::move(text));
}
// The line is formatted only when some sink takes its level.
template <class... A>
requires(sizeof...(A) > 0) void Log(fmt::format_string<A...> f, A&&... a) {
    if (engine::Log::Wanted(LogLevel::Log))
        engine::Log::Write(LogLevel::Log, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
requires(sizeof...(A) > 0) void LogWarning(fmt::format_string<A...> f, A&&... a) {
    if (engine::Log::Wanted(LogLevel::Warning))
        engine::Log::Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
requires(sizeof...(A) > 0) void LogError(fmt::format_string<A...> f, A&&... a) {
    if (engine::Log::Wanted(LogLevel::Error))
        engine::Log::Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}
} // namespace Debug

} // namespace engine
