// Scene loading: at once and in the background, objects kept across loads, templates, lookups.
#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace kelvora {
namespace {

// Keeps the first instance alive across loads; a later copy removes itself on creation.
class Keeper : public Component {
  KELVORA_COMPONENT(Keeper)

 public:
  static inline Keeper* instance = nullptr;
  static inline int firstFrames = 0;
  void onCreate() override {
    if (instance) {
      engine().destroy(object());
      return;
    }
    instance = this;
    object().keepAcrossScenes();
  }
  void onFirstFrame() override { ++firstFrames; }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

class Marker : public Component {
  KELVORA_COMPONENT(Marker)

 public:
  static inline bool flag = false;  // process-wide state, as the game's run flags are
};

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    Keeper::instance = nullptr;
    Keeper::firstFrames = 0;
    engine.scenes().setBuildList({
        {"Loading", [](Engine& e) { e.createObject("Keeper").add<Keeper>(); }},
        {"MainMenu", [](Engine& e) {
           e.createObject("Keeper").add<Keeper>();
           e.createObject("Menu").add<Marker>();
         }},
    });
  }
  Engine engine;
};

TEST_F(Scenes, LoadAppliesAtTheEndOfTheFrameAndKeptObjectsSurvive) {
  engine.startScene(0);
  engine.runFrame(0.1);
  Keeper* first = Keeper::instance;
  ASSERT_NE(first, nullptr);
  Marker::flag = true;

  engine.scenes().load(1);
  EXPECT_EQ(engine.scenes().activeIndex(), 0);  // not yet
  engine.runFrame(0.1);
  EXPECT_EQ(engine.scenes().activeIndex(), 1);
  EXPECT_EQ(engine.scenes().activeName(), "MainMenu");
  engine.runFrame(0.1);

  EXPECT_EQ(Keeper::instance, first);
  EXPECT_EQ(engine.findAll<Keeper>().size(), 1u);  // the duplicate removed itself
  EXPECT_EQ(Keeper::firstFrames, 1);               // and never reached its first frame
  EXPECT_NE(engine.findFirst<Marker>(), nullptr);
  EXPECT_TRUE(Marker::flag);  // statics are not reset by a scene load
  Marker::flag = false;

  engine.scenes().load(1);
  engine.runFrame(0.1);
  EXPECT_EQ(engine.findAll<Marker>().size(), 1u);  // the old menu went with its scene
}

TEST_F(Scenes, BackgroundLoadHoldsTheSwitchUntilAllowed) {
  engine.startScene(0);
  auto load = engine.scenes().loadInBackground(1);
  engine.runFrame(0.1);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  for (int i = 0; i < 5; ++i) engine.runFrame(0.1);
  EXPECT_EQ(engine.scenes().activeIndex(), 0);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(engine.findFirst<Marker>(), nullptr);  // staged objects are invisible
  EXPECT_EQ(engine.find("Menu"), nullptr);

  load->setAllowSwitch(true);
  engine.runFrame(0.1);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(engine.scenes().activeName(), "MainMenu");
  EXPECT_NE(engine.findFirst<Marker>(), nullptr);
  EXPECT_EQ(engine.findAll<Keeper>().size(), 1u);
}

TEST_F(Scenes, TemplatesAndDelayedDestruction) {
  Template tile = [](Engine& e) -> Object& {
    Object& root = e.createObject("Tile");
    root.setTag("Tile");
    e.createObject("Cube", &root).add<Marker>();
    return root;
  };
  Object& a = engine.instantiate(tile);
  a.setPosition({0, 0, 30});
  EXPECT_EQ(a.find("Cube")->position().z, 30.0f);
  ObjectRef ref(&a);
  engine.destroy(a, 1.0);
  for (int i = 0; i < 9; ++i) engine.runFrame(0.1);
  EXPECT_TRUE(ref);
  engine.runFrame(0.11);
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine.findFirst<Marker>(), nullptr);
}

TEST_F(Scenes, UnknownIndexIsIgnored) {
  engine.startScene(0);
  engine.scenes().load(7);
  engine.runFrame(0.1);
  EXPECT_EQ(engine.scenes().activeIndex(), 0);
}

}  // namespace
}  // namespace kelvora
