#pragma once
// The ad objects of the loading scene in a headless engine, with the simulated networks
// (loads answer in 0.1 s, ads run 2 s), device services and a store in a temporary folder.
// Scene 1 holds a level controller (a payout target), scene 2 nothing of the ads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/scenes/ads_objects.h"
#include "engine/ads/ad_simulation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device_services.h"
#include "engine/prefs/prefs_store.h"
#include "engine/tween/tween_animation.h"
#include "game/ads/ads_manager.h"
#include "game/run/tile_manager.h"
#include "game/state/balance_keys.h"

namespace kelvora::testing {

inline std::filesystem::path freshTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kelvora-ads-XXXXXX").string();
  return mkdtemp(tmpl.data());
}

class AdsFixture : public ::testing::Test {
 protected:
  static AdsSettings quick() {
    AdsSettings s;
    s.loadDelay = 0.1;
    s.adLength = 2;
    return s;
  }

  void SetUp() override {
    Log::takeLines();
    markBalances(prefs);
    engine.provide<PrefsStore>(&prefs);
    engine.provide<DeviceServices>(&device);
    engine.scenes().setBuildList({
        {"Loading", [](Engine& e) { content::addAdsObjects(e); }},
        {"Level 1", [](Engine& e) { e.createObject("TileManager").add<TileManager>(); }},
        {"Elsewhere", [](Engine& e) { e.createObject("Nothing"); }},
    });
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // Opens the loading scene and lets start-up finish (every load answered).
  void start(const nlohmann::json& settings = nlohmann::json::object()) {
    AdsSettings s = quick();
    s.applyJson(settings);
    sim.applySettings(s);
    engine.startScene(0);
    frames(20);  // Vantis: initialisation, then its loads
    ads = AdsManager::Instance(engine);
    ASSERT_NE(ads, nullptr);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(1.0 / 60);
  }
  void load(int scene) {
    engine.scenes().load(scene);
    frames(1);
  }
  // Every log line since the last call, as "info: text" / "error: text".
  std::vector<std::string> logs() {
    std::vector<std::string> out;
    for (auto& l : Log::takeLines()) out.push_back((l.level == LogLevel::Error ? "error: " : "info: ") + l.text);
    return out;
  }
  bool shown(const char* path) const {
    Object* o = engine.find(path);
    return o && o->activeInHierarchy();
  }
  bool animating(const char* path) const {
    Object* o = engine.find(path);
    return o && o->get<TweenAnimation>() && o->get<TweenAnimation>()->isPlaying();
  }
  nlohmann::json onScreen() const { return sim.dumpState()["onScreen"]; }
  int diamonds() const { return prefs.getInt("InGameDiamonds"); }

  std::filesystem::path dir = freshTempDir();
  PrefsStore prefs{dir / "prefs.sqlite3"};
  Engine engine;
  DeviceServices device{&engine};
  AdSimulation sim{engine, &device, quick()};
  AdsManager* ads = nullptr;
};

}  // namespace kelvora::testing
