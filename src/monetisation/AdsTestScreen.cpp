#include "monetisation/AdsTestScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <cmath>

using platform::ads::AdFormat;
using platform::ads::AdViewEnd;
using RArereruza::GUI::FirstParam;
using RArereruza::GUI::GUIParams;

std::string AdsTestScreen::KindText(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "REWARDED VIDEO";
        case AdFormat::AppOpen:
            return "APP OPEN";
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::Interstitial:
            break;
    }
    return "INTERSTITIAL";
}

std::string AdsTestScreen::CountdownText(AdFormat format, float remaining) {
    const bool rewarded = format == AdFormat::Rewarded;
    if (remaining <= 0) return rewarded ? "REWARD EARNED" : "ALL DONE";
    // Rounded up so the label does not read 0 while time is left: 4.2 shows 5, and 0.1 shows 1.
    const int seconds = static_cast<int>(std::ceil(remaining));
    return (rewarded ? "REWARD IN " : "CLOSE IN ") + std::to_string(seconds);
}

bool AdsTestScreen::Show(const GUIParams& parameter) {
    const Data* given = FirstParam<Data>(parameter);
    data_ = given ? std::optional<Data>(*given) : std::nullopt;
    // Without data the screen looks like an interstitial, but Update leaves its countdown standing
    // and End reports nothing.
    const AdFormat format = data_ ? data_->format : AdFormat::Interstitial;
    remaining_ = format == AdFormat::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
    if (engine::Text* label = kindTxt.get()) label->text = KindText(format);
    if (engine::Text* label = placementTxt.get())
        label->text = data_ && !data_->placement.empty() ? data_->placement : "-";
    if (engine::Text* label = countdownTxt.get()) label->text = CountdownText(format, remaining_);
    if (engine::Text* label = hintTxt.get())
        label->text = format == AdFormat::Rewarded
                          ? "Close it before the end and no reward is paid."
                          : "You can close it at any time.";
    return GUIBase::Show(parameter);
}

void AdsTestScreen::Update() {
    GUIBase::Update();
    if (!data_ || remaining_ <= 0) return;
    // Unscaled time keeps the countdown moving when the game's time scale is zero.
    remaining_ -= engine::Time::unscaledDeltaTime();
    if (engine::Text* label = countdownTxt.get())
        label->text = CountdownText(data_->format, remaining_);
}

void AdsTestScreen::OnCloseBtnClicked() {
    // Reports first; the End inside Hide then finds no data. With 0.3 seconds left the result is
    // ClosedEarly, at 0 or below Watched.
    End(remaining_ <= 0 ? AdViewEnd::Watched : AdViewEnd::ClosedEarly);
    Hide({});
}

void AdsTestScreen::Hide(const GUIParams& parameter) {
    End(remaining_ <= 0 ? AdViewEnd::Watched : AdViewEnd::ClosedEarly);
    GUIBase::Hide(parameter);
}

void AdsTestScreen::End(AdViewEnd end) {
    if (!data_) return;
    // The callback is moved out and the data cleared before the call, so a callback that hides
    // this screen cannot report twice.
    std::function<void(AdViewEnd)> ended = std::move(data_->ended);
    data_.reset();
    if (ended) ended(end);
}

bool AdsTestBanner::Show(const GUIParams& parameter) {
    const Data* given = FirstParam<Data>(parameter);
    if (engine::Text* label = placementTxt.get())
        label->text = "TEST BANNER  " + (given ? given->placement : std::string());
    return GUIBase::Show(parameter);
}
