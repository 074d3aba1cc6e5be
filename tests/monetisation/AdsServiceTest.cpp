// The advert service and its adapter: the rewarded flow (watched, closed early, not loaded,
// offline, debug mode), the interstitial and the banner behind the advert-free entitlement and
// the developer switch, the loading panel and its time-out, and the adapter's log lines.

#include "AdsFixture.h"

#include "engine/core/Time.h"
#include "sdk/core/FDeviceInfoRepo.h"

#include <fmt/format.h>

#include <string>
#include <vector>

using platform::ads::AdViewEnd;
using RArereruza::Services::AdsServiceBase;
using RArereruza::Services::LogType;

namespace {

// What the caller's three rewarded callbacks saw, in order.
struct RewardCalls {
    // Call order matters as much as the calls: the tests compare the whole vector, so a repeated,
    // missing or swapped callback fails them.
    std::vector<std::string> seen;
    // The lambdas capture this, so the object must not move or die before the last frame that may
    // run them.
    AdsServiceBase::Callback Watched() {
        return [this] { seen.emplace_back("watched"); };
    }
    AdsServiceBase::Callback Failed() {
        return [this] { seen.emplace_back("failed"); };
    }
    AdsServiceBase::Callback Closed() {
        return [this] { seen.emplace_back("closed"); };
    }
};

} // namespace

class AdsServiceTest : public AdsFixture {
protected:
    // Runs no frame, so a test can check what happens inside the request before the frames deliver
    // the rest.
    void ShowReward(RewardCalls& calls) {
        service->ShowRewardVideo(calls.Watched(), calls.Failed(), calls.Closed(), {},
                                 "ad_rewarded_boost_undo", "ad_rewarded_boost_undo");
    }
};

// Several tests show adverts straight after Start, so it must leave them loaded, with the panel
// built but hidden.
TEST_F(AdsServiceTest, InitPassesTheConsentAndLoadsARewardedAnInterstitialAndABottomBanner) {
    Start();
    EXPECT_TRUE(service->isAdsInit);
    EXPECT_TRUE(network->consent());
    EXPECT_EQ(network->appKey(), adapter->androidAppKey);
    EXPECT_TRUE(network->IsRewardedVideoAvailable());
    EXPECT_TRUE(network->IsInterstitialReady());
    EXPECT_TRUE(network->bannerLoaded());
    ASSERT_TRUE(adapter->instanceLoading);
    EXPECT_EQ(adapter->instanceLoading->name(), "AdLoading");
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(adapter->currentEventAdsData.connection, "online");
    EXPECT_EQ(adapter->currentEventAdsData.location, "loading");
    EXPECT_EQ(adapter->currentEventAdsData.mediation, "ironsource");
}

// The request only raises the panel; the callbacks come within the next two frames, the reward
// before the close.
TEST_F(AdsServiceTest, AWatchedRewardedAdvertCallsWatchedAndClosedAndHidesThePanel) {
    Start();
    RewardCalls calls;
    ShowReward(calls);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(calls.seen.empty());
    headless.Frames(2);
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"watched", "closed"}));
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(service->CurrentAdPlacement(), "ad_rewarded_boost_undo");
    EXPECT_TRUE(log->Contains("[AdsService] [RewardVideo] OnRewardedCallback"));
    // The closed advert asks for the next one.
    EXPECT_EQ(network->rewardedLoads(), 2);
}

// Closed runs after an early end too, so a caller must pay only on watched.
TEST_F(AdsServiceTest, ARewardedAdvertClosedEarlyPaysNothing) {
    Start();
    simulation->QueueEnd(AdViewEnd::ClosedEarly);
    RewardCalls calls;
    ShowReward(calls);
    headless.Frames(2);
    EXPECT_EQ(calls.seen, std::vector<std::string>{"closed"});
    EXPECT_FALSE(PanelShown());
}

// Both callbacks run inside ShowRewardVideo here, before it returns, while the normal flow needs
// frames; callers must cope with either timing.
TEST_F(AdsServiceTest, DebugModeGrantsWatchedThenClosedAtOnceWithNoPanelAndNoAdvert) {
    Start();
    service->SetDebugMode(true);
    RewardCalls calls;
    ShowReward(calls);
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"watched", "closed"}));
    EXPECT_FALSE(PanelShown());
    headless.Frames(2);
    EXPECT_TRUE(network->impressions().empty());
}

