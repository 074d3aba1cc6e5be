#pragma once
// Where time comes from: real seconds since start and the wall-clock date. Tests inject a
// ManualClock and advance it; nothing in the engine reads the system clock directly.

#include <chrono>
#include <memory>

namespace engine {

using DateTime = std::chrono::system_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds since the clock was made.
    virtual double RealSeconds() const = 0;
    virtual DateTime UtcNow() const = 0;
    // Offset of local time from UTC at the current moment.
    virtual std::chrono::minutes LocalOffset() const = 0;
    // Local date-time as a time point whose calendar fields read as local time.
    DateTime LocalNow() const { return UtcNow() + LocalOffset(); }
};

class SystemClock : public Clock {
public:
    SystemClock();
    double RealSeconds() const override;
    DateTime UtcNow() const override;
    std::chrono::minutes LocalOffset() const override;

private:
    std::chrono::steady_clock::time_point start_;
};

// Moves only when told to.
class ManualClock : public Clock {
public:
    explicit ManualClock(DateTime utcStart = DateTime{std::chrono::seconds{1798761600}},
                         std::chrono::minutes localOffset = std::chrono::minutes{0})
        : utc_(utcStart), offset_(localOffset) {}
    double RealSeconds() const override { return real_; }
    DateTime UtcNow() const override;
    std::chrono::minutes LocalOffset() const override { return offset_; }

    void Advance(double seconds) { real_ += seconds; }
    void SetUtc(DateTime utc);
    void SetLocalOffset(std::chrono::minutes offset) { offset_ = offset; }

private:
    double real_ = 0;
    double realAtUtc_ = 0;
    DateTime utc_;
    std::chrono::minutes offset_;
};

} // namespace engine
