// The audio manager in small headless scenes, with short synthetic clips on a real mixer.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/mixer.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "game/audio/audio_manager.h"
#include "game/audio/soundcontroller.h"
#include "game/state/keys.h"

namespace kelvora {
namespace {

// Runs AudioManager in small scenes where it holds four sources on a real Mixer, fed with
// constant-level clips. The fixture hands the mixer and the prefs store to the engine before a
// scene starts, then steps game time and sound by equal amounts, so clip positions can be compared
// with frame counts. The tests reach the manager through its static instance, which survives a
// scene change, and read back the clip, mute, playing state and position of its sources.
std::shared_ptr<AudioClip> tone(const std::string& name, double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * 44100) * 2, 0.25f);
  return AudioClip::fromSamples(name, samples);
}

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The instance is static, so one left by an earlier test would turn this test's manager into
    // the duplicate that removes itself.
    ASSERT_EQ(AudioManager::instance, nullptr);
    engine.provide<Mixer>(&mixer);
    engine.provide<PrefsStore>(&prefs);
    engine.scenes().setBuildList({{"Loading", [this](Engine& e) { build(e, 3); }},
                                  {"MainMenu", [this](Engine& e) { build(e, 3); }},
                                  {"Empty", [this](Engine& e) { build(e, 0); }}});
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Clips and sources are assigned after add has returned, so they are not there yet while add
  // runs. One build creates four mixer sources, which the source count in the duplicate test rests
  // on.
  void build(Engine& e, int songCount) {
    Object& o = e.createObject("AudioManager");
    auto& am = o.add<AudioManager>();
    for (int i = 0; i < songCount; ++i) am.Songs.push_back(tone("song" + std::to_string(i), 2.0));
    for (int i = 0; i < 3; ++i) am.BassBeat.push_back(tone("beat" + std::to_string(i), 0.2));
    am.Btn = tone("click", 0.05);
    am.songs = mixer.createSource();
    am.LevelAd = mixer.createSource();
    am.Beat = mixer.createSource();
    am.UIBtn = mixer.createSource();
    e.createObject("SoundController").add<soundcontroller>();  // not on the manager: a duplicate's object goes
  }
  // Frames of 1/60 s with the mixer pulled offline as the headless loop does.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.runFrame(1.0 / 60);
      // One frame of sound at 44100 samples per second is 44100 / 60 = 735. Any other number would
      // let clip positions drift from game time.
      mixer.advance(735);
      mixer.update();
    }
  }
  AudioManager& am() { return *AudioManager::instance; }

  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("kelvora-am-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Members are destroyed in reverse order, so the engine goes first, while the store and mixer it
  // was given still exist. dir has to stay above, because prefs takes its path from it.
  PrefsStore prefs{dir / "prefs.sqlite3"};
  Mixer mixer;
  Engine engine;
};

TEST_F(AudioManagerTest, DuplicateRemovesItselfAndTheSurvivorKeepsPlaying) {
  engine.startScene(0);
  frames(1);
  AudioManager* first = AudioManager::instance;
  first->PauseOnMainMenu(1);
  frames(30);
  const double before = first->songs->position();
  EXPECT_GT(before, 0.4);

  // Scene 1 builds a second manager with four more sources. The song is about 0.5 s into its 2 s
  // here, so a position that has grown two frames later shows it was not restarted.
  engine.scenes().load(1);
  frames(2);
  EXPECT_EQ(AudioManager::instance, first);
  EXPECT_EQ(engine.findAll<AudioManager>().size(), 1u);
  EXPECT_TRUE(first->songs->isPlaying());
  EXPECT_EQ(first->songIndexOf(first->songs->clip().get()), 1);
  EXPECT_GT(first->songs->position(), before);
  EXPECT_EQ(mixer.sourceCount(), 4);  // the duplicate's sources were given back
}

TEST_F(AudioManagerTest, ClicksAreSilentForTheFirstFifthOfASecond) {
  engine.startScene(0);
  EXPECT_TRUE(AudioManager::instance->UIBtn->muted());
  frames(11);  // 0.183 s
  EXPECT_TRUE(am().UIBtn->muted());
  // This makes 14 frames, 0.233 s, just past the 0.2 s mark.
  frames(3);
  EXPECT_FALSE(am().UIBtn->muted());
}

