/*
 * Derives every time value from one pair: UTC nanoseconds and a local offset in minutes. Sample
 * copies the pair from the engine's clock into atomics. Read refreshes it first when called on the
 * main thread with an engine present, and otherwise returns what was last stored. Before the first
 * sample and after Reset it falls back on the system clock.
 */
#include "sdk/core/FTime.h"

#include "engine/core/Engine.h"
#include "sdk/core/FThreadService.h"

#include <atomic>
#include <cstdio>
#include <ctime>

namespace Orvane {

namespace {

using namespace std::chrono;

// Stored last with release order and loaded first with acquire order: a reader that sees true also
// sees time and offset values at least as new as that sample.
std::atomic<bool> sampled{false};
std::atomic<int64_t> sampledUtcNanos{0};
std::atomic<int64_t> sampledOffsetMinutes{0};

int64_t SystemOffsetMinutes() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff counts seconds east of UTC: 19800 / 60 gives 330 minutes, which is +05:30.
    return local.tm_gmtoff / 60;
}

struct Now {
    int64_t utcNanos;
    int64_t offsetMinutes;
};

Now Read() {
    if (FThreadService::IsMainThread() && engine::Engine::CurrentOrNull()) FTime::Sample();
    if (sampled.load(std::memory_order_acquire))
        return {sampledUtcNanos.load(std::memory_order_relaxed),
                sampledOffsetMinutes.load(std::memory_order_relaxed)};
    return {duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count(),
            SystemOffsetMinutes()};
}

} // namespace

void FTime::Sample() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    // Without an engine the earlier sample, if any, is left as it was.
    if (!e) return;
    const auto utc = e->clock().UtcNow();
    sampledUtcNanos.store(duration_cast<nanoseconds>(utc.time_since_epoch()).count(),
                          std::memory_order_relaxed);
    sampledOffsetMinutes.store(e->clock().LocalOffset().count(), std::memory_order_relaxed);
    sampled.store(true, std::memory_order_release);
}

void FTime::Reset() {
    sampled.store(false, std::memory_order_release);
}

int64_t FTime::CurrentTimeNano() {
    return Read().utcNanos;
}

int64_t FTime::CurrentTimeMillis() {
    return Read().utcNanos / 1'000'000;
}

int64_t FTime::CurrentTimeSec() {
    return Read().utcNanos / 1'000'000'000;
}

FTime::DateTime FTime::LocalNow() {
    const Now now = Read();
    // The offset is added to the instant itself: 23:30 UTC with an offset of 60 reads as 00:30 on
    // the next day. Such a value suits the formatting methods here, not comparison with UTC times.
    return DateTime{duration_cast<system_clock::duration>(nanoseconds{now.utcNanos} +
                                                          minutes{now.offsetMinutes})};
}

std::string FTime::DateToString(DateTime date) {
    // Rounding down, not towards zero, keeps times before 1970 on the right day: one hour before
    // the epoch is 1969-12-31.
    const year_month_day ymd{floor<days>(date)};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

std::string FTime::DateTimeToString(DateTime localDate) {
    const auto day = floor<days>(localDate);
    const hh_mm_ss<seconds> t{floor<seconds>(localDate - day)};
    const int64_t offset = Read().offsetMinutes;
    // The sign is split off so that hours and minutes print without it: -210 gives '-', 210 / 60 =
    // 3 and 210 % 60 = 30, so "-03:30".
    const int64_t absOffset = offset < 0 ? -offset : offset;
    char text[48];
    std::snprintf(text, sizeof text, "%s %02d:%02d:%02d%c%02d:%02d",
                  DateToString(localDate).c_str(), static_cast<int>(t.hours().count()),
                  static_cast<int>(t.minutes().count()), static_cast<int>(t.seconds().count()),
                  offset < 0 ? '-' : '+', static_cast<int>(absOffset / 60),
                  static_cast<int>(absOffset % 60));
    return text;
}

std::optional<FTime::DateTime> FTime::StringToDate(std::string_view text) {
    int y = 0;
    unsigned mo = 0, d = 0;
    int h = 0, mi = 0, s = 0;
    // sscanf needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    const int n = std::sscanf(copy.c_str(), "%d-%u-%u %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    // Three fields are a date and six a date with time. A time cut short, as in "2024-05-01
    // 10:20", reads five and is refused.
    if (n != 3 && n != 6) return std::nullopt;
    const year_month_day ymd{year{y}, month{mo}, day{d}};
    // ok() refuses dates such as 2023-02-29. Second 60 is accepted and carries over, so 23:59:60
    // becomes midnight of the next day.
    if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60) return std::nullopt;
    return DateTime{sys_days{ymd}} + hours{h} + minutes{mi} + seconds{s};
}

FTime::DateTime FTime::DateSinceEpoch(int64_t millis) {
    return DateTime{duration_cast<system_clock::duration>(milliseconds{millis})};
}

} // namespace Orvane
