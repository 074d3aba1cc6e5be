/*
 * Implements two clocks: one reads the system, the other derives its date from seconds that are
 * advanced by hand.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace engine {

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

double SystemClock::RealSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

DateTime SystemClock::UtcNow() const {
    return std::chrono::system_clock::now();
}

std::chrono::minutes SystemClock::LocalOffset() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::minutes{local.tm_gmtoff / 60};
}

DateTime ManualClock::UtcNow() const {
    auto elapsed = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(real_ - realAtUtc_));
    return utc_ + elapsed;
}

void ManualClock::SetUtc(DateTime utc) {
    utc_ = utc;
    // Dates count on from this moment: Advance(10), SetUtc(T), Advance(5) makes UtcNow T plus 5
    // seconds, not T plus 15.
    realAtUtc_ = real_;
}

} // namespace engine
