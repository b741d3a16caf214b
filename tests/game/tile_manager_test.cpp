// The level controller: the track, the level clock, the slider and stars, the thresholds.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/wiring_error.h"
#include "engine/ui/slider.h"
#include "level_fixture.h"

namespace kelvora::testing {
namespace {

class TileManagerTest : public LevelFixture {};

TEST_F(TileManagerTest, ClockIsTheSongPlusThreeSecondsAndTheSliderStartsFull) {
  open(1);
  EXPECT_FLOAT_EQ(tm->songTime, 123.0f);
  EXPECT_FLOAT_EQ(tm->ActualTime, 123.0f);
  frames(1);
  ASSERT_NE(tm->sliderrr, nullptr);
  EXPECT_FLOAT_EQ(tm->sliderrr->maxValue(), 123.0f);
  EXPECT_FLOAT_EQ(tm->sliderrr->minValue(), 0.0f);
  EXPECT_FLOAT_EQ(tm->sliderrr->value(), 123.0f);
  EXPECT_FALSE(tm->sliderrr->interactable);
  for (Object* s : {tm->star1, tm->star2, tm->star3, tm->perfectCombo, tm->starLeft, tm->completeStarC})
    EXPECT_FALSE(s->activeSelf());
}

TEST_F(TileManagerTest, OpeningTrackAndTheFirstSpawnInPlay) {
  open();
  frames(1);
  ASSERT_EQ(tm->activeTiles.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(tm->activeTiles[i]->position().z, 30.0f * i);
  EXPECT_EQ(tileNames()[0], "plain");
  EXPECT_EQ(tileNames()[1], "plain");
  EXPECT_FLOAT_EQ(tm->zSpawn, 150.0f);

  runnerAt(35.0f);  // not beyond: 35 - 35 > 0 is false
  frames(3);
  EXPECT_EQ(tm->activeTiles.size(), 5u);
  runnerAt(35.01f);
  frames(1);
  EXPECT_EQ(tm->activeTiles.size(), 6u);
  EXPECT_FLOAT_EQ(tm->activeTiles.back()->position().z, 150.0f);
  EXPECT_TRUE(tm->isCallPending("DeleteTiles"));
  frames(3);  // at most one tile per frame, and only while the runner is that far ahead
  EXPECT_EQ(tm->activeTiles.size(), 6u);
}

TEST_F(TileManagerTest, ClockStandsUntilTheRunStartsAndUnderTimeScaleZero) {
  open();
  frames(30);
  EXPECT_FLOAT_EQ(tm->songTime, 63.0f);
  PlayerManager::startTime = true;
  frames(60);
  EXPECT_NEAR(tm->songTime, 62.0f, 1e-3);
  EXPECT_NEAR(tm->sliderrr->value(), tm->songTime, 1e-4);
  engine.time().setTimeScale(0);
  frames(60);
  EXPECT_NEAR(tm->songTime, 62.0f, 1e-3);
  engine.time().setTimeScale(1);
  TileManager::StopTime = true;  // a fall holds the clock
  frames(1);
  EXPECT_TRUE(tm->timecontroller);
  EXPECT_FALSE(TileManager::StopTime);
  const float held = tm->songTime;
  frames(60);
  EXPECT_FLOAT_EQ(tm->songTime, held);
}

TEST_F(TileManagerTest, LastTenSecondsSpawnOnlyPlainTilesAndNoDeletions) {
  open();
  frames(1);
  tm->songTime = 9.5f;
  engine.scheduler().cancelAllCalls(*tm);
  float z = 36;
  for (int i = 0; i < 8; ++i) {
    runnerAt(z += 30);
    frames(1);
  }
  const auto names = tileNames();
  ASSERT_EQ(names.size(), 13u);
  EXPECT_TRUE(std::all_of(names.begin() + 5, names.end(), [](const std::string& n) { return n == "plain"; }));
  EXPECT_FALSE(tm->isCallPending("DeleteTiles"));
}

TEST_F(TileManagerTest, ARevivalInProgressSpawnsNothing) {
  open();
  frames(1);
  TileManager::RevinProgress = true;
  runnerAt(200);
  frames(10);
  EXPECT_EQ(tm->activeTiles.size(), 5u);
  EXPECT_FALSE(tm->isCallPending("DeleteTiles"));
}

TEST_F(TileManagerTest, ThresholdsCompareStrictly) {
  open();
  frames(1);
  const float A = tm->ActualTime;  // 63
  struct Case {
    float r;
    bool firstColor, secondColor, first, second, third, fourth;
  };
  const Case cases[] = {
      {A * 0.9f, false, false, false, false, false, false},   // above A / 1.2
      {A * 0.8f, false, false, true, false, false, false},
      {A * 0.5f, false, false, true, false, false, false},    // exactly half: nothing of the band
      {A * 0.4f, true, false, true, true, false, false},
      {A * 0.25f, false, false, true, false, false, false},   // exactly a quarter
      {12.0f, false, true, true, false, true, false},
      {10.0f, false, true, true, false, false, false},        // exactly 10
      {7.0f, false, true, true, false, false, true},
      {5.0f, false, true, true, false, false, false},         // exactly 5
      {0.0f, false, false, true, false, false, false},
  };
  for (const Case& c : cases) {
    TileManager::firstColorChange = TileManager::secondColorChange = false;
    TileManager::firstcurve = TileManager::secondCurve = TileManager::thirdCurve = TileManager::fourthCurve = false;
    tm->timeRemaining = c.r;
    tm->songTime = c.r;
    frames(1);
    SCOPED_TRACE(c.r);
    EXPECT_EQ(TileManager::firstColorChange, c.firstColor);
    EXPECT_EQ(TileManager::secondColorChange, c.secondColor);
    EXPECT_EQ(TileManager::firstcurve, c.first);
    EXPECT_EQ(TileManager::secondCurve, c.second);
    EXPECT_EQ(TileManager::thirdCurve, c.third);
    EXPECT_EQ(TileManager::fourthCurve, c.fourth);
  }
  // A finished curve phase is not raised again in this scene.
  TileManager::firstcurve = false;
  TileManager::firstcurveController = true;
  frames(1);
  EXPECT_FALSE(TileManager::firstcurve);
}

// The whole song: the runner moved forward as it would run, the clock started as the starting
// tap starts it. The track keeps ahead of the runner, old tiles go, the stars come one by one,
// the clock ends and the closing show starts.
TEST_F(TileManagerTest, AWholeSong) {
  open(0);  // 60 s song, 63 s clock
  frames(1);
  PlayerManager::startTime = true;
  float z = 0;
  size_t fewest = tm->activeTiles.size(), most = 0;
  bool sawStar1Alone = false;
  for (int i = 0; i < 60 * 76; ++i) {
    z += 30.0f / 60;
    runnerAt(z);
    frames(1);
    fewest = std::min(fewest, tm->activeTiles.size());
    if (tm->star1->activeSelf() && !tm->star2->activeSelf()) sawStar1Alone = true;
    if (tm->songTime > 10) most = std::max(most, tm->activeTiles.size());
    if (tm->songTime > 0) {
      ASSERT_GT(tm->activeTiles.back()->position().z, z + 35) << "the track ran out at z " << z;
    }
  }
  EXPECT_GE(fewest, 5u);
  EXPECT_TRUE(sawStar1Alone);
  EXPECT_TRUE(tm->star3->activeSelf());
  EXPECT_TRUE(TileManager::timeFinished);
  EXPECT_LE(tm->songTime, -1.0f);
  EXPECT_TRUE(tm->winStage->activeSelf());
  EXPECT_TRUE(tm->endtimechecker);
  EXPECT_FLOAT_EQ(runner->position().x, 0.0f);
  // Old tiles go 10 s after a spawn at first (a tile a second here), then sooner.
  EXPECT_LE(most, 16u);
  // The level song faded out and the level-complete screen opened 10 s after the clock hit zero.
  EXPECT_LT(AudioManager::instance->LevelAd->volume(), 0.05f);
  EXPECT_TRUE(PlayerManager::gameOver);
  EXPECT_TRUE(tm->LevelComplete->activeSelf());
  EXPECT_EQ(prefs.getInt(keys::InGameDiamonds), 50);
}

// An engine the game runs on without a store is a wiring fault: the level's build stops with it.
TEST(LevelWiring, WithoutAStoreTheLevelBuildFailsAndSaysWhy) {
  Engine engine;
  engine.scenes().setBuildList({{"Level 1", content::buildLevelScene}});
  Log::takeLines();
  try {
    engine.startScene(0);
    ADD_FAILURE() << "a level was built without a store";
  } catch (const WiringError& e) {
    EXPECT_NE(std::string(e.what()).find("PrefsStore"), std::string::npos) << e.what();
  }
  const auto lines = Log::takeLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().level, LogLevel::Error);
  EXPECT_NE(lines.back().text.find("no preferences store"), std::string::npos) << lines.back().text;
}

}  // namespace
}  // namespace kelvora::testing
