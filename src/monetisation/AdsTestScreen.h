#pragma once
// The desktop advert networks' full-screen test advert and test banner, in the game's look and
// plainly marked as tests. The full-screen advert counts down; closed after the countdown it was
// watched to the end, closed before it was not. However it leaves the screen (its close button,
// the back key, a scene change closing every screen), it tells its network once.

#include "framework/gui/GUIBase.h"
#include "framework/gui/GUIHandlerBase.h"
#include "platform/ads/AdSimulation.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Text;
}

class AdsTestScreen : public RArereruza::GUI::GUIBase {
public:
    // Seconds of the countdown: a rewarded advert pays after it.
    static constexpr float kRewardedSeconds = 5;
    static constexpr float kInterstitialSeconds = 3;

    struct Data {
        platform::ads::AdFormat format = platform::ads::AdFormat::Interstitial;
        std::string placement;
        std::function<void(platform::ads::AdViewEnd)> ended;
    };

    engine::Ref<engine::Text> kindTxt, placementTxt, countdownTxt, hintTxt;
    engine::Ref<engine::SceneObject> closeBtn;

    bool Show(const RArereruza::GUI::GUIParams& parameter) override;
    void Hide(const RArereruza::GUI::GUIParams& parameter) override;
    void Update() override;
    void OnCloseBtnClicked();

    float remaining() const { return remaining_; }
    const Data* data() const { return data_ ? &*data_ : nullptr; }
    // The countdown label: "REWARD IN 5" for a rewarded advert, "CLOSE IN 3" for the others,
    // "REWARD EARNED" / "ALL DONE" once it has run out.
    static std::string CountdownText(platform::ads::AdFormat format, float remaining);
    // The format's heading: "REWARDED VIDEO", "INTERSTITIAL", "APP OPEN".
    static std::string KindText(platform::ads::AdFormat format);

private:
    // Tells the network how the advert ended, once.
    void End(platform::ads::AdViewEnd end);

    std::optional<Data> data_;
    float remaining_ = 0;
};

// The test banner: a marked strip along the bottom of the screen.
class AdsTestBanner : public RArereruza::GUI::GUIBase {
public:
    struct Data {
        std::string placement;
    };
    engine::Ref<engine::Text> placementTxt;
    bool Show(const RArereruza::GUI::GUIParams& parameter) override;
};

class AdsTestScreenHandler : public RArereruza::GUI::GUIHandlerBase {};
class AdsTestBannerHandler : public RArereruza::GUI::GUIHandlerBase {};
