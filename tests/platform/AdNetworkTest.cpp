// The desktop advert networks: loads that answer after their time and fill as the settings say,
// answers delivered later rather than inside the call, test adverts that pay only when watched to
// the end, and impressions that name their network, country, ad unit and revenue.

#include "engine/core/Settings.h"
#include "platform/ads/AdSimulation.h"
#include "platform/ads/MediationNetwork.h"
#include "platform/ads/MobileAds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform::ads;

namespace {

// A mediation network on its own simulation, with every event it raises written down in order.
struct RecordedNetwork {
    // The network is handed the same simulation the test keeps, so a test moves time forward on
    // one and watches the events of the other.
    explicit RecordedNetwork(AdNetworkSettings settings = {}, bool scripted = false)
        : simulation(std::make_shared<AdSimulation>(settings)), network(simulation) {
        simulation->SetScripted(scripted);
        // These handlers capture this, so a RecordedNetwork has to stay where it was built. A copy
        // would leave the events writing into the first object's lists.
        auto note = [this](const char* name) { return [this, name] { seen.emplace_back(name); }; };
        // The text follows the event's name after a colon, so a load failing with "No Fill" is
        // kept as "rewardedLoadFailed:No Fill".
        auto noteText = [this](const char* name) {
            return
                [this, name](std::string text) { seen.push_back(std::string(name) + ":" + text); };
        };
        MediationNetwork::Events& e = network.events;
        e.rewardedReady = note("rewardedReady");
        e.rewardedOpened = note("rewardedOpened");
        e.rewardedGranted = note("rewardedGranted");
        e.rewardedClosed = note("rewardedClosed");
        e.rewardedShowFailed = noteText("rewardedShowFailed");
        e.rewardedLoadFailed = noteText("rewardedLoadFailed");
        e.interstitialReady = note("interstitialReady");
        e.interstitialClosed = note("interstitialClosed");
        e.interstitialShowFailed = noteText("interstitialShowFailed");
        e.interstitialLoadFailed = noteText("interstitialLoadFailed");
        e.bannerLoaded = noteText("bannerLoaded");
        e.bannerLoadFailed = noteText("bannerLoadFailed");
        e.impressionDataReady = [this](const AdImpression& i) { impressions.push_back(i); };
        // Init comes after the handlers are in place, so an event raised from here on is recorded.
        network.Init("key");
    }
    // Compares whole entries. An event that carries a text must be asked for with it, since
    // "rewardedLoadFailed" alone does not match "rewardedLoadFailed:No Fill".
    bool Saw(const std::string& name) const {
        return std::find(seen.begin(), seen.end(), name) != seen.end();
    }

    // Declared before network because members are built in the order of declaration, and network
    // is constructed from this pointer.
    std::shared_ptr<AdSimulation> simulation;
    SimulatedMediationNetwork network;
    std::vector<std::string> seen;
    std::vector<AdImpression> impressions;
};

// Puts nothing on screen; ends each advert when the test says.
struct HeldPresenter : AdPresenter {
    void ShowFullScreen(AdFormat format, const std::string& placement,
                        std::function<void(AdViewEnd)> ended) override {
        shown.push_back(std::string(AdFormatName(format)) + "@" + placement);
        // Holds one callback at a time. A second advert shown before the first has ended would
        // replace the first one's callback.
        end = std::move(ended);
    }
    void SetBanner(bool visible, const std::string&) override { banner = visible; }
    std::vector<std::string> shown;
    std::function<void(AdViewEnd)> end;
    bool banner = false;
};

} // namespace

// With a load time of 2 seconds, 1.9 falls short and leaves the advert unavailable, while 2.0 is
// enough. The empty list right after the load shows that the answer is not raised from within the
// call.
TEST(AdNetworkTest, ALoadAnswersOnceItsTimeHasPassedAndNeverInsideTheCall) {
    AdNetworkSettings settings;
    settings.loadSeconds = 2;
    RecordedNetwork n(settings);
    n.network.LoadRewardedVideo();
    EXPECT_TRUE(n.seen.empty());
    n.simulation->Deliver(1.9);
    EXPECT_FALSE(n.network.IsRewardedVideoAvailable());
    n.simulation->Deliver(2.0);
    EXPECT_TRUE(n.network.IsRewardedVideoAvailable());
    EXPECT_TRUE(n.Saw("rewardedReady"));
}

