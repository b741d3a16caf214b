#pragma once
// A level scene in a headless engine: a preferences store in a temporary folder, a mixer, an
// audio manager whose songs have the lengths asked for (no samples), and the real level
// scene builder. The runner is moved by hand.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/scenes/scenes.h"
#include "engine/audio/mixer.h"
#include "engine/core/engine.h"
#include "engine/device/device_services.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/render_services.h"
#include "game/state/balance_keys.h"
#include "content/scenes/level_look.h"
#include "engine/anim/animator.h"
#include "game/audio/audio_manager.h"
#include "game/effects/change_color.h"
#include "game/menus/events.h"
#include "game/player/player_controller.h"
#include "game/player/player_movement.h"
#include "game/player/swipe_manager.h"
#include "game/run/player_manager.h"
#include "game/run/revive.h"
#include "game/run/tile_manager.h"
#include "game/state/keys.h"
#include "game/state/run_state.h"

namespace kelvora::testing {

// Puts every run-state static back to its value at process start.
inline void resetRunState() { resetRunStateToProcessStart(); }

// A preferences store of its own in a temporary folder, for scenes built by hand.
struct TempPrefs {
  std::filesystem::path dir;
  PrefsStore store;
  explicit TempPrefs(const std::string& name)
      : dir(std::filesystem::temp_directory_path() /
            ("kelvora-" + name + "-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        store(dir / "prefs.sqlite3") {
    markBalances(store);
  }
  ~TempPrefs() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// An animator that knows the given boolean parameters (one still state), as a character's does.
inline Animator& animatorWith(Object& object, std::initializer_list<const char*> parameters) {
  AnimatorController c;
  c.addState("Still");
  for (const char* p : parameters) c.addParameter(p);
  auto& a = object.add<Animator>();
  a.setController(std::move(c));
  return a;
}

class LevelFixture : public ::testing::Test {
 protected:
  explicit LevelFixture(std::vector<double> songLengths = {60.0, 120.0}) : lengths_(std::move(songLengths)) {}

  void SetUp() override {
    resetRunState();
    engine.provide<Mixer>(&mixer);
    markBalances(prefs);
    engine.provide<PrefsStore>(&prefs);
    content::addLevelMaterials(render.materials);
    auto level = [this](Engine& e) {
      Object& o = e.createObject("AudioManager");
      auto& am = o.add<AudioManager>();
      for (size_t i = 0; i < lengths_.size(); ++i)
        am.Songs.push_back(AudioClip::withLength("song" + std::to_string(i), lengths_[i]));
      am.songs = mixer.createSource();
      am.LevelAd = mixer.createSource();
      am.Beat = mixer.createSource();
      am.UIBtn = mixer.createSource();
      content::buildLevelScene(e);
    };
    engine.scenes().setBuildList({{"Level 1", level}, {"Level 3", level}});
  }
  void TearDown() override {
    resetRunState();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  void open(int song = 0, int scene = 0) {
    prefs.setInt(keys::LEVEL_NUMBER, song);
    engine.startScene(scene);
    tm = engine.findFirst<TileManager>();
    ASSERT_NE(tm, nullptr);
    runner = engine.find("Player");
    ASSERT_NE(runner, nullptr);
  }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) {
      engine.runFrame(dt);
      mixer.advance(static_cast<int>(dt * 44100));
      mixer.update();
    }
  }
  void runnerAt(float z) { runner->setPosition({runner->position().x, runner->position().y, z}); }
  std::vector<std::string> tileNames() const {
    std::vector<std::string> out;
    for (auto& t : tm->activeTiles)
      if (t) out.push_back(t->name());
    return out;
  }

  // Named after the process too: test runs of other checkouts on the machine share /tmp.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("kelvora-level-" + std::to_string(::getpid()) + "-" +
                               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  PrefsStore prefs{dir / "prefs.sqlite3"};
  Mixer mixer;
  Engine engine;
  RenderServices render{engine};
  TileManager* tm = nullptr;
  Object* runner = nullptr;

 private:
  std::vector<double> lengths_;
};

// The level with physics and a device, for runs that move the runner: `touch` feeds one frame of
// a finger at the screen's upper middle in the given phase.
class PhysicalLevelFixture : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    PhysicsWorld::install(engine);
    engine.provide<DeviceServices>(&device);
  }
  void touch(TouchPhase phase) {
    engine.input().beginFrame();
    engine.input().addTouch({0, {360, 300}, {}, phase});
    frames(1);
    engine.input().beginFrame();
  }
  DeviceServices device{&engine};
};

}  // namespace kelvora::testing
