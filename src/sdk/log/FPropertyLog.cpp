/*
 * Carries a property's name and value as text into the record; it stores nothing itself, and only
 * priority passes the non-negative check.
 */
#include "sdk/log/FPropertyLog.h"

namespace Orvane {

FPropertyLog::FPropertyLog(std::string name, std::string value, int priority_, int currentLevel_)
    : BaseOrvaneLog("FPropertyLog"), pName(std::move(name)), pValue(std::move(value)),
      priority(CheckNumberNonNegative(priority_, "priority")), currentLevel(currentLevel_) {}

void FPropertyLog::WriteFields(Json& out) const {
    Put(out, "pName$", pName);
    Put(out, "pValue$", pValue);
    Put(out, "priority", priority);
    Put(out, "currentLevel", currentLevel);
}

} // namespace Orvane
