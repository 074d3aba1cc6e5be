// The store's short form on the command line: --store-fail REASON is the setting
// store.failReason, after the --setting overrides; a reason the store does not know is refused.

#include "app/Options.h"
#include "app/StoreBuild.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Takes the arguments without the program name, by value so that it can be put in front, and
// discards both output streams.
CommandLine Read(std::vector<const char*> argv) {
    argv.insert(argv.begin(), "boltwood");
    std::ostringstream out, err;
    return ReadCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
}

// Both entries stay in the list, with the short form's second, instead of one replacing the other.
TEST(StoreOptionsTest, StoreFailIsTheFailReasonSetting) {
    const CommandLine line =
        Read({"--setting", "store.failReason=UserCancelled", "--store-fail", "NetworkUnavailable"});
    ASSERT_FALSE(line.exitStatus);
    EXPECT_EQ(line.options.settings,
              (std::vector<std::string>{"store.failReason=UserCancelled",
                                        "store.failReason=NetworkUnavailable"}));
}

// The second spelling differs from UserCancelled only in case. An accepted line would fail here as
// well, since an empty optional does not equal 2.
TEST(StoreOptionsTest, AnUnknownReasonIsRefused) {
    EXPECT_EQ(Read({"--store-fail", "Broke"}).exitStatus, 2);
    EXPECT_EQ(Read({"--store-fail", "usercancelled"}).exitStatus, 2);
}

TEST(StoreOptionsTest, TheScreenshotRunsKnowThePurchaseScreens) {
    for (const char* name : {"removeads@5", "starterpack@5", "vip@5", "buy-removeads@9",
                             "store-confirm@12", "restore@3"}) {
        // Goes through a full parse, because --open refuses a screen name it does not know.
        const CommandLine line = Read({"--screenshot", "x.png", "--open", name});
        EXPECT_FALSE(line.exitStatus) << name;
    }
    EXPECT_TRUE(IsStoreAction("vip-daily"));
    // A near miss: sharing the "vip-" prefix is not enough.
    EXPECT_FALSE(IsStoreAction("vip-monthly"));
}

} // namespace