// The settings go in before Start so its first loads run under them. Failed runs inside the
// request but does not take the panel down, which waits for its own time-out: still up at 29
// seconds, gone by 29 + 1.5 = 30.5.
TEST_F(AdsServiceTest, OfflineWithNothingLoadedFailsAtOnceAndThePanelHidesAfterThirtySeconds) {
    simulation->SetSettings({1, 1, true, false, 1});
    Start();
    reachability->SetOffline(true);
    RewardCalls calls;
    ShowReward(calls);
    EXPECT_EQ(calls.seen, std::vector<std::string>{"failed"});
    EXPECT_TRUE(
        log->Contains("[AdsService] [VideoAds] LogEventVideoAdsShowNotReady :: NotReachable"));
    EXPECT_TRUE(PanelShown());
    headless.RunFor(29);
    EXPECT_TRUE(PanelShown());
    headless.RunFor(1.5);
    EXPECT_FALSE(PanelShown());
}

// With a network the service waits for a load instead of failing at once: silent at 4.5 seconds,
// failed by 4.5 + 1 = 5.5. The logged reason, Timeout against NotReachable, tells the two failures
// apart.
TEST_F(AdsServiceTest, OnlineWithNoFillFailsWithTimeoutAfterFiveSeconds) {
    simulation->SetSettings({1, 1, true, false, 1});
    Start();
    RewardCalls calls;
    ShowReward(calls);
    headless.RunFor(4.5);
    EXPECT_TRUE(calls.seen.empty());
    headless.RunFor(1);
    EXPECT_EQ(calls.seen, std::vector<std::string>{"failed"});
    EXPECT_TRUE(log->Contains("LogEventVideoAdsShowNotReady :: Timeout"));
}

// The entitlement stops adverts pushed on the player, not one the player asks for, so the rewarded
// flow still ends in watched, closed.
TEST_F(AdsServiceTest, TheAdvertFreePlayerGetsNoInterstitialNoBannerButTheRewardedAdvertsAsked) {
    noAds = true;
    Start();
    bool shown = false;
    service->ShowInterstitial([&] { shown = true; }, {}, {}, {}, "ad_interstitial_win",
                              "ad_interstitial_win");
    service->ShowBanner("Home_Screen");
    headless.Frames(2);
    EXPECT_FALSE(shown);
    // A blocked request must leave the time empty, unlike one that fails to show.
    EXPECT_FALSE(service->lastInterstitialAdsDateTime());
    EXPECT_FALSE(network->bannerShowing());
    RewardCalls calls;
    ShowReward(calls);
    headless.Frames(2);
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"watched", "closed"}));
}

TEST_F(AdsServiceTest, TheDeveloperSwitchBlocksInterstitialsAndBanners) {
    disableAds = true;
    Start();
    service->ShowInterstitial({}, {}, {}, {}, "ad_interstitial_win", "ad_interstitial_win");
    service->ShowBanner("Home_Screen");
    headless.Frames(2);
    EXPECT_FALSE(service->lastInterstitialAdsDateTime());
    EXPECT_FALSE(network->bannerShowing());
    EXPECT_TRUE(network->impressions().empty());
}

TEST_F(AdsServiceTest, AnInterstitialIsTimedAtTheRequestAndCountedWhenItCloses) {
    Start();
    // Compared for equality below, so no frame may run between this reading and the request.
    const engine::DateTime asked = engine::Time::LocalNow();
    int raised = 0;
    AdsService::SubscribeOnShowAd("test", [&] { ++raised; });
    // A second handler under the same key replaces the first: one request gives 10, where keeping
    // both would give 11.
    AdsService::SubscribeOnShowAd("test", [&] { raised += 10; });
    bool closed = false;
    service->ShowInterstitial([&] { closed = true; }, {}, {}, {}, "ad_interstitial_win",
                              "ad_interstitial_win");
    // The handlers capture a local by reference and are registered on the class, not on this
    // service, so they must go before the test ends.
    AdsService::UnsubscribeOnShowAd("test");
    EXPECT_EQ(raised, 10);
    ASSERT_TRUE(service->lastInterstitialAdsDateTime());
    EXPECT_EQ(*service->lastInterstitialAdsDateTime(), asked);
    EXPECT_EQ(service->interstitialShowedCount(), 0);
    headless.Frames(2);
    EXPECT_TRUE(closed);
    EXPECT_EQ(service->interstitialShowedCount(), 1);
    ASSERT_EQ(network->impressions().size(), 1u);
    EXPECT_EQ(network->impressions()[0].placement, "ad_interstitial_win");
}

// The time marks the request and the count a finished view, so a failed show moves the first and
// not the second.
TEST_F(AdsServiceTest, AnInterstitialThatFailsToShowCallsFailAndStillRecordsTheTime) {
    simulation->SetSettings({1, 1, false, true, 1});
    Start();
    bool closed = false, failed = false;
    service->ShowInterstitial([&] { closed = true; }, [&] { failed = true; }, {}, {},
                              "ad_interstitial_win", "ad_interstitial_win");
    headless.Frames(2);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(service->lastInterstitialAdsDateTime());
    EXPECT_EQ(service->interstitialShowedCount(), 0);
}

