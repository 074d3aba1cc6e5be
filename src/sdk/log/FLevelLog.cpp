/*
 * Settles a level result in Send(), not in the constructor: until then the status is as given and
 * the counts are 0. The store keeps a first-pass time, a fail count and a play count for each
 * level id. The pass key is handled first because the fail count and the record use the corrected
 * status. Each Send() counts as another play, so send an object once.
 */
#include "sdk/log/FLevelLog.h"

#include "sdk/core/FDataPool.h"
#include "sdk/core/FTime.h"
#include "sdk/log/FPlayerInfoRepo.h"

namespace Orvane {

FLevelLog::FLevelLog(int currentLevel_, std::string difficulty_, LevelStatus status_,
                     int durationSeconds, int wave_)
    : BaseOrvaneLog("FLevelLog"),
      currentLevel(CheckNumberNonNegative(currentLevel_, "currentLevel")),
      difficulty(std::move(difficulty_)), status(status_), duration(durationSeconds), wave(wave_) {}

// Difficulty is part of the id, so passing level 3 on "Easy" does not turn "3_Difficulty_Hard"
// into a replay.
std::string FLevelLog::LevelId() const {
    return std::to_string(currentLevel) + "_Difficulty_" + difficulty;
}

void FLevelLog::Send() {
    FDataPool& pool = FDataPool::Instance();
    const std::string id = LevelId();
    // The highest passed level is another key: it is raised after this key is released, so no
    // two keys are ever held at once.
    bool firstPass = false;
    pool.Compute<int64_t>("HasPassedLevel_" + id,
                          [&](bool has, std::optional<int64_t> old) -> std::optional<int64_t> {
                              if (has) {
                                  // Only plain Fail and Pass are rewritten; a status that is
                                  // already a replay stays as it is.
                                  if (status == LevelStatus::Fail) status = LevelStatus::ReplayFail;
                                  if (status == LevelStatus::Pass) status = LevelStatus::ReplayPass;
                                  // Handing back the old value keeps the time of the first pass.
                                  return old;
                              }
                              // The key's presence is what marks a level as passed, so other
                              // results must not supply a value.
                              if (status != LevelStatus::Pass) return std::nullopt;
                              firstPass = true;
                              return FTime::CurrentTimeSec();
                          });
    if (firstPass) FPlayerInfoRepo::SetMaxPassedLevel(currentLevel);
    // Read after the update above, so a first pass is already reflected in its own record.
    level = FPlayerInfoRepo::MaxPassedLevel();
    const bool failed = status == LevelStatus::Fail || status == LevelStatus::ReplayFail;
    // The lambda returns a value on every path, which the dereference relies on. Two fails and
    // then a pass give failCount 2 and playCount 3.
    failCount = *pool.Compute<int>("Fail_Count_Level_" + id,
                                   [&](bool has, std::optional<int> old) -> std::optional<int> {
                                       return (has ? *old : 0) + (failed ? 1 : 0);
                                   });
    playCount = *pool.Compute<int>(
        "Play_Count_Level_" + id,
        [](bool has, std::optional<int> old) -> std::optional<int> { return has ? *old + 1 : 1; });
    BaseOrvaneLog::Send();
}

void FLevelLog::WriteFields(Json& out) const {
    Put(out, "currentLevel$", currentLevel);
    Put(out, "difficulty$", difficulty);
    Put(out, "status$", static_cast<int>(status));
    Put(out, "duration", duration);
    Put(out, "wave", wave);
    Put(out, "failCount", failCount);
    Put(out, "playCount", playCount);
}

} // namespace Orvane
