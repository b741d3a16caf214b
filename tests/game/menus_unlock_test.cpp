// Unlocking songs in the main menu: the price rule by the "Popular" tag, the rewarded video
// that unlocks a song without diamonds, and the faces that follow the stored unlocks.
#include <gtest/gtest.h>

#include "game/ads/ads_manager.h"
#include "tests/game/menus_fixture.h"

namespace kelvora::testing {
namespace {

class MenuUnlock : public MenusFixture {
 protected:
  void openMenu() {
    open(1);
    seconds(0.5);  // the networks have their ads
  }
};

constexpr int kPriced = 5;  // "Popular", 80 diamonds
constexpr int kVideo = 1;   // "EDM"

TEST_F(MenuUnlock, APricedSongUnlocksAtExactlyItsPriceAndNotOneShort) {
  struct Case {
    int balance;
    bool unlocks;
    int after;
  };
  for (const Case c : {Case{80, true, 0}, Case{79, false, 79}, Case{500, true, 420}}) {
    SCOPED_TRACE(c.balance);
    prefs.deleteAll();
    prefs.setInt(keys::InGameDiamonds, c.balance);
    if (engine.scenes().activeIndex() < 0) openMenu();
    else engine.scenes().load(1), frames(2);
    ASSERT_EQ(Events::inst->Level_prices[kPriced], 80);
    click(card(kPriced, "Unlock"));
    EXPECT_EQ(balance(), c.after);
    EXPECT_EQ(unlocked(kPriced), c.unlocks);
    EXPECT_EQ(shown(card(kPriced, "Play")), c.unlocks);
    EXPECT_EQ(shown(card(kPriced, "Unlock")), !c.unlocks);
    if (!c.unlocks) {
      EXPECT_TRUE(shown("AdsManager/MsgPanel/nec")) << "the not-enough message";
    }
    EXPECT_EQ(text("Canvas/Main/DiamondPanel/TotalDiamonds"), std::to_string(c.after));
  }
  // Unlocking again charges again.
  Events::inst->VideoBtn(kPriced);
  EXPECT_EQ(balance(), 340);
}

TEST_F(MenuUnlock, AVideoSongUnlocksWithoutDiamondsOnceTheVideoIsWatched) {
  prefs.setInt(keys::InGameDiamonds, 7);
  openMenu();
  click(card(kVideo, "Unlock"));
  EXPECT_EQ(prefs.getInt(keys::VideoUnlock), kVideo);
  EXPECT_EQ(AdsManager::Instance(engine)->reward_number, 2);
  ASSERT_TRUE(waitForAd());
  EXPECT_FALSE(unlocked(kVideo)) << "nothing before the video ends";
  sim.resolve(AdOutcome::Completed);
  frames(2);
  EXPECT_TRUE(unlocked(kVideo));
  EXPECT_TRUE(shown(card(kVideo, "Play")));
  EXPECT_FALSE(shown(card(kVideo, "Unlock")));
  EXPECT_EQ(balance(), 7);

  // A skipped video unlocks nothing; the stored index waits for the next completed one.
  seconds(0.5);
  click(card(3, "Unlock"));
  ASSERT_TRUE(waitForAd());
  sim.resolve(AdOutcome::Skipped);
  frames(2);
  EXPECT_FALSE(unlocked(3));
  EXPECT_EQ(prefs.getInt(keys::VideoUnlock), 3);
}

TEST_F(MenuUnlock, AVideoForAPricedSongStillCharges) {
  prefs.setInt(keys::InGameDiamonds, 100);
  openMenu();
  Events::inst->UnlockOnVideo(kPriced);
  ASSERT_TRUE(waitForAd());
  sim.resolve(AdOutcome::Completed);
  frames(2);
  EXPECT_TRUE(unlocked(kPriced));
  EXPECT_EQ(balance(), 20);
}

TEST_F(MenuUnlock, FacesFollowTheStoredUnlocksOnly) {
  prefs.setInt(keys::indexed(keys::LevelUnlocked, 3), 3);
  prefs.setInt(keys::indexed(keys::LevelUnlocked, 4), 2);  // holds another index: still locked
  openMenu();
  EXPECT_TRUE(shown(card(3, "Play")));
  EXPECT_FALSE(shown(card(4, "Play")));
  EXPECT_TRUE(shown(card(4, "Unlock")));
}

}  // namespace
}  // namespace kelvora::testing
