// Every name the game binds has a target: each of the 18 scenes is built from the real build
// list and run for a while, with the reward table checked as well, and no bind error may come
// out. The not-yet-available list holds only names that are still unbound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_runtime.h"
#include "engine/ads/ad_simulation.h"
#include "engine/core/operations.h"
#include "engine/device/device_services.h"
#include "game/ads/ads_manager.h"
#include "game/state/pending_targets.h"
#include "level_fixture.h"

namespace kelvora::testing {
namespace {

TEST(SceneBindings, EverySceneBindsOnlyNamesWithATarget) {
  const BindFailure previous = Operations::bindFailure();
  Operations::setBindFailure(BindFailure::Collect);
  {
    TempPrefs prefs("bindings");
    app::GameRuntime runtime;
    Engine& engine = runtime.engine;
    DeviceServices device(&engine);
    engine.provide<DeviceServices>(&device);
    AdSimulation ads(engine, &device, AdsSettings{});
    engine.provide<PrefsStore>(&prefs.store);

    AdsManager::CheckRewardTargets();
    const int scenes = engine.scenes().sceneCount();
    ASSERT_EQ(scenes, 18);
    engine.startScene(0);
    for (int scene = 0; scene < scenes; ++scene) {
      if (scene > 0) engine.scenes().load(scene);
      for (int f = 0; f < 90; ++f) engine.runFrame(1.0 / 60);
      EXPECT_EQ(engine.scenes().activeIndex(), scene);
      EXPECT_EQ(Operations::takeBindErrors(), std::vector<std::string>{}) << engine.scenes().activeName();
    }
  }
  Operations::setBindFailure(previous);
}

TEST(SceneBindings, NotYetAvailableNamesAreTheListAndStillUnbound) {
  const auto list = Operations::notYetAvailable();
  ASSERT_EQ(list.data(), std::data(kPendingTargets));  // what the game registered at start-up
  for (const BoundName& n : kPendingTargets)
    EXPECT_EQ(Operations::status(n.className, n.operation), Operations::Status::NotYetAvailable)
        << n.className << "." << n.operation << " is bound now: take it off the list";
}

}  // namespace
}  // namespace kelvora::testing
