#pragma once
// How the game starts and ends the SDK around its engine:
//
//   Orvane::OrvaneSdk::BeforeSplash(Orvane::OrvaneSdk::OptionsFromSettings(dataDir, screen));
//   ... the first scene has loaded ...
//   Orvane::OrvaneSdk::AfterFirstScene();
//   Orvane::OrvaneMain::Init();              // from the boot routine
//   ...
//   Orvane::OrvaneSdk::Shutdown();            // after the engine's last frame
//
// The forced-update hook and the attribution step are the game's; they hang on after
// AfterFirstScene() and on OrvaneMain::RegisterStep("OrvaneSDKInit", ...).

#include "engine/app/Backend.h"
#include "sdk/core/FDeviceInfoRepo.h"

#include <chrono>
#include <string>

namespace Orvane {

struct OrvaneStartOptions {
    std::string persistentDataPath; // the game's data folder; empty keeps nothing on disk
    AppIdentity app;
};

class OrvaneSdk {
public:
    // The package, product name and version from the settings "sdk.packageName",
    // "sdk.gameName" and "sdk.appVersion"; the screen from the engine.
    static OrvaneStartOptions OptionsFromSettings(const std::string& dataFolder,
                                                  engine::ScreenSize screen, float dpi = 0);
    // The earliest hooks: the data path and the device information.
    static void BeforeSplash(const OrvaneStartOptions& options);
    // Once the first scene exists, on the main thread: the dispatcher, the scheduler, the player
    // facts, play time, retention, the remote switches and the automatic action records.
    static void AfterFirstScene();
    // Waits (at most `wait`) for work on worker threads and sends of their own to finish, then
    // ends the sends still out (within about a second), stops the workers and forgets every
    // piece of state held in memory; the next start behaves as a new process. The store is not
    // written: that happens at stop.
    static void Shutdown(std::chrono::milliseconds wait = std::chrono::seconds(5));
};

} // namespace Orvane
