#pragma once
// What the desktop advert networks share: how long a load takes and whether it fills (from the
// settings "ads.loadSeconds", "ads.fillRate", "ads.noFill", "ads.failToShow" and "ads.seed"), a
// queue of answers delivered later on the main thread, and whatever puts a test advert on screen.
//
// Scripted mode is for tests: loads answer on the next delivery with no waiting, and each
// full-screen advert ends as the test queued (watched to the end unless told otherwise) without
// anything on screen.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace platform::ads {

enum class AdFormat { Interstitial, Rewarded, Banner, AppOpen };

// The format's name as the networks report it in impressions: "interstitial", "rewarded_video",
// "banner", "app_open".
const char* AdFormatName(AdFormat format);

// How a full-screen advert left the screen.
enum class AdViewEnd {
    // Its countdown ran out before the player closed it.
    Watched,
    // The player closed it before the end.
    ClosedEarly,
};

struct AdNetworkSettings {
    // Real seconds from a load request to its answer.
    double loadSeconds = 1.0;
    // Share of loads that fill, 0 to 1.
    double fillRate = 1.0;
    // No load ever fills.
    bool noFill = false;
    // Every show fails.
    bool failToShow = false;
    uint64_t seed = 1;

    // The "ads.*" values of the current settings, each clamped to its range.
    static AdNetworkSettings FromSettings();
};

// Puts the test adverts on screen; the game installs its own screens.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // Shows a full-screen test advert; `ended` runs once, on the main thread, when it leaves.
    virtual void ShowFullScreen(AdFormat format, const std::string& placement,
                                std::function<void(AdViewEnd)> ended) = 0;
    // Shows or hides the test banner strip at the bottom of the screen.
    virtual void SetBanner(bool visible, const std::string& placement) = 0;
};

class AdSimulation : public std::enable_shared_from_this<AdSimulation> {
public:
    explicit AdSimulation(AdNetworkSettings settings = {});

    const AdNetworkSettings& settings() const { return settings_; }
    void SetSettings(AdNetworkSettings settings);

    // Scripted mode: no load time and no screen; each full-screen advert ends with the next queued
    // end (Watched once the queue is empty).
    // Each change forgets the queued ends.
    void SetScripted(bool scripted) {
        scripted_ = scripted;
        scriptedEnds_.clear();
    }
    bool scripted() const { return scripted_; }
    void QueueEnd(AdViewEnd end) { scriptedEnds_.push_back(end); }

    void SetPresenter(std::shared_ptr<AdPresenter> presenter) { presenter_ = std::move(presenter); }
    AdPresenter* presenter() const { return presenter_.get(); }

    // Whether the next load fills: never with no fill, else a seeded draw against the fill rate.
    bool DrawFill();
    // Seconds a load takes (none in scripted mode).
    double LoadSeconds() const { return scripted_ ? 0 : settings_.loadSeconds; }

    // Runs `task` once `seconds` of real time have passed, at the next delivery after that.
    void After(double seconds, std::function<void()> task);
    // Puts a full-screen advert up (or ends it as scripted); `ended` is delivered later.
    void ShowFullScreen(AdFormat format, const std::string& placement,
                        std::function<void(AdViewEnd)> ended);
    void SetBanner(bool visible, const std::string& placement);

    // Runs every task that is due at `nowSeconds`, oldest first; tasks they add wait for the next
    // delivery. The delivery helper calls it each frame with the engine's real seconds.
    void Deliver(double nowSeconds);
    // Drops every waiting task (the engine that would have run them is gone).
    void DropPending() { pending_.clear(); }
    size_t pendingCount() const { return pending_.size(); }
    // The time tasks are scheduled from: the current engine's real seconds, else the time of
    // the last delivery.
    double Now() const;

    // The one simulation the desktop networks use unless given another.
    static const std::shared_ptr<AdSimulation>& Shared();

private:
    struct Task {
        double due;
        uint64_t order;
        std::function<void()> run;
    };
    // Makes sure the current engine has the object that delivers each frame.
    void EnsureDelivery();

    AdNetworkSettings settings_;
    std::mt19937_64 random_;
    bool scripted_ = false;
    std::deque<AdViewEnd> scriptedEnds_;
    std::shared_ptr<AdPresenter> presenter_;
    std::vector<Task> pending_;
    uint64_t nextOrder_ = 0;
    double now_ = 0;
};

} // namespace platform::ads
