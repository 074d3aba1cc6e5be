/*
 * Wires the advert services into the game and gives the simulated networks a way to show their
 * adverts on its screens. BuildAdServices first registers the loading panel and sets up the shared
 * simulation, which it does on every call, then creates the service, its adapter and the app-open
 * helper only if no service exists yet. Later, the simulation asks ScreenPresenter to show an
 * advert, and the outcome travels back through the callback handed over with the request.
 */
#include "app/AdsBuild.h"

#include "engine/core/Settings.h"

#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "monetisation/AdsService.h"
#include "monetisation/AdsServiceIronSource.h"
#include "monetisation/AdsTestScreen.h"
#include "monetisation/GoogleMobileAdsHelper.h"
#include "platform/ads/AdSimulation.h"

namespace adsbuild {

namespace {

using RArereruza::Services::AdsService;
using RArereruza::Services::AdsServiceBase;
using RArereruza::Services::AdsServiceIronSource;

// The screen is showing or shown: a second advert cannot take its place.
bool Up(const GUIManager& screens, int id) {
    // A screen without a handler counts as not up.
    const RArereruza::GUI::GUIHandlerBase* handler = screens.Handler(id);
    return handler && (handler->status == RArereruza::GUI::GUIStatus::Showing ||
                       handler->status == RArereruza::GUI::GUIStatus::Showed);
}

// Shows the desktop networks' test adverts on the game's screens.
class ScreenPresenter : public platform::ads::AdPresenter {
public:
    void ShowFullScreen(platform::ads::AdFormat format, const std::string& placement,
                        std::function<void(platform::ads::AdViewEnd)> ended) override {
        GUIManager* screens = GUIManager::Get();
        // The callback is copied into the screen's data, so it can still be called here if the
        // screen does not open.
        AdsTestScreen::Data data{format, placement, ended};
        // With nowhere to show it, the advert was not watched.
        if (!screens || Up(*screens, GUIName::GUI_TestAdHandler) ||
            !screens->ShowGUI(GUIName::GUI_TestAdHandler, {data})) {
            // Answers only when the screen was not opened; otherwise the callback is left to the
            // test screen. Without an answer here the requester would be left waiting.
            if (ended) ended(platform::ads::AdViewEnd::ClosedEarly);
        }
    }
    void SetBanner(bool visible, const std::string& placement) override {
        GUIManager* screens = GUIManager::Get();
        if (!screens) return;
        if (visible)
            screens->ShowGUI(GUIName::GUI_TestBannerHandler, {AdsTestBanner::Data{placement}});
        else
            screens->HideGUI(GUIName::GUI_TestBannerHandler);
    }
};

} // namespace

void BuildAdServices(engine::Engine& engine) {
    AdsServiceBase::RegisterResource(AdsServiceBase::DEFAULT_LOADING_PATH, AdLoadingPanel());
    const std::shared_ptr<platform::ads::AdSimulation>& simulation =
        platform::ads::AdSimulation::Shared();
    simulation->SetSettings(platform::ads::AdNetworkSettings::FromSettings());
    // The simulation is shared, so a presenter that is already set is kept.
    if (!simulation->presenter()) simulation->SetPresenter(std::make_shared<ScreenPresenter>());
    // From here on everything is made once: a second pass would hang another adapter under the
    // same service.
    if (AdsService::InstanceOrNull()) return;
    AdsService& service = *AdsService::Instance();
    // The adapter's object is a child of the service's, so the two stay together in the scene.
    engine::SceneObject& holder = engine.CreateObject("IronSource", &service.transform());
    auto& mediation = holder.AddComponent<AdsServiceIronSource>();
    service.adsService = &mediation;
    GoogleMobileAdsHelper& appOpen = *GoogleMobileAdsHelper::Instance();
    // The app keys and advert units are the game's settings ("ads.*"), the shipped ones by default.
    if (const std::shared_ptr<const engine::Settings> settings = engine::Settings::Current()) {
        const auto read = [&settings](const char* key, std::string& field) {
            // The field's present value is passed as the fallback, so a key absent from the
            // settings leaves it unchanged.
            field = settings->GetString(key, field);
        };
        read("ads.androidAppKey", mediation.androidAppKey);
        read("ads.iosAppKey", mediation.iosAppKey);
        read("ads.appOpenUnitAndroid", appOpen.AOA_AdUnitId_Android);
        read("ads.appOpenUnitIos", appOpen.AOA_AdUnitId_iOS);
        read("ads.interstitialUnitAndroid", appOpen.IS_AdUnitId_Android);
        read("ads.interstitialUnitIos", appOpen.IS_AdUnitId_iOS);
    }
}

} // namespace adsbuild
