// Rewarded-video payouts: the reward lock, what pays and what does not, and payouts that go
// through the feature's own component by class name.
#include <gtest/gtest.h>

#include "tests/game/ads_fixture.h"

namespace kelvora::testing {
namespace {

using Rewards = AdsFixture;

TEST_F(Rewards, TwoCompletionsInOneFramePayOnceAndPayoutsReopenAfterPointThreeSecondsOfGameTime) {
  start();
  ads->WatchVideoToGetCoinsOnMain();
  frames(61);
  ASSERT_EQ(onScreen()["network"], "Vantis");
  logs();
  // The callback is called directly, twice with no frame between, so the second call meets the
  // lock set by the first. Both are logged, but the balance is 15 and not 30.
  ads->onShowCompleted("Rewarded_Android", VantisCompletionState::Completed);
  ads->onShowCompleted("Rewarded_Android", VantisCompletionState::Completed);
  EXPECT_EQ(diamonds(), 15);
  EXPECT_FALSE(ads->reward_ready);
  EXPECT_EQ(logs(), (std::vector<std::string>{"info: Vantis Ads Rewarded Ad Completed",
                                              "info: Vantis Ads Rewarded Ad Completed"}));

  engine.time().setTimeScale(0);
  frames(100);
  EXPECT_FALSE(ads->reward_ready);
  engine.time().setTimeScale(1);
  // 17 frames are 0.283 s and two more make 0.317 s, either side of the 0.3 s lock. The 100 frozen
  // frames before them add nothing.
  frames(17);
  EXPECT_FALSE(ads->reward_ready);
  frames(2);
  EXPECT_TRUE(ads->reward_ready);
  EXPECT_EQ(ads->reward_number, 1);  // kept after the payout
}

TEST_F(Rewards, OnlyACompletedVantisRewardedVideoPays) {
  struct Case {
    const char* name;
    const char* placement;
    VantisCompletionState state;
    int diamonds;
  };
  const std::vector<Case> cases = {
      {"completed", "Rewarded_Android", VantisCompletionState::Completed, 15},
      {"skipped", "Rewarded_Android", VantisCompletionState::Skipped, 0},
      {"unknown outcome", "Rewarded_Android", VantisCompletionState::Unknown, 0},
      {"interstitial placement", "Interstitial_Android", VantisCompletionState::Completed, 0},
  };
  start();
  for (const auto& c : cases) {
    // Each case starts from an empty balance with the coin reward chosen, so a payout from the
    // case before cannot show up in this one.
    prefs.setInt("InGameDiamonds", 0);
    ads->reward_number = 1;
    ads->onShowCompleted(c.placement, c.state);
    EXPECT_EQ(diamonds(), c.diamonds) << c.name;
    frames(20);  // past any lock
  }
}

TEST_F(Rewards, ASkippedVantisVideoPaysNothing) {
  start();
  ads->WatchVideoToGetCoinsOnMain();
  frames(61);
  ASSERT_EQ(onScreen()["network"], "Vantis");
  sim.resolve(AdOutcome::Skipped);
  frames(2);
  EXPECT_EQ(diamonds(), 0);
  // The lock is taken only by a payout pass, so it must still be open after a skipped video.
  EXPECT_TRUE(ads->reward_ready);
  for (const auto& line : logs()) EXPECT_EQ(line.find("Completed"), std::string::npos) << line;
}

TEST_F(Rewards, DoubleRewardIsPaidThroughTheLevelController) {
  start();
  // Scene 1 supplies the TileManager, the component that this reward is paid through.
  load(1);
  logs();
  ads->WATCH_VIDEO_TO_GET_2X();
  frames(61);
  ASSERT_FALSE(onScreen().is_null());
  sim.resolve(AdOutcome::Completed);
  frames(61);  // DoubleReward counts 50 diamonds up over half a second
  EXPECT_EQ(diamonds(), 50);
  EXPECT_EQ(ads->reward_number, 5);
}

TEST_F(Rewards, ACompletionAfterTheTargetsSceneWasLeftPaysNothing) {
  start({{"fill", {{"vantis", false}}}});  // through the Corvex earned-reward notification
  load(1);
  ads->WATCH_VIDEO_TO_GET_2X();
  frames(61);
  ASSERT_EQ(onScreen()["network"], "Corvex");
  // The scene changes while the ad is still on screen, so the completion arrives with no
  // TileManager left to pay through.
  load(2);
  ASSERT_EQ(engine.findFirstByClass("TileManager"), nullptr);
  sim.resolve(AdOutcome::Completed);
  frames(1);
  EXPECT_FALSE(ads->reward_ready);  // the pass ran and locked
  // One second is longer than both the 0.3 s lock and the half-second count-up, so a late payout
  // would be seen here.
  frames(60);
  EXPECT_EQ(diamonds(), 0);
  EXPECT_TRUE(ads->reward_ready);
}

}  // namespace
}  // namespace kelvora::testing
