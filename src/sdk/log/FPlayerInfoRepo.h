#pragma once
// The player's facts the event log and the configuration requests carry, kept in the SDK's
// key-value store. Every read-modify-write is one atomic per-key computation.

#include "sdk/core/Decimal.h"
#include "sdk/core/FTime.h"
#include "sdk/core/JsonUtil.h"
#include "sdk/log/LogEnums.h"

#include <optional>
#include <string>

namespace Orvane {

// Purchase totals of one currency.
struct InAppData {
    Decimal total;
    Decimal max;
    int count = 0;
    std::string isoCurrencyCode;
};
void to_json(Json& j, const InAppData& d);
void from_json(const Json& j, InAppData& d);

class FPlayerInfoRepo {
public:
    static constexpr const char* FirstDateKey = "FIRST_DATE";
    static constexpr const char* CreateDateKey = "CREATE_DATE";
    static constexpr const char* AccountIdKey = "Analytic_SDK_Data_Account_ID_Key";
    static constexpr const char* MaxLevelKey = "Analytic_SDK_Data_Max_Level";
    static constexpr const char* SessionCountKey = "Session_Count";
    static constexpr const char* InstallVersionKey = "Analytic_SDK_Data_Install_Version";
    static constexpr const char* SelfDefinedPropertiesKey =
        "Analytic_SDK_Data_Self_Define_Properties";
    static constexpr const char* InAppCountKey = "Analytic_SDK_Data_In_App_Count";
    static constexpr const char* InAppLtvKey = "Analytic_SDK_Data_In_App_Ltv";
    static constexpr const char* AdLtvKey = "Analytic_SDK_Data_Ad_Ltv";

    // Sets the first-run date and time once (the start-up hook).
    static void OnStart();

    // The local date-time of the first run.
    static FTime::DateTime FirstLoginDate();
    static int64_t CreateDateMillis();
    // Whole days from the first-login date to today's local date; 0 when today is not later.
    static int RetentionDay();
    static int RetentionDay(FTime::DateTime firstLoginDate);

    static std::string AccountId();
    static void SetAccountId(const std::string& id);
    static int MaxPassedLevel();
    static void SetMaxPassedLevel(int level);
    // The run counter: advanced once per run, on its first read.
    static int SessionCount();
    static std::string InstallVersion();

    static Json SelfDefinedProperties();
    static void SetSelfDefinedProperty(const std::string& name, const Json& value);

    static int InAppCount();
    static int IncrementInAppCount();
    // Adds a purchase to the totals of its currency.
    static void AddPurchase(const std::string& currency, Decimal amount);
    // The totals of the currency with the most purchases (the first such on a tie); zeros and
    // "unknown" when there are none.
    static InAppData ReportedTotals();

    static std::optional<double> AdLtv();
    static void SetAdLtv(double ltv);
    static std::string AdCountKey(AdType type);
    static int AdCount(AdType type);
    static void SetAdCount(AdType type, int count);
    static int IncrementAdCount(AdType type);

    // Forgets the run counter of this run.
    static void Reset();
};

} // namespace Orvane
