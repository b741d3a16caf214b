#pragma once
// WallClock: the local date and time as the game sees it, one per engine (Engine::wallClock).
// A moment is a LocalTime: a 64-bit count of microseconds since 1970-01-01 00:00:00 of local
// civil time, that is the local date and time read as if it were UTC (no time zone, no
// daylight-saving jump inside it). The game stores it as decimal text.
//
// Two modes. Following the system (the window): now is the system's local time. Simulated
// (headless runs, tests): the clock starts at a given moment and moves only with the real time
// of the frames the engine runs. In both modes advance() moves it forward by hand (the
// driver's "clock" step), so a test can jump a day without waiting one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvora {

using LocalTime = std::int64_t;  // microseconds since 1970-01-01 00:00:00 local civil time

inline constexpr LocalTime kMicrosPerSecond = 1'000'000;

class WallClock {
 public:
  LocalTime now() const;

  // Moves the clock forward (or back, with a negative count) by `seconds`.
  void advance(double seconds);
  // Simulated from `start` on; each frame's real time moves it (tick).
  void simulateFrom(LocalTime start);
  void followSystem();
  bool simulated() const { return simulated_; }
  // The engine's frame: in the simulated mode adds `realSeconds`.
  void tick(double realSeconds);

  // The system's local date and time now.
  static LocalTime systemNow();
  // A local date and time from its fields (month 1..12, day 1..31); fields out of range roll
  // over as the calendar does (month 13 is January of the next year).
  static LocalTime fromFields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  // "2025-03-01 14:05:09", for logs and dumps.
  static std::string format(LocalTime t);
  // The decimal text of `t`, and back: a text that is not a whole decimal number in range
  // (spaces, a sign alone, trailing letters, too many digits) gives nothing.
  static std::string encode(LocalTime t);
  static std::optional<LocalTime> decode(std::string_view text);

 private:
  bool simulated_ = false;
  LocalTime start_ = 0;      // simulated: the starting moment
  double elapsed_ = 0;       // simulated: seconds of frames since start_
  double offsetSeconds_ = 0; // advance() in either mode
};

}  // namespace kelvora
