// The result screens' next-song panel (Common's song cells after the song just played, with
// their previews and unlocks) and the two fixed next-level slots by scene name.
#include <gtest/gtest.h>

#include "game/audio/audio_manager.h"
#include "game/menus/common.h"
#include "game/run/level_song_binding.h"
#include "game/run/tile_manager.h"
#include "tests/game/menus_fixture.h"

namespace kelvora::testing {
namespace {

// Checks which two songs a result screen offers after the one just played, and what previewing,
// unlocking and playing them does. A test stores the played song's number, loads a level scene,
// then acts through clicks or direct calls on Common and Events. Results are read back from three
// places: the active faces, the stored preferences and the clip in the shared song source.
// Preferences carry over between loads within a test, so an unlock written early still shows in
// later scenes, while the component pointers must be fetched again after each load.
class NextSongs : public MenusFixture {
 protected:
  // Opens the level scene at `scene` after song `L` was played.
  void openLevel(int scene, int L) {
    // The song number is stored before the scene loads, because the tests read the cells right
    // after loading and make no further call to choose them.
    prefs.setInt(keys::LEVEL_NUMBER, L);
    // Only the first call in a test goes through the fixture's open; later ones replace the
    // running scene and need frames run here for the load to take effect.
    if (engine.scenes().activeIndex() < 0) open(scene);
    else engine.scenes().load(scene), frames(2);
    // A load builds new components, so pointers kept from an earlier openLevel call must not be
    // used after this one.
    common = engine.findFirst<Common>();
    tm = engine.findFirst<TileManager>();
    ASSERT_NE(common, nullptr);
    ASSERT_EQ(common->Levels_Cell.size(), 30u);
  }
  // Returns indices in ascending order whatever the cells' place on screen, so callers sort what
  // they expect.
  std::vector<int> shownCells() const {
    std::vector<int> out;
    for (int j = 0; j < 30; ++j)
      if (common->Levels_Cell[j]->activeSelf()) out.push_back(j);
    return out;
  }
  // Faces are found by child position, so reordering a cell's children breaks these tests. The
  // positions used are 1 play, 2 locked, 4 red heart, 5 preview idle and 6 preview running.
  Object* face(int cell, size_t child) const { return common->Levels_Cell[cell]->child(child); }
  static std::string cellPath(int j, const char* child) {
    return "Canvas/NextSongPanel/Cell" + std::to_string(j) + "/" + child;
  }
  // Maps the clip in the song source back to its index. It tells which song was loaded last, not
  // whether it sounds, so tests check isPlaying separately.
  int preview() const { return AudioManager::instance->songIndexOf(AudioManager::instance->songs->clip().get()); }

