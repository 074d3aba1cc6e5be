/*
 * Fills the members common to the event-log records and writes them as JSON. The constructor takes
 * a snapshot of player, device, A/B test and attribution values, so a record keeps the state at
 * its creation even if it is serialised later. WriteCommon then appends that snapshot to the
 * output object. The attribution part is a JSON object built once, cached under AttributionInfo's
 * mutex and shared by records until Set clears it.
 */
#include "sdk/log/BasicLog.h"

#include "sdk/config/OrvaneConfig.h"
#include "sdk/core/FDataPool.h"
#include "sdk/core/FDeviceInfoRepo.h"
#include "sdk/core/FTime.h"
#include "sdk/core/OrvaneAdvertisingId.h"
#include "sdk/log/AttributionInfo.h"
#include "sdk/log/FPlayerInfoRepo.h"
#include "sdk/log/Guid.h"

namespace Orvane {

namespace {

Json AttributionJson(const AttributionInfo& a) {
    Json j = Json::object();
    Put(j, "appsflyerId", Nullable(a.appsflyerId));
    Put(j, "appsflyerAdgroupID", Nullable(a.appsflyerAdgroupID));
    Put(j, "appsflyerOrigCost", Nullable(a.appsflyerOrigCost));
    Put(j, "appsflyerAfCostCurrency", Nullable(a.appsflyerAfCostCurrency));
    Put(j, "appsflyerIsFirstLaunch", a.appsflyerIsFirstLaunch);
    Put(j, "appsflyerCampaignID", Nullable(a.appsflyerCampaignID));
    Put(j, "appsflyerAfCid", Nullable(a.appsflyerAfCid));
    Put(j, "appsflyerMediaSource", Nullable(a.appsflyerMediaSource));
    Put(j, "appsflyerAdvertisingID", Nullable(a.appsflyerAdvertisingID));
    Put(j, "appsflyerAfStatus", Nullable(a.appsflyerAfStatus));
    Put(j, "appsflyerCostCentsUsd", Nullable(a.appsflyerCostCentsUsd));
    Put(j, "appsflyerAfCostValue", Nullable(a.appsflyerAfCostValue));
    Put(j, "appsflyerAfCostModel", Nullable(a.appsflyerAfCostModel));
    Put(j, "appsflyerAfAD", Nullable(a.appsflyerAfAD));
    Put(j, "appsflyerIsRetargeting", a.appsflyerIsRetargeting);
    Put(j, "appsflyerAdgroup", Nullable(a.appsflyerAdgroup));
    // AttributionInfo has no fields for these nine names, so they are written as null and the
    // members are still present in the record.
    for (const char* key :
         {"adjustID", "adjustTrackerToken", "adjustNetwork", "adjustCampaign", "adjustAdGroup",
          "adjustCreative", "adjustCostType", "adjustCostAmount", "adjustCostCurrency"})
        Put(j, key, nullptr);
    return j;
}

} // namespace

std::shared_ptr<const Json> AttributionInfo::Shared() {
    std::lock_guard guard(Mutex());
    // Set clears this cache under the same mutex, so the next call here rebuilds it from the new
    // values. Records that already hold the old pointer keep the old object.
    if (!SharedSlot()) SharedSlot() = std::make_shared<const Json>(AttributionJson(Slot()));
    return SharedSlot();
}

BasicLog::BasicLog(const std::string& className) {
    const DeviceInfo& device = FDeviceInfoRepo::Info();
    uuid = NewGuid();
    appVersion = device.AppVersion;
    abTestingValue = OrvaneConfig::AbTestingString();
    abTestingVariable = OrvaneConfig::RunningAbTesting();
    accountId = FPlayerInfoRepo::AccountId();
    installVersion = FPlayerInfoRepo::InstallVersion();
    // Read once so that the install day and the retention day rest on the same date.
    const auto firstLogin = FPlayerInfoRepo::FirstLoginDate();
    installDay = FTime::DateToString(firstLogin);
    retentionDay = FPlayerInfoRepo::RetentionDay(firstLogin);
    deviceId = device.DeviceId;
    gameId = device.PackageName;
    gameName = device.GameName;
    platform = device.Platform;
    level = FPlayerInfoRepo::MaxPassedLevel();
    clientCreateDate = FTime::CurrentTimeMillis();
    inAppCount = FPlayerInfoRepo::InAppCount();
    // Adds the interstitial and reward counts, for example 3 + 2 = 5; banner ads are left out.
    adCount =
        FPlayerInfoRepo::AdCount(AdType::Interstitial) + FPlayerInfoRepo::AdCount(AdType::Reward);
    // Numbers the records per class name: without an earlier value the record gets 0, the next 1,
    // then 2. Both branches return a value, which the dereference of the result relies on.
    apiId = *FDataPool::Instance().Compute<int>(
        className + "app_id",
        [](bool has, std::optional<int> old) -> std::optional<int> { return has ? *old + 1 : 0; });
    advertisingId = OrvaneAdvertisingId::orvaneAdvertisingId();
    deviceOs = device.DeviceOs;
    deviceName = device.DeviceName;
    deviceModel = device.DeviceModel;
    screenWidth = device.ScreenWidth;
    screenHeight = device.ScreenHeight;
    screenDpi = device.ScreenDpi;
    deviceGpu = device.DeviceGpu;
    deviceCpu = device.DeviceCpu;
    language = device.Language;
    attribution_ = AttributionInfo::Shared();
}

void BasicLog::WriteCommon(Json& out) const {
    // The 29 members put here and the 25 attribution members make 54, so 96 leaves room for 42 of
    // the record's own before the storage must grow.
    out.get_ref<Json::object_t&>().reserve(96);
    Put(out, "uuid", uuid);
    Put(out, "appVersion$", appVersion);
    Put(out, "abTestingValue$", abTestingValue);
    Put(out, "abTestingVariable$", abTestingVariable);
    Put(out, "accountId$$", accountId);
    Put(out, "installVersion$", installVersion);
    Put(out, "installDay$", installDay);
    Put(out, "retentionDay$", retentionDay);
    Put(out, "deviceId", deviceId);
    Put(out, "gameId", gameId);
    Put(out, "gameName", gameName);
    Put(out, "platform", platform);
    Put(out, "level", level);
    Put(out, "sdkVersion", sdkVersion);
    Put(out, "clientCreateDate", clientCreateDate);
    Put(out, "inAppCount", inAppCount);
    Put(out, "adCount", adCount);
    Put(out, "apiId", apiId);
    Put(out, "advertisingId", advertisingId);
    Put(out, "idFv", Nullable(idFv));
    Put(out, "deviceOs", deviceOs);
    Put(out, "deviceName", deviceName);
    Put(out, "deviceModel", deviceModel);
    Put(out, "screenWidth", screenWidth);
    Put(out, "screenHeight", screenHeight);
    Put(out, "screenDpi", screenDpi);
    Put(out, "deviceGpu", deviceGpu);
    Put(out, "deviceCpu", deviceCpu);
    Put(out, "language", language);
    // Copies the entries one by one because the shared object is const and may serve other
    // records. Their names must differ from those above, as nothing here checks for duplicates.
    for (const auto& [key, value] : attribution_->items())
        out.get_ref<Json::object_t&>().emplace_back(key, value);
}

} // namespace Orvane