TEST(AdNetworkTest, NoFillFailsEveryLoadAndAShowWithNothingLoadedFails) {
    AdNetworkSettings settings;
    settings.noFill = true;
    RecordedNetwork n(settings, true);
    n.network.LoadRewardedVideo();
    n.network.LoadInterstitial();
    n.simulation->Deliver(0);
    EXPECT_TRUE(n.Saw("rewardedLoadFailed:No Fill"));
    EXPECT_TRUE(n.Saw("interstitialLoadFailed:No Fill"));
    // The load above failed, so there is nothing to show. That comes back as an event with a text
    // on the next Deliver, and no impression is recorded for it.
    n.network.ShowInterstitial("win");
    n.simulation->Deliver(0);
    EXPECT_TRUE(n.Saw("interstitialShowFailed:No Ads To Show"));
    EXPECT_TRUE(n.impressions.empty());
}

TEST(AdNetworkTest, FailToShowFailsALoadedAdvert) {
    AdNetworkSettings settings;
    settings.failToShow = true;
    RecordedNetwork n(settings, true);
    n.network.LoadRewardedVideo();
    n.simulation->Deliver(0);
    // The setting leaves loading alone. Stopping here if the load failed keeps the show failure
    // below from having another cause.
    ASSERT_TRUE(n.network.IsRewardedVideoAvailable());
    n.network.ShowRewardedVideo("undo");
    n.simulation->Deliver(0);
    EXPECT_TRUE(n.Saw("rewardedShowFailed:Show Failed"));
    EXPECT_FALSE(n.Saw("rewardedGranted"));
}

// A rate of 0.3 over 1000 draws gives about 300 fills with a standard deviation near 14.5, so the
// bounds of 240 and 360 lie about four deviations out. The fixed seed keeps the result the same
// from run to run.
TEST(AdNetworkTest, TheSameSeedFillsTheSameLoadsAtTheFillRate) {
    AdNetworkSettings settings;
    settings.fillRate = 0.3;
    settings.seed = 7;
    auto draws = [&] {
        // Built anew on each call so that the draws start again from the seed. One shared
        // simulation would carry on its sequence, and the two lists would differ.
        AdSimulation simulation(settings);
        std::vector<bool> out;
        for (int i = 0; i < 1000; ++i)
            out.push_back(simulation.DrawFill());
        return out;
    };
    const std::vector<bool> first = draws();
    EXPECT_EQ(first, draws());
    const auto filled = std::count(first.begin(), first.end(), true);
    EXPECT_GT(filled, 240);
    EXPECT_LT(filled, 360);
}

TEST(AdNetworkTest, ARewardedAdvertPaysOnlyWhenWatchedToTheEnd) {
    // Not scripted, so the show goes to the presenter and stays open until the test calls end.
    RecordedNetwork n({}, false);
    auto presenter = std::make_shared<HeldPresenter>();
    n.simulation->SetPresenter(presenter);
    n.network.LoadRewardedVideo();
    n.simulation->Deliver(1);
    n.network.ShowRewardedVideo("ad_rewarded_boost_undo");
    ASSERT_EQ(presenter->shown, std::vector<std::string>{"rewarded_video@ad_rewarded_boost_undo"});
    // The events arrive inside this call, with no Deliver after it. Closing early raises the
    // closed event without the grant.
    presenter->end(AdViewEnd::ClosedEarly);
    EXPECT_TRUE(n.Saw("rewardedClosed"));
    EXPECT_FALSE(n.Saw("rewardedGranted"));

    // The first advert has been shown, so a fresh one is loaded for the second view.
    n.network.LoadRewardedVideo();
    n.simulation->Deliver(2);
    // Drops the events of the first view and of this load, so that the check below can compare the
    // whole list. It also fixes the order: the grant comes before the close.
    n.seen.clear();
    n.network.ShowRewardedVideo("ad_rewarded_boost_undo");
    presenter->end(AdViewEnd::Watched);
    EXPECT_EQ(n.seen, (std::vector<std::string>{"rewardedGranted", "rewardedClosed"}));
}

