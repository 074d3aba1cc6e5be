/*
 * Gathers what the device reports to the configuration gateway, posts it as JSON and turns the
 * reply into a ConfigResponse. Build combines the stored answer with device and player
 * information, ToJson shapes the body, and Connect sends it, turning missing hosts and unusable
 * replies into HttpFailure.
 */
#include "sdk/config/ConfigRequest.h"

#include "sdk/config/FConfigRepo.h"
#include "sdk/core/FDeviceInfoRepo.h"
#include "sdk/core/FTime.h"
#include "sdk/core/HttpRequest.h"
#include "sdk/core/OrvaneHosts.h"
#include "sdk/log/FPlayerInfoRepo.h"

namespace Orvane {

ConfigRequest ConfigRequest::Build() {
    const auto stored = FConfigRepo::Current();
    const DeviceInfo& device = FDeviceInfoRepo::Info();
    ConfigRequest r;
    r.runningAbTesting = stored->answer.runningAbTesting;
    r.packageName = device.PackageName;
    r.abTestingConfigs = stored->testingConfigs;
    r.campaignMeta = stored->answer.campaignMeta;

    const InAppData totals = FPlayerInfoRepo::ReportedTotals();
    const int64_t firstLogin = FPlayerInfoRepo::CreateDateMillis();
    const auto adLtv = FPlayerInfoRepo::AdLtv();
    Json& p = r.properties;
    p["platform"] = device.Platform;
    p["appversion"] = device.AppVersion;
    p["deviceId"] = device.DeviceId;
    p["deviceName"] = device.DeviceName;
    p["deviceOs"] = device.DeviceOs;
    p["firstLogin"] = firstLogin;
    p["installVersion"] = FPlayerInfoRepo::InstallVersion();
    p["accountId"] = FPlayerInfoRepo::AccountId();
    p["level"] = FPlayerInfoRepo::MaxPassedLevel();
    // An unknown value is sent as null, so the key is present either way.
    p["adLtv"] = adLtv ? Json(*adLtv) : Json(nullptr);
    p["interAdCount"] = FPlayerInfoRepo::AdCount(AdType::Interstitial);
    p["rewardAdCount"] = FPlayerInfoRepo::AdCount(AdType::Reward);
    p["inAppCount"] = FPlayerInfoRepo::InAppCount();
    p["inAppMax"] = totals.max;
    p["inAppTotal"] = totals.total;
    p["inAppCurrency"] = totals.isoCurrencyCode;
    // Each time is cut to whole UTC days before subtracting, so this counts midnights passed: a
    // first login at 23:00 UTC gives 1 at 01:00, two hours later.
    p["retentionDay"] = FTime::CurrentTimeMillis() / 86400000 - firstLogin / 86400000;
    // Kept in a named variable because items() only refers to the object, and a temporary could be
    // gone before the loop ends.
    const Json selfDefined = FPlayerInfoRepo::SelfDefinedProperties();
    // Written last, so a self-defined property replaces a built-in one of the same name.
    for (const auto& [name, value] : selfDefined.items())
        p[name] = value;
    return r;
}

Json ConfigRequest::ToJson() const {
    return Json{{"runningAbTesting", runningAbTesting},
                {"packageName", packageName},
                {"abTestingConfigs", abTestingConfigs},
                {"campaignMeta", campaignMeta},
                {"properties", properties}};
}

ConfigResponse ConfigRequest::Connect() const {
    const std::string url = OrvaneHosts::ConfigUrl(Path);
    if (url.empty()) throw HttpFailure("no configuration gateway host is set");
    HttpRequest request("POST", url, JsonUtil::Dump(ToJson()), OrvaneHosts::ConfigTimeoutMs());
    const std::string reply = request.InvokeAndGet();
    if (reply.empty()) throw HttpFailure("empty reply from the configuration gateway");
    // JSON does not allow raw control characters inside strings, so they are removed before
    // parsing.
    auto answer = ConfigResponse::Parse(JsonUtil::RemoveControlChars(reply));
    if (!answer) throw HttpFailure("unreadable reply from the configuration gateway");
    return *answer;
}

} // namespace Orvane
