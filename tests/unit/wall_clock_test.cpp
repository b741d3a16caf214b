// The wall clock: local date-times as 64-bit counts, their decimal text, the simulated mode
// moved by frames and by hand, and the driver's clock step.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/wall_clock.h"
#include "engine/platform/driver_script.h"

namespace kelvora {
namespace {

// Exercises LocalTime as a signed count of microseconds from the start of 1970, converted to and
// from calendar fields, shown text and decimal text. The clock either follows the system or runs
// simulated, where engine frames and advance() move it. The last test drives the same clock
// through a JSON script, whose frames come from a callback into the engine.
TEST(WallClock, FieldsFormatAndDecimalTextRoundTrip) {
  struct Case {
    int y, mo, d, h, mi, s;
    const char* shown;
  };
  // Covers the zero count, a leap day, a negative count (41395 seconds before 1970) and month 13,
  // which carries into January of the next year.
  for (const Case c : {Case{1970, 1, 1, 0, 0, 0, "1970-01-01 00:00:00"}, Case{2024, 2, 29, 23, 59, 59, "2024-02-29 23:59:59"},
                       Case{1969, 12, 31, 12, 30, 5, "1969-12-31 12:30:05"}, Case{2025, 13, 1, 8, 0, 0, "2026-01-01 08:00:00"}}) {
    SCOPED_TRACE(c.shown);
    const LocalTime t = WallClock::fromFields(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(WallClock::format(t), c.shown);
    EXPECT_EQ(WallClock::decode(WallClock::encode(t)), t);
  }
  EXPECT_EQ(WallClock::fromFields(1970, 1, 2), 86400 * kMicrosPerSecond);
  // Two days, because 29 February lies between them in 2024.
  EXPECT_EQ(WallClock::fromFields(2024, 3, 1) - WallClock::fromFields(2024, 2, 28), 2 * 86400 * kMicrosPerSecond);
}

TEST(WallClock, TextThatIsNotAWholeNumberInRangeDecodesToNothing) {
  // The last entry is all digits but too large for 64 bits.
  for (const char* bad : {"", " 12", "12 ", "12abc", "abc", "-", "+5", "1.5", "99999999999999999999"})
    EXPECT_FALSE(WallClock::decode(bad).has_value()) << "'" << bad << "'";
  EXPECT_EQ(WallClock::decode("-42"), -42);
  EXPECT_EQ(WallClock::decode("9223372036854775807"), INT64_MAX);
}

TEST(WallClock, SimulatedTimeMovesWithFramesAndByHandOnly) {
  Engine engine;
  const LocalTime start = WallClock::fromFields(2025, 6, 1, 9);
  engine.wallClock().simulateFrom(start);
  EXPECT_EQ(engine.wallClock().now(), start);
  for (int i = 0; i < 60; ++i) engine.runFrame(1.0 / 60);
  // The tolerance is 2 microseconds in total: rounding each frame to 16667 would end 20 too far,
  // so fractions must carry over between frames.
  EXPECT_NEAR(static_cast<double>(engine.wallClock().now() - start), kMicrosPerSecond, 2);
  engine.time().setTimeScale(0);  // a frozen game: the wall clock goes on
  engine.runFrame(0.5);
  engine.wallClock().advance(5.5 * 3600);
  // 09:00:00 plus 1 s of frames, 0.5 s frozen and 5 h 30 min is about 14:30:01.5; the text drops
  // the fraction.
  EXPECT_EQ(WallClock::format(engine.wallClock().now()), "2025-06-01 14:30:01");

  WallClock system;  // following the system: now is the system's local time
  const LocalTime before = WallClock::systemNow();
  const LocalTime read = system.now();
  EXPECT_GE(read, before);
  EXPECT_LT(read - before, 5 * kMicrosPerSecond);
  system.advance(3600);
  // By-hand steps also shift a clock that follows the system; the spare second absorbs time
  // passing between the two reads.
  EXPECT_GE(system.now() - WallClock::systemNow(), 3599 * kMicrosPerSecond);
}

TEST(WallClock, TheDriverStepChecksItsArgumentAndMovesTheClock) {
  for (const char* bad : {R"([{"clock": 5}])", R"([{"clock": {}}])", R"([{"clock": {"advance_hours": "1"}}])",
                          R"([{"clock": {"advance_hours": -1}}])", R"([{"clock": {"advance_hours": 1, "x": 2}}])",
                          R"([{"clock": {"advance_hours": 1e300}}])", R"([{"clock": {"advance_hours": 87601}}])"})
    EXPECT_THROW(DriverScript::validate(nlohmann::json::parse(bad)), ScriptError) << bad;

  Engine engine;
  engine.wallClock().simulateFrom(0);
  std::ostringstream out;
  DriverScript driver(engine, out, [&engine] { engine.runFrame(DriverScript::kFrameSeconds); });
  driver.run(nlohmann::json::parse(R"([{"clock": {"advance_hours": 24}}, {"frames": 6}])"));
  // Six frames add 0.1 s to the day. One extra frame run by the clock step would add about 16667
  // microseconds, far beyond the tolerance of 10.
  EXPECT_NEAR(static_cast<double>(engine.wallClock().now()), (24 * 3600 + 0.1) * kMicrosPerSecond, 10);
}

}  // namespace
}  // namespace kelvora
