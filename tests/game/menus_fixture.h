#pragma once
// The game as the app puts it together (build list, services, UI pointer), headless, with a
// store in a temporary folder, device services and the simulated ad networks (loads answer in
// 0.1 s, ads run 2 s). Songs have their lengths but no SoundFont, so nothing is rendered.
// Buttons are pressed through the pointer, as a player's finger would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_runtime.h"
#include "engine/ads/ad_simulation.h"
#include "engine/device/device_services.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/menus/events.h"
#include "game/state/balance_keys.h"
#include "game/state/keys.h"
#include "tests/game/level_fixture.h"

namespace kelvora::testing {

inline std::filesystem::path menusTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kelvora-menus-XXXXXX").string();
  return mkdtemp(tmpl.data());
}

inline app::GameServicesOptions silentServices() {
  app::GameServicesOptions o;
  o.songs.soundFont = "/nonexistent/kelvora-test.sf2";  // clips finish silent at once
  o.songs.useCache = false;
  return o;
}

inline AdsSettings quickAds() {
  AdsSettings s;
  s.loadDelay = 0.1;
  s.adLength = 2;
  return s;
}

class MenusFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetRunState();
    Events::lvlcheck = false;
    markBalances(prefs);
    engine.provide<PrefsStore>(&prefs);
    engine.provide<DeviceServices>(&device);
  }
  void TearDown() override {
    resetRunState();
    Events::lvlcheck = false;
  }
  ~MenusFixture() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  void open(int scene) {
    engine.startScene(scene);
    frames(1);
  }
  // Frames as the headless backend runs them: each starts a new input frame.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.input().beginFrame();
      engine.runFrame(1.0 / 60);
    }
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  // A press and a release at the centre of the button at `path`, over two frames.
  void click(const std::string& path) {
    Object* o = engine.find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path << " is hidden";
    ASSERT_NE(o->get<Button>(), nullptr) << path;
    const glm::vec2 centre = o->get<UiRect>()->layoutRect().center();
    runtime.uiPointer.inject(centre, TouchPhase::Began);
    runtime.uiPointer.inject(centre, TouchPhase::Ended);
    frames(2);
  }
  bool shown(const std::string& path) const {
    Object* o = engine.find(path);
    return o && o->activeInHierarchy();
  }
  std::string text(const std::string& path) const {
    Object* o = engine.find(path);
    Text* t = o ? o->get<Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  int balance() const { return prefs.getInt(keys::InGameDiamonds); }
  bool unlocked(int song) const { return prefs.getInt(keys::indexed(keys::LevelUnlocked, song)) == song; }
  nlohmann::json onScreen() const { return sim.dumpState()["onScreen"]; }
  // Runs frames until a full-screen ad is up (at most `limit` seconds); false if none came.
  bool waitForAd(double limit = 3) {
    for (int i = 0; i < limit * 60; ++i) {
      if (sim.adOnScreen()) return true;
      frames(1);
    }
    return sim.adOnScreen();
  }

  std::filesystem::path dir = menusTempDir();
  PrefsStore prefs{dir / "prefs.sqlite3"};
  app::GameRuntime runtime{silentServices()};
  Engine& engine = runtime.engine;
  DeviceServices device{&engine};
  AdSimulation sim{engine, &device, quickAds()};
};

// Paths of the main menu's song cards.
inline std::string card(int song, const std::string& child = {}) {
  return "Canvas/Main/SongList/Content/Song" + std::to_string(song) + (child.empty() ? "" : "/" + child);
}

}  // namespace kelvora::testing
