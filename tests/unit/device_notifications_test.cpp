// Local notifications: due by the engine's wall clock, shown once when due, kept in a file so
// the next launch still has the waiting ones, and cancelled ones gone from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device_services.h"

namespace kelvora {
namespace {

// Launches of the game are played out by creating one DeviceServices after another on the same
// file, in a temporary directory made afresh for each test. Time moves only as the tests set it:
// they advance a simulated wall clock, then run a frame, which is when due notifications are
// shown. Instances built without an engine serve just to read back what the file holds.
class Notifications : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kelvora-notes-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs a writable buffer. The result is
    // copied into dir before that buffer goes away.
    dir = mkdtemp(tmpl.data());
    // The data folder does not exist yet; saving has to create it.
    file = dir / "data" / "notifications.json";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir, file;
};

TEST_F(Notifications, ShownOnceWhenDueAndKeptForTheNextLaunchUntilThen) {
  const LocalTime start = WallClock::fromFields(2025, 1, 10, 12);
  {
    Engine engine;
    engine.wallClock().simulateFrom(start);
    DeviceServices device(&engine);
    device.keepNotificationsIn(file);
    device.scheduleNotification("Soon", "in an hour", 3600, {"bell", {1, 0.3f, 0.15f, 1}});
    device.scheduleNotification("Later", "in a day", 86400);
    ASSERT_EQ(device.notifications().size(), 2u);
    // Due times count microseconds, while delays are given in seconds.
    EXPECT_EQ(device.notifications()[0].due, start + 3600 * kMicrosPerSecond);
    engine.runFrame(1.0 / 60);
    EXPECT_FALSE(device.notifications()[0].shown);
    // This reaches the first due time exactly, while the second is still about 82800 s off.
    engine.wallClock().advance(3600);
    engine.runFrame(1.0 / 60);
    EXPECT_TRUE(device.notifications()[0].shown);
    EXPECT_FALSE(device.notifications()[1].shown);
    EXPECT_EQ(device.dumpState()["notifications"]["scheduled"][0]["shown"], true);
  }
  // The next launch reads what still waits: the later one, with its due time and look.
  Engine engine;
  engine.wallClock().simulateFrom(start + 7200 * kMicrosPerSecond);
  DeviceServices device(&engine);
  device.keepNotificationsIn(file);
  ASSERT_EQ(device.notifications().size(), 1u);
  EXPECT_EQ(device.notifications()[0].title, "Later");
  EXPECT_EQ(device.notifications()[0].due, start + 86400 * kMicrosPerSecond);
  // 7200 s plus 86400 s after the start is past the due time at 86400 s.
  engine.wallClock().advance(86400);
  engine.runFrame(1.0 / 60);
  EXPECT_TRUE(device.notifications()[0].shown);
  DeviceServices third(nullptr);
  third.keepNotificationsIn(file);
  EXPECT_TRUE(third.notifications().empty()) << "shown ones are not kept";
}

TEST_F(Notifications, CancelledOnesAreNeverShownNorKept) {
  Engine engine;
  engine.wallClock().simulateFrom(0);
  DeviceServices device(&engine);
  device.keepNotificationsIn(file);
  device.scheduleNotification("Gift", "ready", 60);
  device.cancelAllNotifications();
  device.scheduleNotification("Gift", "again", 120);
  // 90 s lies between the two delays: the cancelled one would be due by now, the one scheduled
  // after the cancel is not.
  engine.wallClock().advance(90);
  engine.runFrame(1.0 / 60);
  EXPECT_FALSE(device.notifications()[0].shown);
  // A cancelled entry keeps its place in memory, so index 0 is still the first request, though the
  // file leaves it out.
  EXPECT_TRUE(device.notifications()[0].cancelled);
  DeviceServices next(nullptr);
  next.keepNotificationsIn(file);
  ASSERT_EQ(next.notifications().size(), 1u);
  EXPECT_EQ(next.notifications()[0].message, "again");
}

TEST_F(Notifications, AFileThatDoesNotParseHoldsNone) {
  std::filesystem::create_directories(file.parent_path());
  // Three ways to fail: no JSON at all, an object where a list belongs, and a list whose entries
  // have a wrong type.
  for (const char* text : {"not json", R"({"title": "x"})", R"([{"title": "x", "due": "soon"}, 5])"}) {
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read.
    std::ofstream(file) << text;
    DeviceServices device(nullptr);
    device.keepNotificationsIn(file);
    EXPECT_TRUE(device.notifications().empty()) << text;
  }
}

// In a window a due notification goes to the desktop; with no session bus to reach it, one
// log line says so and the game goes on (the notification still counts as shown).
TEST_F(Notifications, WithoutASessionBusTheDesktopSaysSoOnceAndNothingStops) {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Copied now because changing the environment may invalidate the pointers from getenv. Later the
  // pointers only tell an unset variable from an empty one.
  const std::string busWas = bus ? bus : "", runtimeWas = runtime ? runtime : "";
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("XDG_RUNTIME_DIR", (dir / "no-bus-here").c_str(), 1);
  Log::takeLines();
  {
    Engine engine;
    engine.wallClock().simulateFrom(0);
    DeviceServices device(&engine);
    device.setPlatformActions(true);
    device.scheduleNotification("Get Reward", "now", 1);
    device.scheduleNotification("Get Reward", "again", 2);
    // Both fall due in the same frame, so a message per notification would give two lines.
    engine.wallClock().advance(3);
    engine.runFrame(1.0 / 60);
    EXPECT_TRUE(device.notifications()[0].shown);
    EXPECT_TRUE(device.notifications()[1].shown);
  }
  int lines = 0;
  for (const LogLine& l : Log::takeLines()) lines += l.text == "desktop notifications are off: no session bus";
  EXPECT_EQ(lines, 1);
  if (bus) setenv("DBUS_SESSION_BUS_ADDRESS", busWas.c_str(), 1);
  if (runtime) setenv("XDG_RUNTIME_DIR", runtimeWas.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace kelvora
