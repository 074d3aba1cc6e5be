/*
 * Builds the process-wide record of the application and device and settles on a device id. Init
 * fills a local record, takes the id from the persistent pool or chooses and stores one there,
 * then replaces the shared slot. Info returns a reference into that slot without a lock, so Init
 * must come before its readers, and a later Init or Reset changes what they see.
 */
#include "sdk/core/FDeviceInfoRepo.h"

#include "platform/advertising/AdvertisingIdClient.h"
#include "sdk/core/FDataPool.h"
#include "sdk/core/Sha1.h"

#include <algorithm>
#include <cctype>

namespace Orvane {

namespace {

DeviceInfo& Slot() {
    static auto* info = new DeviceInfo();
    return *info;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

bool FDeviceInfoRepo::IsValidId(const std::string& candidate) {
    // Ids of three characters or fewer are refused: "abc" fails, "abcd" passes.
    return !candidate.empty() && Lower(candidate) != "unknown" && candidate.size() > 3;
}

std::string FDeviceInfoRepo::ChooseDeviceId(const std::string& androidId,
                                            const std::string& advertisingId,
                                            const MachineInfo& machine) {
    if (IsValidId(androidId)) return androidId;
    if (IsValidId(advertisingId)) return advertisingId;
    // Depends on these four fields in this order; changing either would give a different id
    // wherever none is stored yet.
    const std::string digest =
        Sha1Hex(machine.model + machine.deviceType + machine.gpu + machine.gpuType);
    if (IsValidId(digest)) return digest;
    return machine.machineId;
}

void FDeviceInfoRepo::Init(const AppIdentity& app, const MachineInfo& machine) {
    DeviceInfo info;
    info.PackageName = Lower(app.packageName);
    info.GameName = Lower(app.productName);
    info.AppVersion = Lower(app.version);
    info.DeviceName = Lower(machine.deviceName);
    info.DeviceOs = Lower(machine.os);
    info.DeviceModel = Lower(machine.model);
    info.ScreenWidth = app.screenWidth;
    info.ScreenHeight = app.screenHeight;
    info.ScreenDpi = app.screenDpi;
    info.DeviceGpu = Lower(machine.gpu);
    info.DeviceCpu = Lower(machine.cpu);
    info.Language = machine.language;
    FDataPool& pool = FDataPool::Instance();
    // The choice runs only when the pool holds no id, so a later change of the advertising id
    // leaves the device id as it is.
    info.DeviceId = pool.ComputeIfAbsent<std::string>(DeviceIdKey, [&] {
        // A desktop has no secure "android_id" setting.
        return ChooseDeviceId({}, platform::AdvertisingIdClient::Current().CurrentId(), machine);
    });
    Slot() = std::move(info);
}

const DeviceInfo& FDeviceInfoRepo::Info() {
    return Slot();
}

void FDeviceInfoRepo::Reset() {
    Slot() = DeviceInfo{};
}

} // namespace Orvane
