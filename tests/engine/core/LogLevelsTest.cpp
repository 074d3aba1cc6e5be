// Each sink takes lines from its own minimum level up: the console shows warnings and errors while
// the log file keeps everything, and a line no sink takes is never even formatted.

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;

namespace {

// Counts how often it is formatted.
struct Counted {
    // Points to a counter in the test, so formatting a copy is counted too.
    int* formats;
};

} // namespace

// A specialisation of an fmt template cannot stand inside the unnamed namespace, which is why that
// is closed above and opened again below.
template <>
struct fmt::formatter<Counted> : fmt::formatter<std::string_view> {
    // The method is const and so is its argument, but the counter is reached through a pointer and
    // can still be raised.
    auto format(const Counted& c, fmt::format_context& ctx) const {
        ++*c.formats;
        return fmt::formatter<std::string_view>::format("counted", ctx);
    }
};

namespace {

class LogLevelsTest : public ::testing::Test {
protected:
    LogLevelsTest() { Log::SetStderr(false); }
    // Log is shared by the whole process: a sink left attached would go on taking lines from later
    // tests and keep them worth formatting. The level for standard error goes back to the lowest
    // for the same reason.
    ~LogLevelsTest() override {
        for (const auto& sink : attached_)
            Log::RemoveSink(sink);
        Log::SetStderrLevel(LogLevel::Log);
        Log::SetStderr(false);
    }
    // Attaches a capture with its own minimum level and remembers it, so that the destructor can
    // detach it even when a test stops at a failed ASSERT.
    std::shared_ptr<CaptureSink> Attach(LogLevel minimum) {
        auto sink = std::make_shared<CaptureSink>(minimum);
        Log::AddSink(sink);
        attached_.push_back(sink);
        return sink;
    }

private:
    std::vector<std::shared_ptr<LogSink>> attached_;
};

TEST_F(LogLevelsTest, EachSinkTakesItsLevelAndAbove) {
    auto file = Attach(LogLevel::Log);
    auto console = Attach(LogLevel::Warning);
    auto errors = Attach(LogLevel::Error);
    Debug::Log("loaded {}", 3);
    Debug::LogWarning("slow");
    Debug::LogError("broken");
    EXPECT_EQ(file->entries().size(), 3u);
    ASSERT_EQ(console->entries().size(), 2u);
    EXPECT_EQ(console->entries()[0].text, "slow");
    EXPECT_EQ(console->entries()[1].text, "broken");
    ASSERT_EQ(errors->entries().size(), 1u);
    EXPECT_EQ(errors->entries()[0].text, "broken");
}

TEST_F(LogLevelsTest, StandardErrorShowsOnlyFromItsLevel) {
    // The constructor switched standard error off, so this test has to set the level and switch it
    // on again.
    Log::SetStderrLevel(LogLevel::Warning);
    Log::SetStderr(true);
    ::testing::internal::CaptureStderr();
    Debug::Log("an info line");
    // Lines with and without arguments are both tried, so that neither way of calling gets past
    // the level.
    Debug::Log("an info line with {}", "an argument");
    Debug::LogWarning("a warning");
    Debug::LogError("an {}", "error");
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, "warning: a warning\nerror: an error\n");
}

TEST_F(LogLevelsTest, ALineNoSinkTakesIsNotFormatted) {
    int formats = 0;
    auto console = Attach(LogLevel::Warning);
    // The only sink starts at warnings and standard error is off, so nobody wants an info line.
    EXPECT_FALSE(Log::Wanted(LogLevel::Log));
    Debug::Log("{}", Counted{&formats});
    // Checks the counter and not just the empty sink: a line formatted first and thrown away after
    // would leave the sink empty too.
    EXPECT_EQ(formats, 0);
    EXPECT_EQ(console->entries().size(), 0u);

    Debug::LogWarning("{}", Counted{&formats});
    EXPECT_EQ(formats, 1);
    EXPECT_EQ(console->Count("counted"), 1u);

    // A sink that takes info lines makes them worth formatting again, and its removal not.
    auto file = Attach(LogLevel::Log);
    EXPECT_TRUE(Log::Wanted(LogLevel::Log));
    Debug::Log("{}", Counted{&formats});
    EXPECT_EQ(formats, 2);
    EXPECT_EQ(file->Count("counted"), 1u);
    // The destructor removes this sink a second time, so RemoveSink has to accept one that is no
    // longer attached.
    Log::RemoveSink(file);
    Debug::Log("{}", Counted{&formats});
    EXPECT_EQ(formats, 2);
}

TEST_F(LogLevelsTest, NothingIsFormattedWithNoSinkAttached) {
    int formats = 0;
    // Standard error is already off from the constructor; with the sinks gone as well, even the
    // highest level used here has no taker.
    Log::RemoveAllSinks();
    EXPECT_FALSE(Log::Wanted(LogLevel::Error));
    Debug::LogError("{}", Counted{&formats});
    EXPECT_EQ(formats, 0);
}

} // namespace
