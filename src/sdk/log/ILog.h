/*
 * Declares the logging calls as pure virtual methods, so game code can depend on the interface
 * alone. Durations come either as whole seconds or as a chrono duration.
 */
#pragma once
// What the game logs to the publisher's event log. Overloads that take `maxPassedLevel` first
// store it as the highest passed level, then act as the overload without it.

#include "sdk/log/LogEnums.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace Orvane {

class ILog {
public:
    // Virtual, so an implementation can be deleted through an ILog pointer.
    virtual ~ILog() = default;
    virtual void ActionLog(const std::string& actionName) = 0;
    virtual void AdsLog(int maxPassedLevel, AdType type, const std::string& adWhere) = 0;
    virtual void AdsLog(AdType type, const std::string& adWhere) = 0;
    // The revenue sits between country and network here, while FAdLog takes it after the
    // mediation; keep the order in mind when passing arguments on.
    virtual void AdsLog(AdType type, const std::string& adWhere, const std::string& adPrecision,
                        const std::string& adCountry, double adRev, const std::string& adNetwork,
                        const std::string& adMediation) = 0;
    virtual void FunnelLog(int maxPassedLevel, const std::string& funnelName,
                           const std::string& action, int priority) = 0;
    // FFunnelLog expects priorities to start at 0 and rise by one, and logs an error when the step
    // before is missing.
    virtual void FunnelLog(const std::string& funnelName, const std::string& action,
                           int priority) = 0;
    // Currency comes before price and the placement last, unlike in the FInAppLog constructor.
    virtual void InAppLog(const std::string& productId, const std::string& currencyCode,
                          double localPrice, const std::string& transactionId,
                          const std::string& purchaseToken, const std::string& where) = 0;
    virtual void LevelLog(int level, int durationSeconds, int wave, const std::string& difficulty,
                          LevelStatus status) = 0;
    // A plain number picks the int overload, because a duration is not made from a number
    // implicitly; std::chrono::seconds converts to this one.
    virtual void LevelLog(int level, std::chrono::duration<double> duration, int wave,
                          const std::string& difficulty, LevelStatus status) = 0;
    virtual void PropertyLog(int maxPassedLevel, const std::string& name, const std::string& value,
                             int priority) = 0;
    // Name and value are both strings, so the compiler cannot catch a swap.
    virtual void PropertyLog(const std::string& name, const std::string& value, int priority) = 0;
    virtual void ResourceLog(int maxPassedLevel, FlowType flowType, const std::string& itemType,
                             const std::string& itemId, const std::string& currency,
                             int64_t amount) = 0;
    // FResourceLog checks that the amount is not negative; spending is expressed by flowType.
    virtual void ResourceLog(FlowType flowType, const std::string& itemType,
                             const std::string& itemId, const std::string& currency,
                             int64_t amount) = 0;
    // Both leading arguments are ints: the level comes first, then the seconds.
    virtual void SessionLog(int maxPassedLevel, int sessionTimeSeconds,
                            const std::string& gameMode) = 0;
    virtual void SessionLog(int sessionTimeSeconds, const std::string& gameMode) = 0;
    virtual void SessionLog(std::chrono::duration<double> sessionTime,
                            const std::string& gameMode) = 0;
};

} // namespace Orvane
