/*
 * Declares the ILog implementation that builds event-log records from plain arguments. Its
 * overloads differ in what they do first: a leading maxPassedLevel also updates the stored level,
 * a chrono duration is cut to whole seconds, and the remaining forms build the record directly.
 */
#pragma once
// The game's way into the event log: each call builds one record and sends it.
//
//   DWHLog::Log().LevelLog(12, 43, 0, "easy", LevelStatus::Pass);

#include "sdk/log/ILog.h"

namespace Orvane {

// Adds no data members; the lasting effects of a call lie in FPlayerInfoRepo and in what Send does
// with the record.
class DWHLog : public ILog {
public:
    static ILog& Log();

    void ActionLog(const std::string& actionName) override;
    // maxPassedLevel is not confined to this record: it is written to the player repository, where
    // later records read it.
    void AdsLog(int maxPassedLevel, AdType type, const std::string& adWhere) override;
    void AdsLog(AdType type, const std::string& adWhere) override;
    void AdsLog(AdType type, const std::string& adWhere, const std::string& adPrecision,
                const std::string& adCountry, double adRev, const std::string& adNetwork,
                const std::string& adMediation) override;
    void FunnelLog(int maxPassedLevel, const std::string& funnelName, const std::string& action,
                   int priority) override;
    void FunnelLog(const std::string& funnelName, const std::string& action, int priority) override;
    void InAppLog(const std::string& productId, const std::string& currencyCode, double localPrice,
                  const std::string& transactionId, const std::string& purchaseToken,
                  const std::string& where) override;
    // level is the one being reported on; the stored maximum is not an argument here.
    void LevelLog(int level, int durationSeconds, int wave, const std::string& difficulty,
                  LevelStatus status) override;
    void LevelLog(int level, std::chrono::duration<double> duration, int wave,
                  const std::string& difficulty, LevelStatus status) override;
    void PropertyLog(int maxPassedLevel, const std::string& name, const std::string& value,
                     int priority) override;
    void PropertyLog(const std::string& name, const std::string& value, int priority) override;
    void ResourceLog(int maxPassedLevel, FlowType flowType, const std::string& itemType,
                     const std::string& itemId, const std::string& currency,
                     int64_t amount) override;
    void ResourceLog(FlowType flowType, const std::string& itemType, const std::string& itemId,
                     const std::string& currency, int64_t amount) override;
    // Both leading arguments are ints, so swapping them compiles; the level comes first.
    void SessionLog(int maxPassedLevel, int sessionTimeSeconds,
                    const std::string& gameMode) override;
    void SessionLog(int sessionTimeSeconds, const std::string& gameMode) override;
    void SessionLog(std::chrono::duration<double> sessionTime,
                    const std::string& gameMode) override;
};

} // namespace Orvane
