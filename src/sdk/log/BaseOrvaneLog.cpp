/*
 * Serialises a record through the subclass's WriteFields hook and hands the finished envelope, not
 * the record, to LogSendService.
 */
#include "sdk/log/BaseOrvaneLog.h"

#include "sdk/log/DataWrapper.h"
#include "sdk/log/LogSendService.h"

namespace Orvane {

Json BaseOrvaneLog::ToJson() const {
    Json out = Json::object();
    WriteCommon(out);
    WriteFields(out);
    return out;
}

void BaseOrvaneLog::Send() {
    LogSendService::Instance().Enqueue(DataWrapper::Of(*this));
}

} // namespace Orvane
