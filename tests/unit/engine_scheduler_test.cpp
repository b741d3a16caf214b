// Delayed calls and timed sequences: clocks, cancelling, and dying with their owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace kelvora {
namespace {

// Runs an engine frame by frame and checks when delayed calls and coroutine sequences fire, wait,
// stop or end with their owner. The fixture gives each test one worker, whose counter and log are
// the evidence, and frames() moves time on by 0.1 s a frame. Delayed calls reach the worker
// through a bound name or a callable passed in; sequences suspend on scaled time, real time or the
// next frame.
class Worker : public Component {
  KELVORA_COMPONENT(Worker)

 public:
  std::vector<std::string> log;
  int deleted = 0;
  void DeleteTiles() { ++deleted; }
  static void bindOperations(Bindings<Worker>& b) { b.op("DeleteTiles", &Worker::DeleteTiles); }

  Sequence scaled(double s) {
    co_await waitSeconds(s);
    log.push_back("scaled");
  }
  Sequence real(double s) {
    co_await waitRealSeconds(s);
    log.push_back("real");
  }
  Sequence forever() {
    for (;;) {
      co_await nextFrame();
      log.push_back("tick");
    }
  }
};

class Scheduling : public ::testing::Test {
 protected:
  Engine engine;
  // Must stay below engine: members are built in declaration order and this initialiser uses it.
  Worker& w = engine.createObject("w").add<Worker>();
  void frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) engine.runFrame(dt);
  }
};

TEST_F(Scheduling, DelayedCallByNameCountsScaledTime) {
  w.callLater("DeleteTiles", 1.0);
  frames(9);
  EXPECT_EQ(w.deleted, 0);
  engine.time().setTimeScale(0);
  frames(50);
  EXPECT_EQ(w.deleted, 0);
  EXPECT_TRUE(w.isCallPending("DeleteTiles"));
  engine.time().setTimeScale(1);
  // Game time stood at 0.9 through the freeze, so these two frames take it to 1.1, past the due
  // time of 1.0.
  frames(2);
  EXPECT_EQ(w.deleted, 1);
  EXPECT_FALSE(w.isCallPending("DeleteTiles"));
}

TEST_F(Scheduling, CancelByNameLeavesOtherCalls) {
  int other = 0;
  w.callLater("DeleteTiles", 0.5);
  w.callLater("DeleteTiles", 0.7);
  // This call brings its own callable, so it needs no bound operation. Due at 0.5 like the first
  // one, it shows that cancelling goes by name.
  w.callLater("Other", 0.5, [&] { ++other; });
  w.cancelCall("DeleteTiles");
  frames(10);
  EXPECT_EQ(w.deleted, 0);
  EXPECT_EQ(other, 1);

  w.callRepeating("DeleteTiles", 0.1, 0.2);
  frames(6);  // due at 1.1, 1.3, 1.5 (game time 1.0 -> 1.6)
  EXPECT_EQ(w.deleted, 3);
  w.cancelAllCalls();
  frames(10);
  EXPECT_EQ(w.deleted, 3);
}

TEST_F(Scheduling, ScaledWaitsStandStillUnderTimeScaleZeroRealWaitsRun) {
  w.startSequence(w.scaled(0.3));
  w.startSequence(w.real(1.0));
  engine.time().setTimeScale(0);
  frames(11);  // 1.1 s of real time, no game time
  EXPECT_EQ(w.log, (std::vector<std::string>{"real"}));
  engine.time().setTimeScale(1);
  frames(3);
  EXPECT_EQ(w.log, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(Scheduling, StopOneOrAllAndNoneSurvivesItsOwner) {
  const uint64_t id = w.startSequence(w.forever());
  w.startSequence(w.forever(), "named");
  frames(1);
  EXPECT_EQ(w.log.size(), 2u);
  w.stopSequence(id);
  frames(1);
  EXPECT_EQ(w.log.size(), 3u);
  w.stopSequence("named");
  frames(3);
  EXPECT_EQ(w.log.size(), 3u);

  w.startSequence(w.forever());
  w.callLater("DeleteTiles", 0.1);
  // The counts below are read before another frame runs, so destroy itself must clear the worker's
  // entries; w is not used again.
  engine.destroy(w.object());
  EXPECT_EQ(engine.scheduler().runningSequences(), 0u);
  EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);
  frames(5);  // would touch freed memory under the sanitizer if anything survived
}

TEST_F(Scheduling, StoppingByNameStopsEveryMatchAndNothingElse) {
  w.startSequence(w.forever(), "x");
  w.startSequence(w.forever(), "x");
  w.startSequence(w.forever(), "y");
  w.startSequence(w.forever(), "x");
  w.stopSequence("x");
  EXPECT_EQ(engine.scheduler().runningSequences(), 1u);
  frames(2);
  EXPECT_EQ(w.log.size(), 2u);  // only "y" ticks
}

TEST_F(Scheduling, SequencesStopWhenTheirObjectIsDeactivatedDelayedCallsGoOn) {
  w.startSequence(w.forever());
  w.callLater("DeleteTiles", 0.3);
  w.object().setActive(false);
  frames(5);
  EXPECT_TRUE(w.log.empty());
  EXPECT_EQ(w.deleted, 1);
  EXPECT_EQ(w.startSequence(w.forever()), 0u);  // an inactive object starts none
}

TEST_F(Scheduling, ASequenceMayStopItselfAndDestroyItsOwner) {
  struct SelfStopper : Component {
    KELVORA_COMPONENT(SelfStopper)
   public:
    int after = 0;
    // The stop comes from inside the running coroutine, so its frame must stay valid until the
    // second wait suspends it.
    Sequence run() {
      co_await nextFrame();
      stopAllSequences();
      engine().destroy(object());
      co_await nextFrame();
      ++after;
    }
  };
  auto& s = engine.createObject("s").add<SelfStopper>();
  s.startSequence(s.run());
  ObjectRef ref(&s.object());
  frames(3);
  EXPECT_FALSE(ref);
}

TEST_F(Scheduling, TenThousandPendingCallsRunInDueOrder) {
  std::vector<int> order;
  // Call i is due at (10000 - i) × 0.0001 s: 1.0 s for 0, 0.0001 s for 9999. About a thousand fall
  // due in each frame, so calls must be ordered within a frame too, from 9999 down to 0.
  for (int i = 0; i < 10000; ++i) w.callLater("c", (10000 - i) * 0.0001, [&order, i] { order.push_back(i); });
  frames(11);
  ASSERT_EQ(order.size(), 10000u);
  EXPECT_TRUE(std::is_sorted(order.rbegin(), order.rend()));
}

}  // namespace
}  // namespace kelvora
