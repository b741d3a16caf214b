/*
 * Computes the game's local time on demand from a base, either the system's time or a simulated
 * start plus elapsed frame time, with the hand-made offset added last. Elapsed time and offset are
 * kept as seconds and turned into microseconds only when read, so fractions of a microsecond are
 * not lost frame by frame. The static helpers treat local fields as if they were UTC, so their
 * arithmetic needs no time zone.
 */
#include "engine/core/wall_clock.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace kelvora {

namespace {

// Rounds to the nearest microsecond instead of cutting off: 0.0000016 s is 1.6 and becomes 2.
LocalTime toMicros(double seconds) { return static_cast<LocalTime>(std::llround(seconds * kMicrosPerSecond)); }

}  // namespace

LocalTime WallClock::now() const {
  const LocalTime base = simulated_ ? start_ + toMicros(elapsed_) : systemNow();
  return base + toMicros(offsetSeconds_);
}

void WallClock::advance(double seconds) { offsetSeconds_ += seconds; }

void WallClock::simulateFrom(LocalTime start) {
  simulated_ = true;
  start_ = start;
  elapsed_ = 0;
  offsetSeconds_ = 0;
}

// start_ and elapsed_ keep their old values, which now() does not read in this mode; simulateFrom
// sets both again.
void WallClock::followSystem() {
  simulated_ = false;
  offsetSeconds_ = 0;
}

void WallClock::tick(double realSeconds) {
  if (simulated_ && realSeconds > 0) elapsed_ += realSeconds;
}

LocalTime WallClock::systemNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // Taken from the same reading as the fields, so the second and its fraction belong together.
  const auto micros = duration_cast<microseconds>(now.time_since_epoch()).count() % kMicrosPerSecond;
  return fromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    local.tm_sec) +
         (micros < 0 ? micros + kMicrosPerSecond : micros);
}

LocalTime WallClock::fromFields(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  // Months roll into years first, then the days count from the first of that month.
  const int m0 = month - 1;
  // Division rounds toward zero, so months before January need the - 11: month 0 gives m0 = -1,
  // then -12 / 12 = -1, December of the year before.
  const int y = year + (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12);
  const int m = ((m0 % 12) + 12) % 12 + 1;
  const sys_days first = sys_days{std::chrono::year{y} / m / 1};
  const long long days = first.time_since_epoch().count() + (day - 1);
  const long long secs = days * 86400LL + hour * 3600LL + minute * 60LL + second;
  return secs * kMicrosPerSecond;
}

std::string WallClock::format(LocalTime t) {
  using namespace std::chrono;
  long long secs = t / kMicrosPerSecond;
  // Rounds down for moments before 1970: t = -1 gives secs = -1, then rest = 86399 and days = -1,
  // which prints 1969-12-31 23:59:59.
  if (t % kMicrosPerSecond < 0) --secs;
  long long days = secs / 86400;
  long long rest = secs % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const year_month_day ymd{sys_days{std::chrono::days{days}}};
  char out[40];
  std::snprintf(out, sizeof out, "%04d-%02u-%02u %02lld:%02lld:%02lld", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), rest / 3600, rest / 60 % 60,
                rest % 60);
  return out;
}

std::string WallClock::encode(LocalTime t) { return std::to_string(t); }

std::optional<LocalTime> WallClock::decode(std::string_view text) {
  LocalTime value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  // The end check refuses trailing characters: "12x" parses as 12 but stops before the x.
  if (text.empty() || ec != std::errc() || end != last) return std::nullopt;
  return value;
}

}  // namespace kelvora
