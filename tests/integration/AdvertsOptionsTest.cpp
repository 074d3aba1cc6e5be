// The testers' command-line short form for the desktop advert network, and the advert actions of
// the screenshot script.

#include "app/Options.h"
#include "app/ScreenshotScript.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The parser expects the arguments in main's form, so a program name goes in front as argv[0].
// What it prints lands in two local streams and is dropped.
CommandLine Read(std::vector<const char*> argv) {
    std::ostringstream out, err;
    argv.insert(argv.begin(), "boltwood");
    return ReadCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
}

} // namespace

TEST(AdvertsOptionsTest, AdsNoFillIsTheNoFillSettingAfterTheOtherOverrides) {
    // The switch stands first on the line but its setting comes out last, after the explicit
    // false, so the result does not depend on where a tester types it.
    const CommandLine line = Read({"--ads-no-fill", "--setting", "ads.noFill=false"});
    ASSERT_FALSE(line.exitStatus);
    EXPECT_EQ(line.options.settings,
              (std::vector<std::string>{"ads.noFill=false", "ads.noFill=true"}));
    EXPECT_TRUE(Read({}).options.settings.empty());
}

TEST(AdvertsOptionsTest, TheScreenshotScriptOpensTheAdvertServicesAdverts) {
    EXPECT_TRUE(ReadScriptedScreen("ad-interstitial@150"));
    EXPECT_TRUE(ReadScriptedScreen("ad-rewarded@150"));
    EXPECT_NE(std::string(ScriptedScreenNames()).find("ad-rewarded"), std::string::npos);
}
