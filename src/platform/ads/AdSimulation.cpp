/*
 * Holds a queue of timed tasks and runs them from a helper component in the engine, so that an
 * advert's answer comes in a later delivery and not inside the call that asked for it. After
 * stamps a task with its due time and makes sure the helper exists; the helper's Update passes the
 * engine's real seconds to Deliver, which runs what is due. Full-screen adverts go to the
 * presenter, or end through the same queue when scripted or without one.
 */
#include "platform/ads/AdSimulation.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"

#include <algorithm>
#include <cmath>

namespace platform::ads {

namespace {

constexpr const char* kDeliveryObject = "[@AdNetwork]";

// Delivers a simulation's due answers once a frame; a simulation outliving its engine forgets what
// that engine would have delivered.
class AdDelivery : public engine::Component {
public:
    // Weak, so that the helper object does not keep a simulation alive that its owners have let
    // go.
    std::weak_ptr<AdSimulation> simulation;
    void Update() override {
        if (auto live = simulation.lock())
            live->Deliver(gameObject().engine().clock().RealSeconds());
    }
    void OnDestroy() override {
        if (auto live = simulation.lock()) live->DropPending();
    }
};

double Clamped(double value, double low, double high, double fallback) {
    // NaN would pass through std::clamp unchanged, so it takes the fallback, as infinity does. A
    // finite fill rate of 1.7 becomes 1.
    if (!std::isfinite(value)) return fallback;
    return std::clamp(value, low, high);
}

} // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded_video";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::AppOpen:
            return "app_open";
    }
    return "unknown";
}

AdNetworkSettings AdNetworkSettings::FromSettings() {
    AdNetworkSettings out;
    const std::shared_ptr<const engine::Settings> settings = engine::Settings::Current();
    if (!settings) return out;
    // A day at most: a longer load is a typing slip, not a slow network.
    out.loadSeconds =
        Clamped(settings->GetDouble("ads.loadSeconds", out.loadSeconds), 0, 86400, out.loadSeconds);
    out.fillRate = Clamped(settings->GetDouble("ads.fillRate", out.fillRate), 0, 1, out.fillRate);
    out.noFill = settings->GetBool("ads.noFill", out.noFill);
    out.failToShow = settings->GetBool("ads.failToShow", out.failToShow);
    out.seed = static_cast<uint64_t>(std::max(0, settings->GetInt("ads.seed", 1)));
    return out;
}

AdSimulation::AdSimulation(AdNetworkSettings settings)
    : settings_(settings), random_(settings.seed) {}

void AdSimulation::SetSettings(AdNetworkSettings settings) {
    settings_ = settings;
    random_.seed(settings.seed);
}

bool AdSimulation::DrawFill() {
    if (settings_.noFill) return false;
    // A rate of 1 returns without a draw, so the random sequence does not advance. Below that the
    // draw lies in [0, 1), so a rate of 0 never fills.
    if (settings_.fillRate >= 1) return true;
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    return draw(random_) < settings_.fillRate;
}

void AdSimulation::After(double seconds, std::function<void()> task) {
    // A negative wait counts as none. The order number keeps tasks with the same due time in the
    // order they were added.
    pending_.push_back({Now() + std::max(0.0, seconds), nextOrder_++, std::move(task)});
    EnsureDelivery();
}

void AdSimulation::ShowFullScreen(AdFormat format, const std::string& placement,
                                  std::function<void(AdViewEnd)> ended) {
    if (scripted_ || !presenter_) {
        AdViewEnd end = AdViewEnd::Watched;
        if (!scriptedEnds_.empty()) {
            end = scriptedEnds_.front();
            scriptedEnds_.pop_front();
        }
        After(0, [ended = std::move(ended), end] { ended(end); });
        return;
    }
    presenter_->ShowFullScreen(format, placement, std::move(ended));
}

void AdSimulation::SetBanner(bool visible, const std::string& placement) {
    if (presenter_ && !scripted_) presenter_->SetBanner(visible, placement);
}

void AdSimulation::Deliver(double nowSeconds) {
    now_ = nowSeconds;
    // Tasks added while delivering wait for the next delivery, as a network's answers would.
    std::vector<Task> due;
    // Due tasks leave the queue before the first one runs, so a task may call After or DropPending
    // without upsetting this loop. DropPending no longer reaches those already taken out.
    std::erase_if(pending_, [&](Task& task) {
        if (task.due > now_) return false;
        due.push_back(std::move(task));
        return true;
    });
    std::sort(due.begin(), due.end(), [](const Task& a, const Task& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Task& task : due)
        task.run();
}

void AdSimulation::EnsureDelivery() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    // Without an engine the task just stays queued; a direct call of Deliver can still run it.
    if (!e) return;
    engine::SceneObject* helper = e->Find(kDeliveryObject);
    if (helper && helper->GetComponent<AdDelivery>()) return;
    if (!helper) {
        helper = &e->CreateObject(kDeliveryObject);
        e->DontDestroyOnLoad(*helper);
    }
    AdDelivery& delivery = helper->AddComponent<AdDelivery>();
    // The simulation must be owned by a shared_ptr, else this weak pointer is empty and the helper
    // delivers nothing.
    delivery.simulation = weak_from_this();
}

double AdSimulation::Now() const {
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) return e->clock().RealSeconds();
    return now_;
}

const std::shared_ptr<AdSimulation>& AdSimulation::Shared() {
    // Never freed, so it stays usable while other statics are destroyed. The settings are read on
    // the first call only; later changes need SetSettings.
    static auto* shared = new std::shared_ptr<AdSimulation>(
        std::make_shared<AdSimulation>(AdNetworkSettings::FromSettings()));
    return *shared;
}

} // namespace platform::ads
