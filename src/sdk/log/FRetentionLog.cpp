/*
 * Turns the given date into day-only text at construction and writes it beside the day number,
 * which the caller works out.
 */
#include "sdk/log/FRetentionLog.h"

namespace Orvane {

FRetentionLog::FRetentionLog(int day_, FTime::DateTime localDate_)
    : BaseOrvaneLog("FRetentionLog"), day(day_), localDate(FTime::DateToString(localDate_)) {}

void FRetentionLog::WriteFields(Json& out) const {
    Put(out, "day", day);
    Put(out, "localDate", localDate);
}

} // namespace Orvane
