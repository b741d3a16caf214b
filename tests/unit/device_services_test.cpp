// Device services: every request is recorded for the dump, nothing leaves the process.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/device/device_services.h"

namespace kelvora {
namespace {

// Requests made of DeviceServices are read back through its state dump or accessors, which shows
// that they are kept in order and that a cancelled notification stays listed with a flag. The
// remaining tests cover its ties to the engine, namely the quit request and the service
// registration, and the limit on stored records. An engine is optional: recording vibrations works
// without one.
TEST(DeviceServices, RecordsEveryRequestInTheDumpShape) {
  Engine engine;
  DeviceServices device(&engine);
  device.setApplicationIdentifier("com.kelvora.game");
  device.vibrate(40);
  device.vibrate(0);  // vibration switched off still asks
  device.share("Kelvora", "https://store.example/app?id=com.kelvora.game");
  device.openUrl("https://example.org/privacy");
  device.scheduleNotification("Gift", "Your gift is ready", 86400);
  device.cancelAllNotifications();
  device.scheduleNotification("Gift", "Again", 60);
  device.setOnline(false);

  const nlohmann::json d = device.dumpState();
  EXPECT_EQ(d["vibrations"], nlohmann::json({40, 0}));
  EXPECT_EQ(d["shares"][0]["link"], "https://store.example/app?id=com.kelvora.game");
  EXPECT_EQ(d["openedUrls"], nlohmann::json({"https://example.org/privacy"}));
  const auto& n = d["notifications"];
  // Two entries despite the cancel between them; it marks the first and leaves the later one
  // alone.
  ASSERT_EQ(n["scheduled"].size(), 2u);
  EXPECT_EQ(n["scheduled"][0]["cancelled"], true);
  EXPECT_EQ(n["scheduled"][1]["cancelled"], false);
  EXPECT_EQ(n["scheduled"][1]["message"], "Again");
  EXPECT_DOUBLE_EQ(n["scheduled"][0]["delaySeconds"].get<double>(), 86400);
  EXPECT_EQ(n["cancelled"], 1);
  EXPECT_EQ(d["online"], false);
  EXPECT_EQ(d["applicationIdentifier"], "com.kelvora.game");
}

TEST(DeviceServices, QuitReachesTheEngine) {
  Engine engine;
  DeviceServices device(&engine);
  EXPECT_FALSE(engine.quitRequested());
  device.requestQuit();
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_TRUE(device.dumpState()["quitRequested"]);
}

TEST(DeviceServices, RecordsStayBoundedKeepingTheNewest) {
  DeviceServices device;
  // Ten more than fit: values 0 to 9 are pushed out, so the oldest left is 10.
  for (int i = 0; i < static_cast<int>(DeviceServices::kMaxRecords) + 10; ++i) device.vibrate(i);
  // Stops the test here on a wrong size, since front and back need a non-empty list.
  ASSERT_EQ(device.vibrations().size(), DeviceServices::kMaxRecords);
  EXPECT_EQ(device.vibrations().front(), 10);
  EXPECT_EQ(device.vibrations().back(), static_cast<int>(DeviceServices::kMaxRecords) + 9);
}

TEST(DeviceServices, LeavesTheEngineWhenDestroyed) {
  Engine engine;
  {
    DeviceServices device(&engine);
    engine.provide<DeviceServices>(&device);
  }
  // The destructor must withdraw the registration, or the engine would hand out a dangling
  // pointer.
  EXPECT_EQ(engine.service<DeviceServices>(), nullptr);
}

}  // namespace
}  // namespace kelvora
