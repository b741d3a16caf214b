// The driver's "ads" and "ad" steps against a simulation.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/ads/ad_driver_steps.h"
#include "engine/ads/ad_simulation.h"
#include "engine/ads/corvex_network.h"
#include "engine/core/engine.h"
#include "engine/device/device_services.h"
#include "engine/platform/driver_script.h"

namespace kelvora {
namespace {

TEST(AdDriverSteps, ConfigureTheSimulationAndResolveTheAdOnScreen) {
  Engine engine;
  DeviceServices device(&engine);
  AdSimulation sim(engine, &device);
  std::ostringstream out;
  // The callback is how the script's frames reach the engine, one fixed step a call.
  DriverScript driver(engine, out, [&engine] { engine.runFrame(DriverScript::kFrameSeconds); });
  installAdDriverSteps(driver, sim);

  driver.run(nlohmann::json::parse(R"([{"ads": {"online": false, "loadDelay": 0, "adLength": 9}}])"));
  EXPECT_FALSE(device.internetReachable());
  EXPECT_DOUBLE_EQ(sim.settings().adLength, 9);
  EXPECT_DOUBLE_EQ(sim.settings().loadDelay, 0);

  EXPECT_THROW(driver.run(nlohmann::json::parse(R"([{"ads": {"loadDelay": "soon"}}])")), ScriptError);
  EXPECT_THROW(driver.run(nlohmann::json::parse(R"([{"ad": "complete"}])")), ScriptError);  // none on screen

  // The request below would fail while offline, so the connection comes back before it. The zero
  // load delay set earlier still holds, since a step changes only the keys it gives.
  driver.run(nlohmann::json::parse(R"([{"ads": {"online": true}}])"));
  std::shared_ptr<CorvexInterstitialAd> ad;
  sim.corvex().loadInterstitial("unit", {}, [&](auto a, auto) { ad = a; });
  // Even with no delay the answer waits for a frame, so `ad` is null until this step has run.
  driver.run(nlohmann::json::parse(R"([{"frames": 1}])"));
  ASSERT_TRUE(ad);
  ad->show();
  driver.run(nlohmann::json::parse(R"([{"ad": "skip"}])"));
  EXPECT_FALSE(sim.adOnScreen());
}

TEST(AdDriverSteps, ScriptCheckNamesTheBadAdsStep) {
  // The check reads the script alone, without an engine or a simulation, and passes over steps of
  // other kinds.
  EXPECT_NO_THROW(checkAdSteps(nlohmann::json::parse(R"([{"frames": 1}, {"ads": {"fill": {"corvex": false}}}])")));
  try {
    checkAdSteps(nlohmann::json::parse(R"([{"frames": 1}, {"ads": {"fill": {"corvex": 2}}}])"));
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    // Steps count from 1, so the bad entry at index 1 is step 2. rfind from position 0 matches
    // only at the start of the message.
    EXPECT_EQ(std::string(e.what()).rfind("script step 2: ", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace kelvora
