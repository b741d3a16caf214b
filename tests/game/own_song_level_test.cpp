// A level scene built while a song of the player's is active: the clock follows its clip, the
// song plays on the level-song source from the tap, both result screens pay nothing, the video
// that doubles a reward is neither offered nor honoured, and a broken cube's score goes to the
// song's own high-score key. Without the service, or once it is no longer active, the level is
// the catalogue's.
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/ui/text.h"
#include "game/run/own_song.h"
#include "level_fixture.h"

namespace kelvora::testing {
namespace {

constexpr const char* kKey = "OwnSongHighScore:0123456789abcdef";

class OwnSongLevel : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    own.clip = AudioClip::withLength("mine.wav", 30.0);
    own.highScoreKey = kKey;
    engine.provide<OwnSong>(&own);
    prefs.setInt(keys::InGameDiamonds, 7);
    prefs.setInt(keys::HighScore, 1000);
  }
  void breakCube() {
    Object& o = engine.createObject("Cube");
    o.setTag("Obstacle");
    engine.sendTrigger(*runner->get<PlayerController>(), o.add<BoxCollider>(glm::vec3(1.0f), glm::vec3(0.0f), true), true);
  }
  OwnSong own;
};

TEST_F(OwnSongLevel, PlaysTheOwnSongOnItsOwnClock) {
  open(1);  // the stored song (120 s) is not the one played
  frames(1);
  EXPECT_FLOAT_EQ(tm->ActualTime, 33.0f);
  PlayerManager::startTime = true;
  frames(2);
  const auto& level = AudioManager::instance->LevelAd;
  EXPECT_EQ(level->clip(), own.clip);
  EXPECT_TRUE(level->isPlaying());
}

TEST_F(OwnSongLevel, ResultsPayNothingAndTheScoreGoesToTheSongsKey) {
  open(0);
  frames(1);
  breakCube();
  breakCube();
  EXPECT_EQ(prefs.getInt(kKey), 10);
  EXPECT_EQ(prefs.getInt(keys::HighScore), 1000);

  // A game over with 20 % of the clock left would pay 25 diamonds.
  tm->timeRemaining = tm->ActualTime * 0.2f;
  PlayerController::thisisENd = true;
  tm->NotRevived();
  EXPECT_EQ(tm->diamonds, 0);
  EXPECT_EQ(tm->DiamondsRewarded->text, "0");
  EXPECT_EQ(tm->HighScoreText->text, "10");
  EXPECT_FALSE(engine.find("Canvas/NextSongPanel")->activeSelf()) << "no other songs offered";

  tm->EndDance();
  EXPECT_EQ(tm->diamonds, 0);
  EXPECT_FALSE(engine.find("Canvas/LevelComplete/Get2x")->activeSelf());
  EXPECT_TRUE(engine.find("Canvas/LevelComplete/AfterRow")->activeSelf());
  tm->DoubleReward();
  frames(90);
  EXPECT_EQ(prefs.getInt(keys::InGameDiamonds), 7);
}

TEST_F(OwnSongLevel, AnInactiveOwnSongLeavesTheLevelAsItWas) {
  own.active = false;
  open(0);
  frames(1);
  EXPECT_FLOAT_EQ(tm->ActualTime, 63.0f);
  breakCube();
  EXPECT_EQ(prefs.getInt(keys::HighScore), 1000);
  EXPECT_EQ(prefs.getInt(kKey), 0);
  tm->EndDance();
  EXPECT_EQ(prefs.getInt(keys::InGameDiamonds), 57);
}

}  // namespace
}  // namespace kelvora::testing
