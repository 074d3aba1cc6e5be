#pragma once
// The advert service with its mediation adapter on a scripted network of its own, in a headless
// engine with memory-only preferences; the switches the game service would install are fields.

#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "monetisation/AdsService.h"
#include "monetisation/AdsServiceIronSource.h"
#include "platform/Reachability.h"
#include "platform/ads/AdSimulation.h"
#include "platform/ads/MediationNetwork.h"

#include <gtest/gtest.h>

#include <memory>

class AdsFixture : public ::testing::Test {
protected:
    using AdsService = RArereruza::Services::AdsService;
    using AdsServiceIronSource = RArereruza::Services::AdsServiceIronSource;

    AdsFixture() {
        engine::PlayerPrefs::Use(std::make_shared<engine::Preferences>(""));
        engine::Log::SetStderr(false);
        simulation->SetScripted(true);
        auto made = std::make_unique<platform::ads::SimulatedMediationNetwork>(simulation);
        // Taken before the move, which leaves made empty; the fixture keeps this pointer without
        // owning the network.
        network = made.get();
        platform::ads::MediationNetwork::Use(std::move(made));
        platform::Reachability::Use(reachability);
        service = AdsService::Instance();
        engine::SceneObject& holder =
            headless.engine().CreateObject("IronSource", &service->transform());
        adapter = &holder.AddComponent<AdsServiceIronSource>();
        adapter->templateLoading = {"AdLoading", [](engine::SceneObject&) {}};
        service->adsService = adapter;
        // The callbacks capture this and read the fields on each call, so a test may flip a switch
        // midway. They must be cleared before the fixture goes.
        AdsService::IsNoAds = [this] { return noAds; };
        AdsService::IsDisableAds = [this] { return disableAds; };
    }
    ~AdsFixture() override {
        AdsService::IsNoAds = nullptr;
        AdsService::IsDisableAds = nullptr;
        platform::ads::MediationNetwork::Use(nullptr);
        platform::Reachability::Use(nullptr);
        engine::PlayerPrefs::Use(nullptr);
    }

    // Init, then the frames that answer the first loads.
    void Start() {
        service->Init(true);
        headless.Frames(2);
    }
    // False as well while no loading panel has been created.
    bool PanelShown() const {
        return adapter->instanceLoading && adapter->instanceLoading->activeSelf();
    }

    engine::ScopedLogCapture log;
    std::shared_ptr<platform::ads::AdSimulation> simulation =
        std::make_shared<platform::ads::AdSimulation>();
    std::shared_ptr<platform::DesktopReachability> reachability =
        std::make_shared<platform::DesktopReachability>();
    platform::ads::SimulatedMediationNetwork* network = nullptr;
    // Declared after the log, simulation and reachability, so it is destroyed before them.
    engine::Headless headless;
    AdsService* service = nullptr;
    AdsServiceIronSource* adapter = nullptr;
    bool noAds = false;
    bool disableAds = false;
};
