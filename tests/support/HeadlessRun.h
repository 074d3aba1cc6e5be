#pragma once
// A headless engine over a fresh data folder: its own preferences, the shipped settings with the
// folder's layer, the log captured; everything it installed is put back and the folder removed
// when it goes. For tests that run the game's own scene set-ups (the boot, play).

#include "engine/backend/null/Headless.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Settings.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <stdlib.h>

class HeadlessRun {
public:
    explicit HeadlessRun(const char* folderPrefix) {
        namespace fs = std::filesystem;
        std::string pattern =
            (fs::temp_directory_path() / (std::string(folderPrefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no data folder");
        dataFolder_ = pattern;
        engine::Log::SetStderr(false);
        engine::PlayerPrefs::Use(
            std::make_shared<engine::Preferences>(dataFolder_ + "/prefs.json"));
        previousSettings_ = engine::Settings::Current();
        engine::Settings::Use(std::make_shared<const engine::Settings>(engine::Settings::Load(
            engine::Assets::Path("config/settings.json"), dataFolder_ + "/settings.json")));
        headless_ = std::make_unique<engine::Headless>();
    }
    ~HeadlessRun() {
        headless_.reset();
        engine::PlayerPrefs::Use(nullptr);
        engine::Settings::Use(previousSettings_);
        std::error_code ignored;
        std::filesystem::remove_all(dataFolder_, ignored);
    }
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    engine::Headless& headless() { return *headless_; }
    engine::Engine& engine() { return headless_->engine(); }
    engine::CaptureSink& log() { return *log_; }
    const std::string& dataFolder() const { return dataFolder_; }

private:
    std::string dataFolder_;
    std::shared_ptr<const engine::Settings> previousSettings_;
    engine::ScopedLogCapture log_;
    std::unique_ptr<engine::Headless> headless_;
};
