/*
 * Turns the game's log calls into records: a call builds one temporary record and calls Send on
 * it. Overloads that take a maxPassedLevel store it in FPlayerInfoRepo and then call the shorter
 * overload, and those that take a chrono duration convert it to whole seconds first. The order
 * matters for the level, because the BasicLog constructor reads the stored maximum while the
 * record is being built.
 */
#include "sdk/log/DWHLog.h"

#include "sdk/log/FActionLog.h"
#include "sdk/log/FAdLog.h"
#include "sdk/log/FFunnelLog.h"
#include "sdk/log/FInAppLog.h"
#include "sdk/log/FLevelLog.h"
#include "sdk/log/FPlayerInfoRepo.h"
#include "sdk/log/FPropertyLog.h"
#include "sdk/log/FResourceLog.h"
#include "sdk/log/FSessionLog.h"

namespace Orvane {

namespace {

// Truncates toward zero, so 43.9 seconds becomes 43 and 0.9 becomes 0. The duration must fit an
// int, since converting a larger value is undefined.
int WholeSeconds(std::chrono::duration<double> d) {
    return static_cast<int>(d.count());
}

} // namespace

// Created on the first call and never destroyed, so the reference stays valid during static
// destruction at exit.
ILog& DWHLog::Log() {
    static auto* log = new DWHLog();
    return *log;
}

void DWHLog::ActionLog(const std::string& actionName) {
    FActionLog(actionName).Send();
}

void DWHLog::AdsLog(int maxPassedLevel, AdType type, const std::string& adWhere) {
    FPlayerInfoRepo::SetMaxPassedLevel(maxPassedLevel);
    AdsLog(type, adWhere);
}

void DWHLog::AdsLog(AdType type, const std::string& adWhere) {
    FAdLog(type, adWhere, 0).Send();
}

// Passes no ltv, unlike the banner records that BannerLogStatistic builds.
void DWHLog::AdsLog(AdType type, const std::string& adWhere, const std::string& adPrecision,
                    const std::string& adCountry, double adRev, const std::string& adNetwork,
                    const std::string& adMediation) {
    FAdLog(type, adWhere, 0, adPrecision, adCountry, adNetwork, adMediation, adRev).Send();
}

void DWHLog::FunnelLog(int maxPassedLevel, const std::string& funnelName, const std::string& action,
                       int priority) {
    FPlayerInfoRepo::SetMaxPassedLevel(maxPassedLevel);
    FunnelLog(funnelName, action, priority);
}

void DWHLog::FunnelLog(const std::string& funnelName, const std::string& action, int priority) {
    FFunnelLog(funnelName, action, priority, 0).Send();
}

// The record takes the price before the currency and the place before the two purchase strings;
// swapping string arguments would still compile.
void DWHLog::InAppLog(const std::string& productId, const std::string& currencyCode,
                      double localPrice, const std::string& transactionId,
                      const std::string& purchaseToken, const std::string& where) {
    FInAppLog(productId, localPrice, currencyCode, where, transactionId, purchaseToken, 0).Send();
}

void DWHLog::LevelLog(int level, int durationSeconds, int wave, const std::string& difficulty,
                      LevelStatus status) {
    // Duration and wave are neighbouring ints, so exchanging them would compile unnoticed.
    FLevelLog(level, difficulty, status, durationSeconds, wave).Send();
}

void DWHLog::LevelLog(int level, std::chrono::duration<double> duration, int wave,
                      const std::string& difficulty, LevelStatus status) {
    LevelLog(level, WholeSeconds(duration), wave, difficulty, status);
}

void DWHLog::PropertyLog(int maxPassedLevel, const std::string& name, const std::string& value,
                         int priority) {
    FPlayerInfoRepo::SetMaxPassedLevel(maxPassedLevel);
    PropertyLog(name, value, priority);
}

void DWHLog::PropertyLog(const std::string& name, const std::string& value, int priority) {
    FPropertyLog(name, value, priority, 0).Send();
}

void DWHLog::ResourceLog(int maxPassedLevel, FlowType flowType, const std::string& itemType,
                         const std::string& itemId, const std::string& currency, int64_t amount) {
    FPlayerInfoRepo::SetMaxPassedLevel(maxPassedLevel);
    ResourceLog(flowType, itemType, itemId, currency, amount);
}

void DWHLog::ResourceLog(FlowType flowType, const std::string& itemType, const std::string& itemId,
                         const std::string& currency, int64_t amount) {
    FResourceLog(flowType, itemType, itemId, currency, amount, 0).Send();
}

void DWHLog::SessionLog(int maxPassedLevel, int sessionTimeSeconds, const std::string& gameMode) {
    FPlayerInfoRepo::SetMaxPassedLevel(maxPassedLevel);
    SessionLog(sessionTimeSeconds, gameMode);
}

void DWHLog::SessionLog(int sessionTimeSeconds, const std::string& gameMode) {
    // The record wants the mode before the seconds, the reverse of this method.
    FSessionLog(gameMode, sessionTimeSeconds, 0).Send();
}

// Lands on the int overload, as WholeSeconds returns an int, so the call does not recurse.
void DWHLog::SessionLog(std::chrono::duration<double> sessionTime, const std::string& gameMode) {
    SessionLog(WholeSeconds(sessionTime), gameMode);
}

} // namespace Orvane