TEST_F(AudioManagerTest, MusicSwitchMutesThreeSourcesAndNotTheClicks) {
  engine.startScene(0);
  // After 0.25 s the start-up mute of the clicks is over, so an unmuted UIBtn below reflects what
  // MusicOFF leaves alone.
  frames(15);
  am().MusicOFF();
  am().Beat_1();
  EXPECT_EQ(am().Beat->clip(), am().BassBeat[0]);
  EXPECT_TRUE(am().Beat->isPlaying());
  EXPECT_TRUE(am().Beat->muted());
  EXPECT_TRUE(am().songs->muted());
  EXPECT_TRUE(am().LevelAd->muted());
  EXPECT_FALSE(am().UIBtn->muted());
  am().MusicOn();
  am().Beat_3();
  EXPECT_EQ(am().Beat->clip(), am().BassBeat[2]);
  EXPECT_FALSE(am().Beat->muted());
  EXPECT_FALSE(am().songs->muted());
}

TEST_F(AudioManagerTest, ClickControllerUnmutesWhateverTheSwitchSays) {
  engine.startScene(0);
  frames(15);
  am().SoundOff();
  am().clickcontroller();
  frames(14);
  EXPECT_FALSE(am().UIBtn->muted());
  am().OnBtnClicked();
  EXPECT_EQ(am().UIBtn->activeOneShots(), 1);
  EXPECT_EQ(am().UIBtn->clip(), nullptr);  // a one-shot does not replace the clip
}

TEST_F(AudioManagerTest, LevelSongStopEndsStoppedOnTheLastSong) {
  engine.startScene(0);
  frames(1);
  am().Level1SoundClip(0);
  frames(10);
  // The stop leaves song2 loaded although song0 was playing, and rewound to 0.
  am().LevelSOngStop();
  EXPECT_FALSE(am().LevelAd->isPlaying());
  EXPECT_EQ(am().LevelAd->clip(), am().Songs.back());
  EXPECT_DOUBLE_EQ(am().LevelAd->position(), 0.0);

  // With no songs it changes nothing.
  am().Songs.clear();
  am().LevelAd->setClip(am().BassBeat[0]);
  // The source must be playing first, or the check could not tell whether the call had stopped it.
  am().LevelAd->play();
  am().LevelSOngStop();
  EXPECT_TRUE(am().LevelAd->isPlaying());
}

TEST_F(AudioManagerTest, PreviewsAndLevelSongPauseKeepTheirPlace) {
  engine.startScene(0);
  frames(1);
  am().PauseOnMainMenu(0);
  frames(20);
  am().PauseOnMainMenu(2);  // a new preview replaces the old and starts from the start
  EXPECT_EQ(am().songIndexOf(am().songs->clip().get()), 2);
  // The old preview had run 20 frames, about 0.33 s, so a position under 0.02 shows a fresh start.
  EXPECT_LT(am().songs->position(), 0.02);
  // Despite its name, this call ends the preview.
  am().PlayonMainMenu(2);
  EXPECT_FALSE(am().songs->isPlaying());

  am().Level1SoundClip(1);
  frames(30);
  am().LevelSongPause(1);
  // About 0.5 s in. The next 30 frames must not move it, and the unpaused song goes on from here,
  // not from 0.
  const double held = am().LevelAd->position();
  frames(30);
  EXPECT_DOUBLE_EQ(am().LevelAd->position(), held);
  am().LevelSongUnpause(1);
  frames(6);
  EXPECT_TRUE(am().LevelAd->isPlaying());
  EXPECT_GT(am().LevelAd->position(), held);

  am().LevelAd->setVolume(0.2f);
  am().LevelAd->setMuted(true);
  // Restores full volume and lifts the mute at once, with no frame run. The 7 is no index into the
  // three songs.
  am().AudioTImer(7);
  EXPECT_FLOAT_EQ(am().LevelAd->volume(), 1.0f);
  EXPECT_FALSE(am().LevelAd->muted());

  am().Level1SoundClip(99);  // an index outside Songs leaves the source as it was
  EXPECT_EQ(am().songIndexOf(am().LevelAd->clip().get()), 1);
}

TEST_F(AudioManagerTest, SoundControllerAppliesTheStoredFlag) {
  prefs.setInt(keys::soundmute12345, 1);
  engine.startScene(0);
  frames(20);
  // In the manager's own first scene its 0.2 s unmute comes after the flag's mute and wins.
  EXPECT_FALSE(am().UIBtn->muted());
  // The test never wrote this key; it is there, as 0, once the scene has run.
  EXPECT_TRUE(prefs.hasKey(keys::InGameDiamonds));
  EXPECT_EQ(prefs.getInt(keys::InGameDiamonds), 0);
  engine.scenes().load(1);  // a later scene's controller mutes the survivor's clicks
  frames(2);
  EXPECT_TRUE(am().UIBtn->muted());
}

}  // namespace
}  // namespace kelvora
