/*
 * Copies one resource movement into a record without keeping any balance. The amount goes through
 * the non-negative check, so direction is told by flowType and not by a sign.
 */
#include "sdk/log/FResourceLog.h"

namespace Orvane {

FResourceLog::FResourceLog(FlowType flowType_, std::string itemType_, std::string itemId_,
                           std::string currency_, int64_t amount_, int currentLevel_)
    : BaseOrvaneLog("FResourceLog"), flowType(flowType_), itemType(std::move(itemType_)),
      currency(std::move(currency_)), itemId(std::move(itemId_)),
      amount(CheckNumberNonNegative(amount_, "amount")), currentLevel(currentLevel_) {}

void FResourceLog::WriteFields(Json& out) const {
    // Sent as the enum's number, so renumbering FlowType would change the meaning of records.
    Put(out, "flowType$", static_cast<int>(flowType));
    Put(out, "itemType$", itemType);
    Put(out, "currency$", currency);
    Put(out, "itemId", itemId);
    Put(out, "amount", amount);
    Put(out, "currentLevel", currentLevel);
}

} // namespace Orvane
