#pragma once
// The device information every record and request carries, set once at start-up and read from
// any thread afterwards.

#include "sdk/core/MachineInfo.h"

#include <string>

namespace Orvane {

// What the game knows of itself.
struct AppIdentity {
    std::string packageName;
    std::string productName;
    std::string version;
    int screenWidth = 0;
    int screenHeight = 0;
    float screenDpi = 0;
};

struct DeviceInfo {
    std::string PackageName;
    std::string GameName;
    std::string Platform = "android";
    std::string AppVersion;
    std::string SdkCoreVersion = "2.2.4";
    std::string DeviceName;
    std::string DeviceId;
    std::string DeviceOs;
    std::string DeviceModel;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    float ScreenDpi = 0;
    std::string DeviceGpu;
    std::string DeviceCpu;
    std::string Language;
};

class FDeviceInfoRepo {
public:
    static constexpr const char* DeviceIdKey = "FDeviceInfoRepo_Device_Id";

    // Fills the information from the game and the machine; the device id is chosen once and
    // stored, and read back from the store on later runs.
    static void Init(const AppIdentity& app, const MachineInfo& machine);
    static const DeviceInfo& Info();

    // A candidate id is usable when not empty, not "unknown" in any case, and longer than 3.
    static bool IsValidId(const std::string& candidate);
    // The first usable of: the secure "android_id" setting (none on a desktop), the platform's
    // advertising id, SHA-1 of model + device type + graphics name + graphics type, the machine id.
    static std::string ChooseDeviceId(const std::string& androidId,
                                      const std::string& advertisingId, const MachineInfo& machine);

    static void Reset();
};

} // namespace Orvane
