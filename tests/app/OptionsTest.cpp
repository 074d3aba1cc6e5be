// The program's command line: every option read into what the run uses, bad ones refused with
// CLI11's message and status 2, --help listing them all.

#include "app/Options.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Calls ReadCommandLine with a program name in front of `args`, and hands back what it wrote to
// the two streams when the caller gives a place for it.
CommandLine Read(const std::vector<std::string>& args, std::string* out = nullptr,
                 std::string* err = nullptr) {
    std::vector<const char*> argv{"boltwood"};
    // The pointers borrow from the strings in `args`, which outlive the call below, so nothing is
    // copied.
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::ostringstream o, e;
    CommandLine line = ReadCommandLine(static_cast<int>(argv.size()), argv.data(), o, e);
    if (out) *out = o.str();
    if (err) *err = e.str();
    return line;
}

// Every field, one per line, so that a mismatch reads as a line-by-line difference.
std::string Describe(const AppOptions& o) {
    // The scene prints as its enum's number and an absent optional as "none", so a data folder
    // really called "none" would look the same as one left out.
    std::string s = fmt::format(
        "scene {}\nsize {} x {}\nrenderer '{}'\noffline {}\nseconds {}\ndata-dir {}\nverbose {}\n"
        "headless {}\nscreenshot {}\nframes {}\n",
        static_cast<int>(o.scene), o.width, o.height, o.renderer, o.offline,
        o.seconds ? fmt::format("{}", *o.seconds) : "none", o.dataDir.value_or("none"), o.verbose,
        o.headless, o.screenshot.value_or("none"), o.frames);
    // Lists print in their stored order, so entries that arrive in another order count as a
    // mismatch too.
    for (const std::string& setting : o.settings)
        s += fmt::format("setting {}\n", setting);
    for (const ScriptedTap& tap : o.taps)
        s += fmt::format("tap {},{}@{}\n", tap.world.x, tap.world.y, tap.frame);
    for (const ScriptedScreen& screen : o.opened)
        s += fmt::format("open {}@{}\n", screen.name, screen.frame);
    return s;
}

std::string Joined(const std::vector<std::string>& args) {
    std::string s;
    for (const std::string& a : args)
        s += (s.empty() ? "" : " ") + a;
    return s;
}

// A command line that must be accepted. `name` becomes the end of the test's name, where
// GoogleTest allows only letters, digits and underscores and wants no duplicates.
struct GoodLine {
    const char* name;
    std::vector<std::string> args;
    // What the defaults become.
    std::function<void(AppOptions&)> expect;
};
// GoogleTest finds this by argument-dependent lookup and prints the command line instead of the
// struct's raw bytes.
void PrintTo(const GoodLine& c, std::ostream* os) {
    *os << "boltwood " << Joined(c.args);
}

class GoodLineTest : public ::testing::TestWithParam<GoodLine> {};

// Applies the case's edits to default options and compares the full descriptions, so an option
// that also disturbs an unrelated field fails.
TEST_P(GoodLineTest, ReadsIntoTheOptions) {
    std::string err;
    const CommandLine line = Read(GetParam().args, nullptr, &err);
    // An accepted line leaves the exit status empty; a refused one would make the comparison below
    // pointless, so the test stops here and shows the message.
    ASSERT_FALSE(line.exitStatus) << err;
    AppOptions expected;
    GetParam().expect(expected);
    EXPECT_EQ(Describe(line.options), Describe(expected));
}

// The first case passes no arguments and edits nothing, so it requires that reading an empty line
// leaves the defaults alone. The others state only what differs from those defaults.
INSTANTIATE_TEST_SUITE_P(
    Options, GoodLineTest,
    ::testing::Values(
        GoodLine{"Nothing", {}, [](AppOptions&) {}},
        GoodLine{
            "SceneGame", {"--scene", "game"}, [](AppOptions& o) { o.scene = StartScene::Game; }},
        GoodLine{"SceneShowcaseWithEquals",
                 {"--scene=showcase"},
                 [](AppOptions& o) { o.scene = StartScene::Showcase; }},
        GoodLine{
            "SceneDemo", {"--scene", "demo"}, [](AppOptions& o) { o.scene = StartScene::Demo; }},
        GoodLine{"WindowSizeRendererOffline",
                 {"--width", "1080", "--height", "1920", "--renderer", "raster", "--offline"},
                 [](AppOptions& o) {
                     o.width = 1080;
                     o.height = 1920;
                     o.renderer = "raster";
                     o.offline = true;
                 }},
        GoodLine{"SecondsAndDataFolder",
                 {"--seconds", "2.5", "--data-dir", "/tmp/x"},
                 [](AppOptions& o) {
                     o.seconds = 2.5;
                     o.dataDir = "/tmp/x";
                 }},
        GoodLine{"SettingsInOrderBothSpellings",
                 {"--setting", "a=1", "--offline", "--setting=b.c=two", "--setting", "a=3"},
                 [](AppOptions& o) {
                     // Repeats are kept rather than merged: both a=1 and a=3 remain, in the order
                     // given, and the --offline between them does not split the list.
                     o.settings = {"a=1", "b.c=two", "a=3"};
                     o.offline = true;
                 }},
        GoodLine{"Verbose", {"--verbose"}, [](AppOptions& o) { o.verbose = true; }},
        GoodLine{"HeadlessForSeconds",
                 {"--headless", "--seconds", "1"},
                 [](AppOptions& o) {
                     o.headless = true;
                     o.seconds = 1;
                 }},
        GoodLine{"ScreenshotWithTapsAndScreens",
                 {"--scene", "game", "--screenshot", "s.png", "--frames", "200", "--tap",
                  "1.5,-2@10", "--open", "pause@150", "--tap", "0,0@12"},
                 [](AppOptions& o) {
                     o.scene = StartScene::Game;
                     o.screenshot = "s.png";
                     o.frames = 200;
                     // Taps and screens gather in separate lists although the command line
                     // interleaves them. "1.5,-2@10" becomes x 1.5, y -2, frame 10.
                     o.taps = {{{1.5f, -2}, 10}, {{0, 0}, 12}};
                     o.opened = {{"pause", 150}};
                 }}),
    [](const ::testing::TestParamInfo<GoodLine>& p) { return p.param.name; });

