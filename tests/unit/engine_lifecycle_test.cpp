// The engine's lifecycle and frame order, pinned by a probe component that records every hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace kelvora {
namespace {

// Components write each hook they receive into this shared list, and the tests compare it with the
// order the engine promises. It lives outside the fixture because the components know nothing of
// the test, so it is cleared before each test and again wherever earlier hooks would blur a check.
// Small local components add what the recording one lacks: a run order, spawning or destroying
// during a pass, and counting physics steps.
std::vector<std::string> journal;

class Probe : public Component {
  KELVORA_COMPONENT(Probe)

 public:
  // The label prefixes each entry, which tells instances apart when their hooks interleave.
  explicit Probe(std::string l = "p") : label(std::move(l)) {}
  std::string label;
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void onFirstFrame() override {
    note("first");
    // A delay of 0 does not run the call on the spot: it comes in the same frame, after the
    // onFrame pass and before onLateFrame.
    callLater("call", 0, [this] { note("call"); });
    // The sequence runs at once up to its first wait, so seq-start follows directly on first.
    startSequence(steps());
  }
  void onFrame() override { note("frame"); }
  void onPhysicsStep() override { note("step"); }
  void onLateFrame() override { note("late"); }
  void onAppPause(bool p) override { note(p ? "pause" : "resume"); }
  void onAppFocus(bool f) override { note(f ? "focus" : "blur"); }
  void onDestroy() override { note("destroy"); }

  // A coroutine: the part after the wait resumes in the next frame, between the onFrame pass and
  // onLateFrame.
  Sequence steps() {
    note("seq-start");
    co_await nextFrame();
    note("seq-next");
  }
  void note(const std::string& what) { journal.push_back(label + ":" + what); }
};

class EngineLifecycle : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  Engine engine;
};

TEST_F(EngineLifecycle, HooksRunInFrameOrderAndSceneOrder) {
  engine.scenes().setBuildList({{"A", [](Engine& e) {
                                   // Setting the label after add is early enough, since components
                                   // of a scene wake only once its build function has returned.
                                   e.createObject("one").add<Probe>().label = "a";
                                   e.createObject("two").add<Probe>().label = "b";
                                 }}});
  engine.startScene(0);
  // Woken after the whole scene was built, in creation order; fields were wired before onCreate.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable"}));
  journal.clear();

  engine.runFrame(0.02);  // exactly one physics step
  // Each phase finishes for all components before the next begins, with a and b in creation order
  // within it.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:first", "a:seq-start", "b:first", "b:seq-start", "a:step",
                                               "b:step", "a:frame", "b:frame", "a:call", "b:call", "a:late",
                                               "b:late"}));
  journal.clear();

  engine.runFrame(0.0);  // no step; the sequences resume
  EXPECT_EQ(journal, (std::vector<std::string>{"a:frame", "b:frame", "a:seq-next", "b:seq-next", "a:late", "b:late"}));
  journal.clear();

  engine.setAppPaused(true);
  engine.setAppFocused(false);
  engine.destroy(*engine.find("one"));
  engine.runFrame(0.0);
  // Pause and focus reach both objects at once. The destroyed one then gets no frame hooks, and
  // its disable and destroy come at the end of the frame, after the late pass.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:pause", "b:pause", "a:blur", "b:blur", "b:frame", "b:late",
                                               "a:disable", "a:destroy"}));
  EXPECT_EQ(engine.find("one"), nullptr);
}

TEST_F(EngineLifecycle, ExplicitRunOrderComesBeforeCreationOrder) {
  struct Early : Probe {
    using Probe::Probe;
    int runOrder() const override { return -10; }
  };
  // Created first on purpose, so creation order alone would put it ahead.
  engine.createObject("late").add<Probe>("late");
  engine.createObject("early").add<Early>("early");
  // Drops the hooks from waking, so that index 0 is the first entry of the frame.
  journal.clear();
  engine.runFrame(0.0);
  ASSERT_GE(journal.size(), 4u);
  EXPECT_EQ(journal[0], "early:first");
  auto frame = std::find(journal.begin(), journal.end(), "early:frame");
  auto lateFrame = std::find(journal.begin(), journal.end(), "late:frame");
  EXPECT_LT(frame, lateFrame);
}