TEST(AdNetworkTest, EveryImpressionNamesItsNetworkCountryAdUnitAndRevenue) {
    RecordedNetwork n({}, true);
    n.network.LoadInterstitial();
    n.network.LoadBanner(true, BannerSlot::Bottom, "Home_Screen");
    n.simulation->Deliver(0);
    n.network.ShowInterstitial("ad_interstitial_win");
    // DisplayBanner takes no placement. The banner's impression is expected to carry
    // "Home_Screen", the one given when it was loaded.
    n.network.DisplayBanner();
    n.simulation->Deliver(0);
    n.simulation->Deliver(0);
    // The checks below index the list, so the test stops here if an impression is missing. They
    // stand in the order of showing, interstitial first.
    ASSERT_EQ(n.impressions.size(), 2u);
    EXPECT_EQ(n.impressions[0].adUnit, "interstitial");
    EXPECT_EQ(n.impressions[0].placement, "ad_interstitial_win");
    EXPECT_EQ(n.impressions[0].adNetwork, "TestNetwork");
    EXPECT_EQ(n.impressions[0].country, "ZZ");
    // A missing revenue reads as 0 and fails the comparison, where dereferencing the empty
    // optional would be undefined.
    EXPECT_DOUBLE_EQ(n.impressions[0].revenue.value_or(0),
                     SimulatedMediationNetwork::kInterstitialRevenue);
    EXPECT_EQ(n.impressions[1].adUnit, "banner");
    EXPECT_EQ(n.impressions[1].placement, "Home_Screen");
    EXPECT_TRUE(n.Saw("interstitialClosed"));
    EXPECT_TRUE(n.network.bannerShowing());
}

TEST(AdNetworkTest, AnswersOfAnEarlierRunAreDroppedByInit) {
    AdNetworkSettings settings;
    settings.loadSeconds = 1;
    RecordedNetwork n(settings);
    n.network.LoadInterstitial();
    // The second Init, as RecordedNetwork has already called it once. The load asked for in
    // between belongs to the earlier run.
    n.network.Init("key");
    // Well past the load time of 1 second, so a missing answer means it was dropped and not that
    // it is still on its way.
    n.simulation->Deliver(5);
    EXPECT_FALSE(n.Saw("interstitialReady"));
    EXPECT_FALSE(n.network.IsInterstitialReady());
}

TEST(AdNetworkTest, TheAppOpenSdkLoadsShowsAndPaysInMicroUnits) {
    auto simulation = std::make_shared<AdSimulation>();
    simulation->SetScripted(true);
    SimulatedMobileAds ads(simulation);
    std::shared_ptr<FullScreenAd> held;
    ads.LoadAppOpenAd("unit", [&](std::shared_ptr<FullScreenAd> ad, const std::string&) {
        held = std::move(ad);
    });
    EXPECT_FALSE(held);
    simulation->Deliver(0);
    ASSERT_TRUE(held);
    int64_t paid = 0;
    bool closed = false;
    // The handlers go onto the advert itself and are set before Show, so that what the show raises
    // finds them.
    held->events.paid = [&](int64_t micros, const std::string&) { paid = micros; };
    held->events.closed = [&] { closed = true; };
    ASSERT_TRUE(held->CanShowAd());
    held->Show();
    // The advert is spent as soon as Show is called, before the simulation has delivered the
    // payment and the close.
    EXPECT_FALSE(held->CanShowAd());
    simulation->Deliver(0);
    EXPECT_EQ(paid, SimulatedMobileAds::kAppOpenMicros);
    EXPECT_TRUE(closed);
}

TEST(AdNetworkTest, SettingsAreReadWithinTheirRanges) {
    auto previous = engine::Settings::Current();
    auto settings = std::make_shared<engine::Settings>();
    // Checked before the settings are swapped in, because a failed ASSERT leaves the test and
    // would skip putting the previous ones back.
    ASSERT_TRUE(settings
                    ->MergeJson(R"({"ads": {"loadSeconds": -4, "fillRate": 7, "noFill": true,
                                            "seed": 9}})")
                    .ok());
    engine::Settings::Use(settings);
    const AdNetworkSettings read = AdNetworkSettings::FromSettings();
    // The settings in use are shared by the whole process, so they go back as soon as the values
    // are read.
    engine::Settings::Use(previous);
    // Values outside the range move to its nearest end: -4 becomes 0, and a fill rate of 7 becomes
    // 1. The key failToShow is not in the text and reads as false.
    EXPECT_EQ(read.loadSeconds, 0);
    EXPECT_EQ(read.fillRate, 1);
    EXPECT_TRUE(read.noFill);
    EXPECT_FALSE(read.failToShow);
    EXPECT_EQ(read.seed, 9u);
}
