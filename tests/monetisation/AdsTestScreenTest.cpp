// The test advert's labels: its heading by format and the countdown's words.

#include "monetisation/AdsTestScreen.h"

#include <gtest/gtest.h>

using platform::ads::AdFormat;

// A started second counts as a whole one, so 0.2 reads 1 and 2.5 reads 3. Zero and below give the
// closing words: REWARD EARNED for a rewarded advert at 0, ALL DONE for an app-open one at -1.
TEST(AdsTestScreenTest, TheCountdownSaysWhatTheEndBringsAndRoundsUp) {
    EXPECT_EQ(AdsTestScreen::CountdownText(AdFormat::Rewarded, 5), "REWARD IN 5");
    EXPECT_EQ(AdsTestScreen::CountdownText(AdFormat::Rewarded, 0.2f), "REWARD IN 1");
    EXPECT_EQ(AdsTestScreen::CountdownText(AdFormat::Rewarded, 0), "REWARD EARNED");
    EXPECT_EQ(AdsTestScreen::CountdownText(AdFormat::Interstitial, 2.5f), "CLOSE IN 3");
    EXPECT_EQ(AdsTestScreen::CountdownText(AdFormat::AppOpen, -1), "ALL DONE");
    EXPECT_EQ(AdsTestScreen::KindText(AdFormat::Rewarded), "REWARDED VIDEO");
    EXPECT_EQ(AdsTestScreen::KindText(AdFormat::AppOpen), "APP OPEN");
    EXPECT_EQ(AdsTestScreen::KindText(AdFormat::Interstitial), "INTERSTITIAL");
}