// A command line that must be refused. `says` is a fragment searched for anywhere in the message,
// so the wording around it may change freely.
struct BadLine {
    const char* name;
    std::vector<std::string> args;
    // A part of the message on stderr.
    const char* says;
};
void PrintTo(const BadLine& c, std::ostream* os) {
    *os << "boltwood " << Joined(c.args);
}

class BadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLineTest, ExitsWithStatusTwoAndSaysWhy) {
    std::string out, err;
    const CommandLine line = Read(GetParam().args, &out, &err);
    // Stops the test when the line was accepted, because the next check dereferences the optional.
    ASSERT_TRUE(line.exitStatus);
    EXPECT_EQ(*line.exitStatus, 2);
    EXPECT_NE(err.find(GetParam().says), std::string::npos) << err;
}

// The limits on seconds are probed from just outside: 0 where the value must be above 0, and 3601
// where it may go up to 3600. --headless and --screenshot each appear on their own among the good
// lines, so here it is the combination that is refused.
INSTANTIATE_TEST_SUITE_P(
    Options, BadLineTest,
    ::testing::Values(
        BadLine{"UnknownOption", {"--fast"}, "--fast"},
        BadLine{"UnknownScene", {"--scene", "menu"}, "menu"},
        BadLine{"MissingValue", {"--scene"}, "--scene"},
        BadLine{"WidthTooSmall", {"--width", "8"}, "--width"},
        BadLine{"HeightNotANumber", {"--height", "tall"}, "--height"},
        BadLine{"ZeroSeconds", {"--seconds", "0"}, "seconds above 0"},
        BadLine{"TooManySeconds", {"--seconds", "3601"}, "up to 3600"},
        BadLine{"ZeroFrames", {"--screenshot", "s.png", "--frames", "0"}, "--frames"},
        BadLine{"EmptyScreenshotName", {"--screenshot", ""}, "wants a file name"},
        BadLine{"TapWithoutFrame", {"--tap", "1,2"}, "X,Y@FRAME"},
        BadLine{"UnknownScreen", {"--open", "shop@3"}, "SCREEN@FRAME"},
        BadLine{"HeadlessAndScreenshot", {"--headless", "--screenshot", "s.png"}, "excludes"},
        BadLine{"StrayArgument", {"game"}, "game"}),
    [](const ::testing::TestParamInfo<BadLine>& p) { return p.param.name; });

// Help also ends the program early, but with status 0 and its text on the output stream rather
// than the error one.
TEST(OptionsHelp, ListsEveryOptionAndExitsZero) {
    std::string out;
    const CommandLine line = Read({"--help"}, &out);
    ASSERT_TRUE(line.exitStatus);
    EXPECT_EQ(*line.exitStatus, 0);
    // This list is kept by hand, so a new option goes unchecked until it is added here.
    for (const char* option :
         {"--scene", "--width", "--height", "--renderer", "--offline", "--seconds", "--data-dir",
          "--setting", "--verbose", "--headless", "--screenshot", "--frames", "--tap", "--open"})
        EXPECT_NE(out.find(option), std::string::npos) << option << " missing from:\n" << out;
}

// The level follows from the options alone: Warning by default, Log with --verbose.
TEST(OptionsConsole, ShowsInfoLinesOnlyWhenVerbose) {
    EXPECT_EQ(ConsoleLevel(Read({}).options), engine::LogLevel::Warning);
    EXPECT_EQ(ConsoleLevel(Read({"--verbose"}).options), engine::LogLevel::Log);
}

} // namespace
