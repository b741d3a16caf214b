// The windowed loop's pacing: where swaps return at once it caps frames at the display's
// refresh (60 Hz when unknown), where vsync blocks it adds nothing, and it switches between
// the two on streaks of frames, not on one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/frame_pacer.h"
#include "engine/platform/software_gl_threads.h"

namespace kelvora {
namespace {

// Runs `frames` frames as the backend does: each starts when the pacer said and works for
// work(i) seconds. Returns every frame's start.
template <class Work>
std::vector<double> runLoop(FramePacer& pacer, int frames, Work work) {
  std::vector<double> starts;
  double t = 0;
  for (int i = 0; i < frames; ++i) {
    starts.push_back(t);
    t = pacer.nextFrameAt(t, t + work(i));
  }
  return starts;
}

TEST(FramePacer, FramesThatSwapAtOnceAreSpacedByTheRefreshPeriod) {
  struct Case {
    int reportedHz;
    double expectedPeriod;
  };
  for (const Case c : {Case{0, 1.0 / 60}, Case{60, 1.0 / 60}, Case{144, 1.0 / 144}, Case{-1, 1.0 / 60}}) {
    SCOPED_TRACE(c.reportedHz);
    FramePacer pacer(c.reportedHz);
    const auto starts = runLoop(pacer, 240, [](int) { return 0.001; });
    EXPECT_TRUE(pacer.pacing());
    // After the streak that turns pacing on, every frame begins one period after the last.
    for (size_t i = FramePacer::kSwitchFrames + 1; i < starts.size(); ++i)
      ASSERT_NEAR(starts[i] - starts[i - 1], c.expectedPeriod, 1e-9) << "frame " << i;
    EXPECT_NEAR(starts.back() - starts[FramePacer::kSwitchFrames], (starts.size() - 1 - FramePacer::kSwitchFrames) * c.expectedPeriod, 1e-6);
  }
}

TEST(FramePacer, AWorkingVsyncIsLeftAloneAndALateFrameDoesNotBunchTheNextOnes) {
  FramePacer vsynced(60);
  // Swaps block to the refresh: each frame fills its period, so the next one starts at once.
  double t = 0;
  for (int i = 0; i < 120; ++i) {
    const double end = t + 1.0 / 60;
    ASSERT_EQ(vsynced.nextFrameAt(t, end), end) << "frame " << i;
    t = end;
  }
  EXPECT_FALSE(vsynced.pacing());

  // Pacing, one frame runs three periods late: the next starts at once, and the ones after
  // are a period apart again rather than squeezed to catch up.
  FramePacer pacer(60);
  const double p = pacer.period();
  const auto starts = runLoop(pacer, 60, [](int i) { return i == 30 ? 3.0 / 60 : 0.001; });
  EXPECT_NEAR(starts[31] - starts[30], 3 * p, 1e-9);
  for (int i = 32; i < 60; ++i) EXPECT_GE(starts[i] - starts[i - 1], p - 1e-9) << "frame " << i;
  EXPECT_TRUE(pacer.pacing()) << "one slow frame does not switch pacing off";
}

TEST(FramePacer, SwitchesOffWhenVsyncStartsBlockingAndOnAgainWhenItStops) {
  FramePacer pacer(60);
  const double p = pacer.period();
  runLoop(pacer, 30, [](int) { return 0.001; });
  ASSERT_TRUE(pacer.pacing());
  // Frames fill the period on their own: after a streak the pacer stops adding waits.
  double t = 100;
  for (int i = 0; i < FramePacer::kSwitchFrames; ++i) t = pacer.nextFrameAt(t, t + p);
  EXPECT_FALSE(pacer.pacing());
  EXPECT_EQ(pacer.nextFrameAt(t, t + p), t + p);
  // Fewer fast frames than a streak change nothing; a full streak paces again.
  t += p;
  for (int i = 0; i < FramePacer::kSwitchFrames - 1; ++i) t = pacer.nextFrameAt(t, t + 0.001);
  EXPECT_FALSE(pacer.pacing());
  t = pacer.nextFrameAt(t, t + 0.001);
  EXPECT_TRUE(pacer.pacing());
}

// The window's software rasteriser threads: asked for only where nobody chose already.
TEST(SoftwareRasterThreads, SetOnlyWhenTheEnvironmentLeavesItOpen) {
  const char* before = std::getenv("LP_NUM_THREADS");
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;

  unsetenv("LP_NUM_THREADS");
  EXPECT_TRUE(limitSoftwareRasterThreads(kWindowRasterThreads));
  ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
  EXPECT_EQ(std::string(std::getenv("LP_NUM_THREADS")), std::to_string(kWindowRasterThreads));

  setenv("LP_NUM_THREADS", "6", 1);
  EXPECT_FALSE(limitSoftwareRasterThreads(kWindowRasterThreads));
  EXPECT_EQ(std::string(std::getenv("LP_NUM_THREADS")), "6") << "a user's own setting wins";

  if (saved) setenv("LP_NUM_THREADS", saved->c_str(), 1);
  else unsetenv("LP_NUM_THREADS");
}

}  // namespace
}  // namespace kelvora
