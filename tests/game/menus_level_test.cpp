// The menus of a level scene: the pause button and its panel, the balance on the result
// screen, the refusal of the revive, and the click of every button of the game's screens.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/audio/audio_manager.h"
#include "game/menus/pause_menu.h"
#include "game/run/tile_manager.h"
#include "tests/game/menus_fixture.h"

namespace kelvora::testing {
namespace {

class LevelMenus : public MenusFixture {
 protected:
  void openLevel() {
    open(3);
    seconds(0.5);  // the networks have their ads
    tm = engine.findFirst<TileManager>();
    runner = engine.find("Player");
  }
  void tapToStart() {
    runtime.uiPointer.inject({360, 300}, TouchPhase::Began);
    runtime.uiPointer.inject({360, 300}, TouchPhase::Ended);
    frames(2);
    ASSERT_TRUE(PlayerManager::isGameStarted);
  }
  float timeScale() { return static_cast<float>(engine.time().timeScale()); }

  TileManager* tm = nullptr;
  Object* runner = nullptr;
};

constexpr const char* kPause = "Canvas/GamePanel/Pause";
constexpr const char* kPanel = "Canvas/PauseMenu/PausePanel";

TEST_F(LevelMenus, PauseFreezesTheRunAndResumeCountsThreeSecondsFirst) {
  openLevel();
  tapToStart();
  seconds(0.5);
  const AudioSource& song = *AudioManager::instance->LevelAd;
  ASSERT_TRUE(song.isPlaying());

  click(kPause);
  EXPECT_EQ(timeScale(), 0);
  EXPECT_TRUE(shown(kPanel));
  EXPECT_TRUE(song.isPaused());
  const float z = runner->position().z;
  seconds(2);
  EXPECT_EQ(runner->position().z, z);

  click(std::string(kPanel) + "/Card/Resume");
  EXPECT_FALSE(shown(kPanel));
  EXPECT_EQ(text("Canvas/PauseMenu/Countdown/Count"), "3");
  seconds(1.1);
  EXPECT_EQ(text("Canvas/PauseMenu/Countdown/Count"), "2");
  seconds(1.7);
  EXPECT_EQ(timeScale(), 0) << "still counting";
  EXPECT_EQ(runner->position().z, z);
  seconds(0.3);
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(shown("Canvas/PauseMenu/Countdown"));
  EXPECT_TRUE(song.isPlaying());
  seconds(0.5);
  EXPECT_GT(runner->position().z, z + 5);

  // Pausing again during the count stops it.
  click(kPause);
  click(std::string(kPanel) + "/Card/Resume");
  seconds(1.5);
  click(kPause);
  seconds(3);
  EXPECT_EQ(timeScale(), 0);
  EXPECT_TRUE(shown(kPanel));
}

TEST_F(LevelMenus, PausingBeforeTheFirstTapDoesNotStartTheRun) {
  openLevel();
  click(kPause);
  EXPECT_FALSE(PlayerManager::isGameStarted);
  click(std::string(kPanel) + "/Card/Resume");
  seconds(3.2);
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(PlayerManager::isGameStarted) << "the run still waits for its tap";
  EXPECT_TRUE(shown("Canvas/GamePanel/StartingText"));
}

TEST_F(LevelMenus, RetryAndHomeFromThePauseLeaveTheGameRunning) {
  openLevel();
  tapToStart();
  click(kPause);
  click(std::string(kPanel) + "/Card/Retry");
  frames(1);
  EXPECT_EQ(engine.scenes().activeName(), "Level 1");
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(PlayerManager::isGameStarted) << "a fresh run";

  tapToStart();
  seconds(0.3);
  click(kPause);
  click(std::string(kPanel) + "/Card/Home");
  frames(1);
  EXPECT_EQ(engine.scenes().activeName(), "MainMenu");
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(AudioManager::instance->LevelAd->isPlaying());
  EXPECT_TRUE(AudioManager::instance->songs->isPlaying()) << "the menu's preview";
}

TEST_F(LevelMenus, TheResultScreensBalanceIsTheStoredBalanceInEveryFrameOfTheCountUp) {
  prefs.setInt(keys::InGameDiamonds, 12);
  openLevel();
  tm->EndDance();
  frames(1);
  const std::string pill = "Canvas/DiamondPanel/TotalDiamonds";
  ASSERT_TRUE(shown(pill));
  EXPECT_EQ(text(pill), "62");
  tm->DoubleReward();
  for (int frame = 0; frame < 70; ++frame) {
    frames(1);
    ASSERT_EQ(text(pill), std::to_string(balance())) << "frame " << frame;
  }
  EXPECT_EQ(balance(), 112);
  EXPECT_EQ(text("Canvas/CommonPanel/DiamondsValue"), "100");
}

// "No thanks" ends the offer and then takes the runner's refusal: one interstitial once the
// game runs again, and the game-over diamonds paid once.
TEST_F(LevelMenus, RefusingTheReviveShowsOneInterstitialAndPaysOnce) {
  openLevel();
  tapToStart();
  seconds(0.5);
  // A fall with a fifth of the level left: the game-over screen pays 25.
  tm->songTime = tm->ActualTime * 0.2f;
  PlayerController::GameisEnded = PlayerController::thisisENd = true;
  TileManager::ReviveEligible = TileManager::gameOver = true;
  frames(1);
  ASSERT_TRUE(shown("Canvas/RevivePanel"));
  ASSERT_EQ(timeScale(), 0);
  seconds(2);  // "No thanks" comes in after its delay

  click("Canvas/RevivePanel/Panel/NoThanks");
  EXPECT_EQ(timeScale(), 1);
  int interstitials = 0;
  bool wasUp = false;
  for (int i = 0; i < 6 * 60; ++i) {
    frames(1);
    const bool up = sim.adOnScreen() && onScreen()["format"] == "interstitial";
    if (up && !wasUp) ++interstitials;
    if (up) sim.resolve(AdOutcome::Completed);
    wasUp = up;
  }
  EXPECT_EQ(interstitials, 1);
  EXPECT_TRUE(shown("Canvas/GameOverPanel"));
  EXPECT_EQ(tm->diamonds, 25);
  EXPECT_EQ(balance(), 25);
  EXPECT_EQ(text("Canvas/DiamondPanel/TotalDiamonds"), "25");
}

// Every button of the menu and of a level plays the click and does something besides.
TEST_F(LevelMenus, EveryButtonClicksAndIsBound) {
  for (int scene : {1, 3}) {
    SCOPED_TRACE(scene);
    if (engine.scenes().activeIndex() < 0) open(scene);
    else engine.scenes().load(scene), frames(2);
    AudioManager& am = *AudioManager::instance;
    am.Btn = AudioClip::fromSamples("long click", std::vector<float>(44100 * 2 * 5, 0.0f));
    const auto buttons = engine.findAll<Button>(true);
    ASSERT_GT(buttons.size(), 20u);
    for (Button* b : buttons) {
      SCOPED_TRACE(b->object().path());
      EXPECT_GE(b->actionCount(), 2u) << "a click and what the button does";
      am.UIBtn->stop();
      b->click();
      EXPECT_EQ(am.UIBtn->activeOneShots(), 1);
    }
    frames(2);
  }
}

}  // namespace
}  // namespace kelvora::testing