// Not even failed is heard, so a caller must not wait for a callback to a request made before
// Init.
TEST_F(AdsServiceTest, BeforeInitNothingHappensAndNoCallbackRuns) {
    RewardCalls calls;
    ShowReward(calls);
    service->ShowInterstitial(calls.Watched(), calls.Failed(), {}, {}, "p", "p");
    service->ShowBanner("Home_Screen");
    headless.Frames(2);
    EXPECT_TRUE(calls.seen.empty());
    EXPECT_FALSE(service->IsInterstitialReady());
    EXPECT_FALSE(network->initialised());
}

// Init sets isAdsInit even with no adapter, so the flag does not prove that adverts can be shown.
// The rewarded, interstitial, show-banner and hide-banner calls account for the four lines.
TEST_F(AdsServiceTest, WithoutAnAdapterEveryOperationWritesTheErrorLine) {
    service->adsService = nullptr;
    service->Init(false);
    RewardCalls calls;
    ShowReward(calls);
    service->ShowInterstitial({}, {}, {}, {}, "p", "p");
    service->ShowBanner("Home_Screen");
    service->HideBanner();
    EXPECT_TRUE(service->isAdsInit);
    EXPECT_TRUE(calls.seen.empty());
    EXPECT_EQ(log->Count("[AdsHelper] adsService is NULL!!!"), 4u);
}

TEST_F(AdsServiceTest, TheBannerShowsTheLoadedBannerWithItsPlacementAndHides) {
    Start();
    service->ShowBanner("Home_Screen");
    EXPECT_EQ(service->CurrentBannerAdPlacement(), "Home_Screen");
    EXPECT_TRUE(network->bannerShowing());
    EXPECT_TRUE(network->bannerAdaptive());
    service->HideBanner();
    EXPECT_FALSE(network->bannerShowing());
}

TEST_F(AdsServiceTest, AFailedBannerLoadIsAskedForAgain) {
    simulation->SetSettings({0, 1, true, false, 1});
    Start();
    // Read after Start so that its own requests do not pass for retries; if there was one, at
    // least three are expected 2.5 seconds later.
    const int first = network->bannerLoads();
    headless.RunFor(2.5);
    EXPECT_GE(network->bannerLoads(), first + 2);
    EXPECT_TRUE(log->Contains("[AdsService] [BannerAds] BannerOnAdLoadFailedEvent: No Fill"));
}

// A message sent as Assert or Exception leaves no line at all.
TEST_F(AdsServiceTest, LogWritesErrorWarningAndInfoAndNothingForOtherTypes) {
    AdsServiceBase::Log("e", LogType::Error);
    AdsServiceBase::Log("w", LogType::Warning);
    AdsServiceBase::Log("i", LogType::Log);
    AdsServiceBase::Log("a", LogType::Assert);
    AdsServiceBase::Log("x", LogType::Exception);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(log->Count("i"), 1u);
    EXPECT_EQ(log->Count("a"), 0u);
    EXPECT_EQ(log->Count("x"), 0u);
}

// ---- every network callback writes its own line -------------------------------------------------

struct CallbackLine {
    // Serves as the expected log text, the printed value and the test's name suffix, so it has to
    // be a plain identifier and differ from entry to entry.
    const char* name;
    const char* prefix;
    void (AdsServiceBase::*callback)();
};

// GoogleTest finds this by argument-dependent lookup to print a parameter, so it must stay in the
// namespace of CallbackLine.
std::ostream& operator<<(std::ostream& out, const CallbackLine& c) {
    return out << c.name;
}

class AdsCallbackLineTest : public AdsFixture,
                            public ::testing::WithParamInterface<CallbackLine> {};

// Start is not called, so no load or show adds a line and the count must be exactly 1.
// OnRewardedCallback, for one, must write [AdsService] [RewardVideo] OnRewardedCallback.
TEST_P(AdsCallbackLineTest, WritesItsPrefixAndName) {
    const CallbackLine& c = GetParam();
    (adapter->*c.callback)();
    EXPECT_EQ(log->Count(fmt::format("[AdsService] [{}] {}", c.prefix, c.name)), 1u);
}

// Builds the text and the member pointer from one token, so a renamed callback cannot leave the
// expected line behind.
#define BOLTWOOD_AD_CALLBACK(prefix, name)                                                         \
    CallbackLine {                                                                                 \
#name, prefix, &AdsServiceBase::name                                                       \
    }
