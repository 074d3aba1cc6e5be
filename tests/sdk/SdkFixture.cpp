/*
 * Builds and tears down the surroundings of an SDK test. SetUp makes the folder and settings
 * before StartRun creates the engine and calls the start-up hooks. Tests then change settings,
 * advance frames and wait for the workers through the helpers. Restart replaces the engine and the
 * SDK run but keeps the folder, settings and service.
 */
#include "SdkFixture.h"

#include "engine/core/Log.h"
#include "sdk/core/FThreadPool.h"
#include "sdk/core/OrvaneSdk.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sdktest {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void SdkFixture::SetUp() {
    engine::Log::SetStderr(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "boltwood-sdk-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so dataDir is taken from
    // pattern afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dataDir = pattern;
    settings = std::make_shared<engine::Settings>();
    settings->Set("sdk.eventLogTimeoutMs", 5000);
    settings->Set("sdk.configTimeoutMs", 5000);
    settings->Set("sdk.advertisingIdTimeoutSeconds", 1);
    engine::Settings::Use(settings);
    StartRun();
}

void SdkFixture::TearDown() {
    // The SDK shuts down while its engine and service still exist; the folder goes last, and the
    // error code keeps a failed removal from throwing.
    Orvane::OrvaneSdk::Shutdown();
    headless.reset();
    service.reset();
    engine::Settings::Use(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

void SdkFixture::StartRun() {
    headless = std::make_unique<engine::Headless>();
    Orvane::OrvaneSdk::BeforeSplash(
        Orvane::OrvaneSdk::OptionsFromSettings(dataDir, headless->engine().screen(), 420));
    Orvane::OrvaneSdk::AfterFirstScene();
}

void SdkFixture::Restart() {
    Orvane::OrvaneSdk::Shutdown();
    headless.reset();
    StartRun();
}

void SdkFixture::SetSetting(const std::string& key, nlohmann::json value) {
    // Changes a copy, so code still holding the earlier settings pointer does not see values
    // change under it.
    auto copy = std::make_shared<engine::Settings>(*settings);
    copy->Set(key, std::move(value));
    settings = copy;
    engine::Settings::Use(settings);
}

void SdkFixture::UseStub(stub::StubOptions options) {
    service = std::make_unique<stub::PublisherStub>(std::move(options));
    std::string error;
    ASSERT_TRUE(service->Start(&error)) << error;
    SetSetting("sdk.eventLogHost", service->baseUrl());
    SetSetting("sdk.configGatewayHost", service->baseUrl());
}

void SdkFixture::UseNoService() {
    // Port 9 (discard) is closed on loopback here; the connection is refused at once.
    SetSetting("sdk.eventLogHost", "http://127.0.0.1:9");
    SetSetting("sdk.configGatewayHost", "http://127.0.0.1:9");
}

void SdkFixture::Pump(int frames) {
    for (int i = 0; i < frames; ++i) {
        headless->Frame();
        ASSERT_TRUE(WaitIdle());
    }
}

// The predicate is checked before each frame and once after the last: with maxFrames 5, at most
// five frames and six checks. Workers that do not fall idle in time also give false.
bool SdkFixture::PumpUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        headless->Frame();
        if (!WaitIdle()) return false;
    }
    return predicate();
}

bool SdkFixture::WaitIdle(std::chrono::milliseconds timeout) {
    return Orvane::FThreadPool::WaitIdle(timeout);
}

void SdkFixture::Stop() {
    headless->engine().ApplicationPause(true);
}

void SdkFixture::Continue() {
    headless->engine().ApplicationPause(false);
}

std::string SdkFixture::DataFile() const {
    return dataDir + "/data/Sdk/Data.txt";
}

} // namespace sdktest
