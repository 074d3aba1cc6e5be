#pragma once
// Time for the SDK: UTC epoch milliseconds and local dates. On the main thread it reads the
// engine's clock; worker threads read the value the main thread last sampled, so tests that drive
// a manual clock see one consistent time everywhere.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane {

class FTime {
public:
    using DateTime = std::chrono::system_clock::time_point;

    static int64_t CurrentTimeMillis();
    static int64_t CurrentTimeSec();
    static int64_t CurrentTimeNano();
    // The local date-time now, as a time point whose calendar fields read as local time.
    static DateTime LocalNow();
    // "yyyy-MM-dd" of the calendar fields of `date`.
    static std::string DateToString(DateTime date);
    // "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" (an offset after it is ignored); none when unreadable.
    static std::optional<DateTime> StringToDate(std::string_view text);
    static DateTime DateSinceEpoch(int64_t millis);
    // "yyyy-MM-dd HH:mm:ss+hh:mm" of a local date-time with the current offset.
    static std::string DateTimeToString(DateTime localDate);

    // Called on the main thread once per frame (and on every main-thread read).
    static void Sample();
    // Forgets the sampled time; reads go to the system clock until the next sample.
    static void Reset();
};

} // namespace Orvane