TEST_F(EngineLifecycle, InactiveObjectsRunNoHooksUntilActivated) {
  Object& parent = engine.createObject("parent");
  // Switched off before the child gets its component, which therefore does not wake on being
  // added.
  parent.setActive(false);
  Object& child = engine.createObject("child", &parent);
  child.add<Probe>("c");
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  engine.runFrame(0.1);
  EXPECT_TRUE(journal.empty());

  parent.setActive(true);
  // Activating the parent wakes the child immediately, with no frame in between; onCreate had been
  // held back until now.
  EXPECT_EQ(journal, (std::vector<std::string>{"c:create", "c:enable"}));
  journal.clear();
  parent.setActive(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:disable"}));
}

TEST_F(EngineLifecycle, ComponentCreatedDuringAPassRunsFromTheNextFrame) {
  struct Spawner : Component {
    KELVORA_COMPONENT(Spawner)
   public:
    void onFrame() override {
      // The flag limits this to one object, however many frames run.
      if (!spawned) object().engine().createObject("spawned").add<Probe>("s");
      spawned = true;
    }
    bool spawned = false;
  };
  engine.createObject("spawner").add<Spawner>();
  engine.runFrame(0.0);
  // The new component wakes inside the running frame but gets none of its frame hooks yet.
  EXPECT_EQ(journal, (std::vector<std::string>{"s:create", "s:enable"}));
  journal.clear();
  engine.runFrame(0.0);
  EXPECT_EQ(journal.front(), "s:first");
}

TEST_F(EngineLifecycle, DestroyedMidPassIsSkippedAndObjectsFoundByPath) {
  struct Killer : Component {
    KELVORA_COMPONENT(Killer)
   public:
    // Used in a single frame only, while the victim still exists; it does not clear itself as the
    // ObjectRef below does.
    Object* victim = nullptr;
    void onFrame() override { object().engine().destroy(*victim); }
  };
  Object& canvas = engine.createObject("Canvas");
  Object& panel = engine.createObject("ResultPanel", &canvas);
  Object& score = engine.createObject("Score", &panel);
  EXPECT_EQ(engine.find("Canvas/ResultPanel/Score"), &score);
  EXPECT_EQ(score.path(), "Canvas/ResultPanel/Score");
  EXPECT_EQ(canvas.child(0), &panel);

  // Created before the victim, so its onFrame takes the earlier turn in the pass.
  auto& killer = engine.createObject("killer").add<Killer>();
  killer.victim = &engine.createObject("victim");
  killer.victim->add<Probe>("v");
  ObjectRef ref(killer.victim);
  engine.runFrame(0.0);
  // The victim's own onFrame never ran: it was destroyed before its turn.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "v:frame"), 0);
  EXPECT_FALSE(ref);
}

TEST_F(EngineLifecycle, FixedStepsFollowScaledTime) {
  struct Steps : Component {
    KELVORA_COMPONENT(Steps)
   public:
    int steps = 0;
    void onPhysicsStep() override { ++steps; }
  };
  auto& s = engine.createObject("s").add<Steps>();
  engine.runFrame(0.0);
  engine.time().setTimeScale(0);
  // Ten frames of 0.1 s add 1 s of real time, but at scale 0 no game time, so no step falls due.
  for (int i = 0; i < 10; ++i) engine.runFrame(0.1);
  EXPECT_EQ(s.steps, 0);
  EXPECT_DOUBLE_EQ(engine.time().gameTime(), 0.0);
  EXPECT_NEAR(engine.time().realTime(), 1.0, 1e-9);
  engine.time().setTimeScale(1);
  for (int i = 0; i < 10; ++i) engine.runFrame(0.1);
  // 1 s of game time in steps of 0.02 s makes 50, five in each frame; the second spent at scale 0
  // is not caught up.
  EXPECT_EQ(s.steps, 50);
  EXPECT_NEAR(engine.time().gameTime(), 1.0, 1e-9);
}

}  // namespace
}  // namespace kelvora
