#pragma once
// A fresh SDK run per test: a temporary data folder, a headless engine on a manual clock, the
// start-up hooks, and (when asked) the stand-in publisher service on loopback.

#include "PublisherStub.h"
#include "engine/backend/null/Headless.h"
#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace sdktest {

class SdkFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts an SDK run as a new process would, keeping the data folder.
    void StartRun();
    // Ends the run (without a stop) and starts a new one.
    void Restart();
    // Starts the stand-in service and points both hosts at it.
    void UseStub(stub::StubOptions options = {});
    // Points the hosts at a port nothing listens on.
    void UseNoService();
    void SetSetting(const std::string& key, nlohmann::json value);

    // Runs frames, each followed by a wait for the workers to fall idle.
    void Pump(int frames = 1);
    // Pumps frames until the predicate holds; false if it did not within `maxFrames`.
    bool PumpUntil(const std::function<bool()>& predicate, int maxFrames = 600);
    static bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Application stop and continue through the engine.
    void Stop();
    void Continue();
    std::string DataFile() const;

    std::string dataDir;
    std::unique_ptr<engine::Headless> headless;
    std::unique_ptr<stub::PublisherStub> service;
    std::shared_ptr<engine::Settings> settings;
};

std::string ReadFile(const std::string& path);

} // namespace sdktest