  Common* common = nullptr;
  TileManager* tm = nullptr;
};

// The offered songs are (L + 1) % 30 and (L + 2) % 30: after song 28 come 29 and 0, after 29 come
// 0 and 1.
TEST_F(NextSongs, TheTwoCellsAfterTheSongJustPlayedWrapAfterTwentyNine) {
  struct Case {
    int L;
    int nearer, further;
  };
  // An unlock counts only when the stored value equals the song's own index, hence 29 under key
  // 29. Song 0 is open without a key, so 0 and 29 are the unlocked songs below.
  prefs.setInt(keys::indexed(keys::LevelUnlocked, 29), 29);
  prefs.setInt(keys::indexed(keys::fav, 29), 29);  // favourites count from 1: song 28's heart
  for (const Case c : {Case{0, 1, 2}, Case{27, 28, 29}, Case{28, 29, 0}, Case{29, 0, 1}}) {
    SCOPED_TRACE(c.L);
    openLevel(3, c.L);
    std::vector<int> expected{c.nearer, c.further};
    // For L = 28 the pair is {29, 0}, but shownCells gives {0, 29}.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shownCells(), expected);
    for (int j : {c.nearer, c.further}) {
      EXPECT_TRUE(face(j, 5)->activeSelf()) << j << ": preview idle";
      EXPECT_FALSE(face(j, 6)->activeSelf()) << j;
      EXPECT_EQ(face(j, 1)->activeSelf(), j == 0 || j == 29) << j << ": play face when unlocked";
      EXPECT_EQ(face(j, 2)->activeSelf(), !(j == 0 || j == 29)) << j;
      EXPECT_EQ(face(j, 4)->activeSelf(), j == 28) << j << ": red heart";
    }
    // Position is compared by layout because index order fails at the wrap: after song 28, cell 0
    // must sit below cell 29.
    const float nearerY = common->Levels_Cell[c.nearer]->get<UiRect>()->layoutRect().center().y;
    const float furtherY = common->Levels_Cell[c.further]->get<UiRect>()->layoutRect().center().y;
    EXPECT_GT(nearerY, furtherY) << "the nearer song on top";
  }
}

// After song 29 the panel holds cells 0 and 1, so the clicks below use those two.
TEST_F(NextSongs, CellPreviewsStartOneAndIdleTheOther) {
  openLevel(3, 29);
  tm->NotRevived();  // the game-over screen shows the panel at once
  frames(1);
  ASSERT_TRUE(shown("Canvas/NextSongPanel"));
  click(cellPath(1, "Preview"));
  EXPECT_TRUE(face(1, 6)->activeSelf());
  EXPECT_FALSE(face(1, 5)->activeSelf());
  EXPECT_TRUE(face(0, 5)->activeSelf());
  EXPECT_EQ(preview(), 1);
  EXPECT_TRUE(AudioManager::instance->songs->isPlaying());
  click(cellPath(0, "Preview"));
  EXPECT_TRUE(face(0, 6)->activeSelf());
  EXPECT_TRUE(face(1, 5)->activeSelf()) << "the other cell goes back to idle";
  EXPECT_EQ(preview(), 0);

  // The direct call reaches a cell that no click could, and it must leave both the loaded clip and
  // the faces as they were.
  common->NEW_Pause_BTN(2);  // not a shown cell
  EXPECT_EQ(preview(), 0);
  EXPECT_FALSE(face(2, 6)->activeSelf());

  click(cellPath(0, "Stop"));
  EXPECT_TRUE(face(0, 5)->activeSelf());
  EXPECT_FALSE(AudioManager::instance->songs->isPlaying());
}

// "Level n" has build index n + 2, and its own song is the build index minus 3. The two slots lead
// to the next two level scenes, wrapping from 17 to 3: scene 16 offers 17 and then 3, whose song
// is 0.
TEST_F(NextSongs, FixedSlotsFollowTheSceneName) {
  struct Case {
    int scene;  // build index
    int firstSelect, secondSelect;
    int secondSong;
  };
  for (const Case c : {Case{3, 4, 5, 2}, Case{16, 17, 3, 0}, Case{17, 3, 4, 1}}) {
    SCOPED_TRACE(engine.scenes().buildList()[c.scene].name);
    openLevel(c.scene, 0);
    common->WithinLevel(0);
    EXPECT_EQ(prefs.getInt(keys::Level_Select), c.firstSelect);
    common->WithinLevel(1);
    EXPECT_EQ(prefs.getInt(keys::Level_Select), c.secondSelect);
    // PauseComp starts the slot's preview and PlayonComp stops it, so the face left active is the
    // opposite of what the method names suggest.
    common->PauseComp(1);
    EXPECT_EQ(preview(), c.secondSong);
    EXPECT_TRUE(common->Play1Btn2->activeSelf());
    EXPECT_FALSE(common->Pause1Btn2->activeSelf());
    EXPECT_TRUE(common->Pause1Btn1->activeSelf()) << "the other slot is not touched";
    common->PlayonComp(1);
    EXPECT_FALSE(AudioManager::instance->songs->isPlaying());
    EXPECT_TRUE(common->Pause1Btn2->activeSelf());
  }
  // In "Level 14" the second slot is level 1, song 0, which needs no key to be open; the
  // slot's unlock writes it anyway, and charges nothing.
  openLevel(16, 0);
  prefs.setInt(keys::InGameDiamonds, 10);
  Events::inst->LvlCompVideoBtn(1);
  // The key's presence is checked apart from its value, since song 0's unlock is stored as 0,
  // which a default could also give.
  ASSERT_TRUE(prefs.hasKey(keys::indexed(keys::LevelUnlocked, 0)));
  EXPECT_EQ(prefs.getInt(keys::indexed(keys::LevelUnlocked, 0)), 0);
  EXPECT_TRUE(Events::inst->PlayBtn2->activeSelf());
  EXPECT_FALSE(Events::inst->VideoBtn2->activeSelf());
  EXPECT_EQ(balance(), 10);

  // The first frame shows the play face of an unlocked slot song: "Level 1" offers songs 1, 2.
  prefs.setInt(keys::indexed(keys::LevelUnlocked, 2), 2);
  openLevel(3, 0);
  EXPECT_FALSE(Events::inst->PlayBtn1->activeSelf());
  EXPECT_TRUE(Events::inst->PlayBtn2->activeSelf());

  // The song stage is no level: its slots do nothing.
  openLevel(2, 0);
  // The 9 is a marker: it differs from anything a slot would store here, so an unwanted write
  // would show.
  prefs.setInt(keys::Level_Select, 9);
  common->WithinLevel(0);
  Events::inst->LvlCompVideoBtn(0);
  EXPECT_EQ(prefs.getInt(keys::Level_Select), 9);
  EXPECT_FALSE(prefs.hasKey(keys::indexed(keys::LevelUnlocked, 1)));
}

// Song 4 was played in "Level 1": the panel offers song 5 (80 diamonds) and song 6 (video).
TEST_F(NextSongs, ResultScreenUnlocksThenPlaysTheNextSongThroughTheLoadingScreen) {
  // Song 4 brings up cells 5 and 6, one of each price kind.
  openLevel(3, 4);
  seconds(0.5);
  tm->EndDance();
  frames(1);
  EXPECT_FALSE(shown("Canvas/NextSongPanel")) << "first the choice of the 2x video";
  click("Canvas/LevelComplete/NoThanks");
  ASSERT_TRUE(shown("Canvas/NextSongPanel"));
  ASSERT_EQ(balance(), 50);

  click(cellPath(5, "Unlock"));
  EXPECT_TRUE(shown("Canvas/Toasts/NotEnoughDiamonds"));
  EXPECT_FALSE(unlocked(5));
  EXPECT_EQ(balance(), 50);
  // 130 less the price of 80 leaves 50 again, so the balance checks after this all expect 50.
  prefs.setInt(keys::InGameDiamonds, 130);
  click(cellPath(5, "Unlock"));
  EXPECT_TRUE(unlocked(5));
  EXPECT_EQ(balance(), 50);
  EXPECT_EQ(text("Canvas/DiamondPanel/TotalDiamonds"), "50");
  EXPECT_TRUE(shown(cellPath(5, "Play")));

  click(cellPath(6, "Unlock"));
  // LEVEL_INDEX holds the song the video is for, as the unlock comes only once the ad completes.
  EXPECT_EQ(prefs.getInt(keys::LEVEL_INDEX), 6);
  ASSERT_TRUE(waitForAd());
  sim.resolve(AdOutcome::Completed);
  frames(2);
  EXPECT_TRUE(unlocked(6));
  EXPECT_EQ(balance(), 50) << "a video song costs nothing";

  click(cellPath(5, "Play"));
  // Song and scene are stored separately: the run plays song 5, but in the level scene that
  // follows the current one. The set flag makes the loading screen go to that scene instead of the
  // main menu.
  EXPECT_EQ(prefs.getInt(keys::LEVEL_NUMBER), 5);
  EXPECT_EQ(prefs.getInt(keys::Level_Select), 4) << "the first slot of \"Level 1\" is \"Level 2\"";
  EXPECT_TRUE(Events::lvlcheck);
  EXPECT_EQ(engine.scenes().activeName(), "Loading");
  // The loading screen counts 200 frames, about 3.3 seconds at 60 frames a second, so 3.5 seconds
  // gets past it.
  seconds(3.5);
  EXPECT_EQ(engine.scenes().activeName(), "Level 2");
  ASSERT_NE(engine.findFirst<LevelSongBinding>(), nullptr);
  EXPECT_EQ(engine.findFirst<LevelSongBinding>()->song, 5) << "the next run plays song 5";
}

}  // namespace
}  // namespace kelvora::testing