INSTANTIATE_TEST_SUITE_P(
    AllCallbacks, AdsCallbackLineTest,
    ::testing::Values(BOLTWOOD_AD_CALLBACK("Interstitial", OnInterstitialRequestCallback),
                      BOLTWOOD_AD_CALLBACK("Interstitial", OnInterstitialClosedCallback),
                      BOLTWOOD_AD_CALLBACK("Interstitial", OnInterstitialRequestSucceededCallback),
                      BOLTWOOD_AD_CALLBACK("Interstitial", OnInterstitialRequestFailedCallback),
                      BOLTWOOD_AD_CALLBACK("Interstitial", OnInterstitialReadyCallback),
                      BOLTWOOD_AD_CALLBACK("Interstitial", OnInterstitialLoadFailedCallback),
                      BOLTWOOD_AD_CALLBACK("Interstitial", OnInterstitialOpenedCallback),
                      BOLTWOOD_AD_CALLBACK("Interstitial", OnInterstitialShowSucceededCallback),
                      BOLTWOOD_AD_CALLBACK("Interstitial", OnInterstitialShowFailedCallback),
                      BOLTWOOD_AD_CALLBACK("Interstitial", OnInterstitialClickedCallback),
                      BOLTWOOD_AD_CALLBACK("BannerAds", OnBannerRequestSucceededCallback),
                      BOLTWOOD_AD_CALLBACK("BannerAds", OnBannerRequestFailedCallback),
                      BOLTWOOD_AD_CALLBACK("BannerAds", OnBannerAdsClickCallback),
                      BOLTWOOD_AD_CALLBACK("BannerAds", OnBannerShowCallback),
                      BOLTWOOD_AD_CALLBACK("RewardVideo", OnRewardedVideoRequestCallback),
                      BOLTWOOD_AD_CALLBACK("RewardVideo", OnRewardedVideoClickCallback),
                      BOLTWOOD_AD_CALLBACK("RewardVideo", OnRewardedVideoReadyCallback),
                      BOLTWOOD_AD_CALLBACK("RewardVideo", OnRewardedVideoNotReadyCallback),
                      BOLTWOOD_AD_CALLBACK("RewardVideo", OnRewardedCallback),
                      BOLTWOOD_AD_CALLBACK("RewardVideo", OnRewardedVideoOpenedCallback),
                      BOLTWOOD_AD_CALLBACK("RewardVideo", OnRewardedVideoClosedCallback),
                      BOLTWOOD_AD_CALLBACK("RewardVideo", OnRewardedVideoShowFailedCallback)),
    [](const ::testing::TestParamInfo<CallbackLine>& p) { return std::string(p.param.name); });
#undef BOLTWOOD_AD_CALLBACK

// This path takes its callbacks from adapter fields, which must be set before the call, not from
// arguments.
TEST_F(AdsServiceTest, TheLazyInterstitialShowsOneThatIsReady) {
    Start();
    int closed = 0, failed = 0;
    adapter->onInterstitalSuccessCallback = [&] { ++closed; };
    adapter->onInterstitalFailCallback = [&] { ++failed; };
    adapter->TryToIEShowFullScreenAds();
    headless.Frames(3);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(log->Contains("[AdsService] [Interstitial] LazyShowInterstitial"));
}

// Silent at 2.5 seconds, failed once by 2.5 + 1 = 3.5. The field is empty afterwards, so a
// callback serves one request and must be set again for the next.
TEST_F(AdsServiceTest, TheLazyInterstitialFailsWhenNoneLoadsWithinThreeSeconds) {
    simulation->SetSettings({1, 1, true, false, 1});
    Start();
    int failed = 0;
    adapter->onInterstitalFailCallback = [&] { ++failed; };
    adapter->TryToIEShowFullScreenAds();
    headless.RunFor(2.5);
    EXPECT_EQ(failed, 0);
    headless.RunFor(1);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(adapter->onInterstitalFailCallback);
    EXPECT_TRUE(log->Contains("[AdsService] [Interstitial] OnInterstitialShowFailedCallback"));
}

// The device record comes first because the network gets its user id during Start. The non-empty
// check keeps two empty ids from passing as equal, and Reset clears shared state for later tests.
TEST_F(AdsServiceTest, TheNetworkIsToldThePublisherSdksDeviceId) {
    Orvane::AppIdentity app;
    Orvane::MachineInfo machine;
    machine.machineId = "machine-0001";
    Orvane::FDeviceInfoRepo::Init(app, machine);
    Start();
    EXPECT_EQ(network->userId(), Orvane::FDeviceInfoRepo::Info().DeviceId);
    EXPECT_FALSE(network->userId().empty());
    Orvane::FDeviceInfoRepo::Reset();
}
