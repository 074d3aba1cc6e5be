#pragma once
// The base of every event-log record: its creation time, event name, JSON form and Send().

#include "sdk/log/BasicLog.h"

#include <string>

namespace Orvane {

class BaseOrvaneLog : public BasicLog {
public:
    ~BaseOrvaneLog() override = default;

    virtual int64_t CreatedTime() const { return clientCreateDate; }
    virtual std::string Event() const = 0;
    // Queues the record for the next batch.
    virtual void Send();

    // The record's JSON: the common members, then the record's own.
    Json ToJson() const;
    std::string ToJsonText() const { return JsonUtil::Dump(ToJson()); }

protected:
    explicit BaseOrvaneLog(const std::string& className) : BasicLog(className) {}
    BaseOrvaneLog(const BaseOrvaneLog&) = default;
    virtual void WriteFields(Json& out) const = 0;

    static int CheckNumberNonNegative(int value, const char* /*fieldName*/) {
        return value < 0 ? 0 : value;
    }
    static int64_t CheckNumberNonNegative(int64_t value, const char* /*fieldName*/) {
        return value < 0 ? 0 : value;
    }
    static float CheckNumberNonNegative(float value, const char* /*fieldName*/) {
        return value < 0 || value != value ? 0 : value;
    }
    static double CheckNumberNonNegative(double value, const char* /*fieldName*/) {
        return value < 0 || value != value ? 0 : value;
    }
};

} // namespace Orvane
