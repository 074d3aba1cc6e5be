#pragma once
// The fields every event-log record carries (player, device, attribution), filled when the
// record is made.

#include "sdk/core/JsonUtil.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Orvane {

class BasicLog {
public:
    std::string uuid;
    std::string appVersion;        // "appVersion$"
    std::string abTestingValue;    // "abTestingValue$"
    std::string abTestingVariable; // "abTestingVariable$"
    std::string accountId;         // "accountId$$"
    std::string installVersion;    // "installVersion$"
    std::string installDay;        // "installDay$"
    int retentionDay = 0;          // "retentionDay$"
    std::string deviceId;
    std::string gameId;
    std::string gameName;
    std::string platform;
    int level = 0;
    std::string sdkVersion = "2.3.0";
    int64_t clientCreateDate = 0;
    int inAppCount = 0;
    int adCount = 0;
    int apiId = 0;
    std::string advertisingId;
    std::optional<std::string> idFv;
    std::string deviceOs, deviceName, deviceModel;
    int screenWidth = 0, screenHeight = 0;
    float screenDpi = 0;
    std::string deviceGpu, deviceCpu, language;

protected:
    // `className` names the record's own `apiId` sequence.
    explicit BasicLog(const std::string& className);
    virtual ~BasicLog() = default;
    BasicLog(const BasicLog&) = default;
    BasicLog& operator=(const BasicLog&) = default;

    // Appends the common members, in their order, to a JSON object.
    void WriteCommon(Json& out) const;

private:
    std::shared_ptr<const Json> attribution_;
};

// Appends a member without looking for an earlier one of the same name.
inline void Put(Json& object, const char* key, Json value) {
    object.get_ref<Json::object_t&>().emplace_back(key, std::move(value));
}

template <class T>
Json Nullable(const std::optional<T>& v) {
    return v ? Json(*v) : Json(nullptr);
}

} // namespace Orvane
