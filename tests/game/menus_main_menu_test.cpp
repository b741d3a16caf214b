// The main menu and its settings in the game as the app builds it: the first start, the
// stored switches and their faces, the switch buttons, reset, privacy policy and share.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/scenes/settings_panel.h"
#include "game/audio/audio_manager.h"
#include "tests/game/menus_fixture.h"

namespace kelvora::testing {
namespace {

using MainMenuScreen = MenusFixture;

// Ends in a slash so that a row's path can be appended directly. The panel itself is checked
// through its own shorter path.
constexpr const char* kSettings = "Canvas/SettingsPanel/Card/";

TEST_F(MainMenuScreen, FirstStartWithAnEmptyStoreShowsZeroAndOnlyTheFirstSongOpen) {
  open(0);
  seconds(1);  // the banner has loaded by now
  EXPECT_FALSE(sim.dumpState()["banner"]) << "no banner before the menu";
  // 200 frames are about 3.3 s on top of the first second. No input is given, so scene 0 has to
  // move on to the menu by itself.
  frames(200);
  ASSERT_EQ(engine.scenes().activeName(), "MainMenu");
  frames(2);

  EXPECT_EQ(text("Canvas/Main/DiamondPanel/TotalDiamonds"), "0");
  // The value alone may not tell a stored 0 from a key that was never written, so the key's
  // presence is checked first.
  ASSERT_TRUE(prefs.hasKey(keys::VideoUnlock));
  EXPECT_EQ(prefs.getInt(keys::VideoUnlock), 0);
  EXPECT_TRUE(shown(card(0, "Play")));
  EXPECT_FALSE(shown(card(0, "Unlock")));
  // Both faces of each card are checked, since a card showing both or neither would pass a single
  // check.
  for (int i = 1; i < 30; ++i) {
    EXPECT_FALSE(shown(card(i, "Play"))) << i;
    EXPECT_TRUE(shown(card(i, "Unlock"))) << i;
  }
  EXPECT_TRUE(Events::VibStrength);
  // The settings panel is still closed, so shown() would be false for every face. activeSelf()
  // reads the face's own switch, whatever its parents are.
  for (const char* face : {"Vibration/Switch/On", "Music/Switch/On", "Sound/Switch/On"})
    EXPECT_TRUE(engine.find(std::string(kSettings) + face)->activeSelf()) << face;
  EXPECT_FALSE(sim.dumpState()["banner"]) << "the menu hides the banner";
  EXPECT_TRUE(shown(card(0, "Previewing"))) << "the first song previews";
}

// The stored switches as the first frame applies them: the faces only in "MainMenu", the
// run's vibration flag and the click source everywhere, the music only from the menu.
TEST_F(MainMenuScreen, StoredSwitchesTable) {
  struct Case {
    const char* name;
    int vib, music, sound;  // -1: key missing
    bool vibOn, musicOn, soundOn;
  };
  // Vibration is stored as 1 for off and 2 for on, music and sound as 0 for on and 1 for off. The
  // last row follows "all off" and still expects everything on, so it also fails if a mute or a
  // face carries over from the scene before.
  const Case cases[] = {
      {"missing keys", -1, -1, -1, true, true, true},
      {"all on", 2, 0, 0, true, true, true},
      {"all off", 1, 1, 1, false, false, false},
      {"unknown values change nothing", 7, 5, 3, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag is static and outlives the scene. After "all off" it is false, and the 7 of the
    // last row would not switch it back on.
    Events::VibStrength = true;
    prefs.deleteAll();
    // A -1 writes nothing, so after deleteAll() the key is really absent and not just zero.
    if (c.vib >= 0) prefs.setInt(keys::VibBool, c.vib);
    if (c.music >= 0) prefs.setInt(keys::MusicBool, c.music);
    if (c.sound >= 0) prefs.setInt(keys::SoundBool, c.sound);
    // Only the first row starts the engine's scene, and later rows load the menu again in the same
    // engine. The comma keeps the load and its two frames together under the else.
    if (engine.scenes().activeIndex() < 0) open(1);
    else engine.scenes().load(1), frames(2);
    const std::string settings = kSettings;
    EXPECT_EQ(engine.find(settings + "Vibration/Switch/On")->activeSelf(), c.vibOn);
    EXPECT_EQ(engine.find(settings + "Vibration/Switch/Off")->activeSelf(), !c.vibOn);
    EXPECT_EQ(engine.find(settings + "Music/Switch/On")->activeSelf(), c.musicOn);
    EXPECT_EQ(engine.find(settings + "Sound/Switch/Off")->activeSelf(), !c.soundOn);
    EXPECT_EQ(Events::VibStrength, c.vibOn);
    const AudioManager& am = *AudioManager::instance;
    // One stored music switch governs three sources: the menu's songs, the level's song and the
    // beat.
    EXPECT_EQ(am.songs->muted(), !c.musicOn);
    EXPECT_EQ(am.LevelAd->muted(), !c.musicOn);
    EXPECT_EQ(am.Beat->muted(), !c.musicOn);
    frames(30);  // past the manager's own first 0.2 s of silence
    EXPECT_EQ(am.UIBtn->muted(), !c.soundOn);
  }
}

TEST_F(MainMenuScreen, InALevelTheStoreSetsTheRunsFlagsButNoMenuSwitch) {
  open(1);
  frames(30);
  // Switched off behind the menu's back: a level applies only the vibration flag and the clicks.
  prefs.setInt(keys::VibBool, 1);
  prefs.setInt(keys::MusicBool, 1);
  prefs.setInt(keys::SoundBool, 1);
  engine.scenes().load(3);
  // Half a second takes the check past the audio manager's initial silence. Earlier, the click
  // source would be muted whatever the store said.
  frames(30);
  EXPECT_FALSE(Events::VibStrength);
  const AudioManager& am = *AudioManager::instance;
  EXPECT_TRUE(am.UIBtn->muted());
  EXPECT_FALSE(am.LevelAd->muted()) << "music is switched from the menu only";
  // The pause panel's switches start as stored.
  EXPECT_TRUE(engine.find("Canvas/PauseMenu/PausePanel/Card/Music/Switch/Off")->activeSelf());
  // The pause panel is closed here, so again the faces' own state is read.
  EXPECT_FALSE(engine.find("Canvas/PauseMenu/PausePanel/Card/Sound/Switch/On")->activeSelf());
}

TEST_F(MainMenuScreen, SwitchButtonsStoreTheirValuesAndSwapTheirFaces) {
  open(1);
  // A third of a second, longer than the initial 0.2 s of silence, so the click source's mute
  // below comes from the switch alone.
  frames(20);
  click("Canvas/Main/Settings");
  ASSERT_TRUE(shown("Canvas/SettingsPanel"));
  const std::string s = kSettings;
  const AudioManager& am = *AudioManager::instance;

  // click() insists that its target is visible, so the panel has to be open first, and each second
  // click also proves that the faces were swapped.
  click(s + "Vibration/Switch/On");
  EXPECT_EQ(prefs.getInt(keys::VibBool), 1);
  EXPECT_FALSE(Events::VibStrength);
  EXPECT_TRUE(shown(s + "Vibration/Switch/Off"));
  click(s + "Vibration/Switch/Off");
  EXPECT_EQ(prefs.getInt(keys::VibBool), 2);
  EXPECT_TRUE(Events::VibStrength);

  click(s + "Music/Switch/On");
  EXPECT_EQ(prefs.getInt(keys::MusicBool), 1);
  EXPECT_TRUE(am.songs->muted());
  EXPECT_TRUE(shown(s + "Music/Switch/Off"));
  click(s + "Music/Switch/Off");
  EXPECT_EQ(prefs.getInt(keys::MusicBool), 0);
  EXPECT_FALSE(am.songs->muted());

  // The vibration and music switches pressed above must not have written this key. Only the sound
  // switch does.
  EXPECT_FALSE(prefs.hasKey(keys::soundmute12345));
  click(s + "Sound/Switch/On");
  EXPECT_EQ(prefs.getInt(keys::SoundBool), 1);
  EXPECT_EQ(prefs.getInt(keys::soundmute12345), 1);
  EXPECT_TRUE(am.UIBtn->muted());
  click(s + "Sound/Switch/Off");
  EXPECT_EQ(prefs.getInt(keys::SoundBool), 0);
  EXPECT_FALSE(am.UIBtn->muted());

  // An index the switch does not know still marks the sound switch as touched, and only that.
  prefs.deleteKey(keys::soundmute12345);
  // Called directly to pass an index other than 0 or 1. The sound was just switched on, so the
  // stored 0, the On face and the unmuted source must all stay as they are.
  Events::inst->SettingSound(7);
  EXPECT_EQ(prefs.getInt(keys::soundmute12345), 1);
  EXPECT_EQ(prefs.getInt(keys::SoundBool), 0);
  EXPECT_TRUE(shown(s + "Sound/Switch/On"));
  EXPECT_FALSE(am.UIBtn->muted());

  click(s + "Header/Close");
  EXPECT_FALSE(shown("Canvas/SettingsPanel"));
}

TEST_F(MainMenuScreen, ResetProgressAsksFirstThenEmptiesTheStore) {
  prefs.setInt(keys::InGameDiamonds, 300);
  // A song counts as unlocked when its key holds its own number, so song 4 stores 4. Both values
  // are written before the menu opens, because it reads them as it starts.
  prefs.setInt(keys::indexed(keys::LevelUnlocked, 4), 4);
  open(1);
  frames(2);
  // Shows that the stored unlock took effect, so that the missing Play button at the end can be
  // put down to the reset.
  EXPECT_TRUE(shown(card(4, "Play")));
  click("Canvas/Main/Settings");
  click(std::string(kSettings) + "ResetProgress");
  ASSERT_TRUE(shown("Canvas/SettingsPanel/Confirm"));
  click("Canvas/SettingsPanel/Confirm/Card/Cancel");
  EXPECT_FALSE(shown("Canvas/SettingsPanel/Confirm"));
  EXPECT_EQ(balance(), 300);

  click(std::string(kSettings) + "ResetProgress");
  click("Canvas/SettingsPanel/Confirm/Card/Reset");
  frames(2);
  EXPECT_EQ(engine.scenes().activeName(), "MainMenu");
  EXPECT_EQ(balance(), 0);
  // The key must be gone, not merely overwritten with another value.
  EXPECT_FALSE(prefs.hasKey(keys::indexed(keys::LevelUnlocked, 4)));
  EXPECT_FALSE(shown(card(4, "Play")));
  EXPECT_FALSE(shown("Canvas/SettingsPanel")) << "the menu opens afresh";
}

TEST_F(MainMenuScreen, ShareHandsTheStoreAddressFollowedByTheIdentifierAndPrivacyOpensALocalPage) {
  open(1);
  frames(2);
  // The address ends where the identifier belongs, and the expected link is the two strings joined
  // with nothing between them.
  Events::inst->storePageAddress = "https://shop.example/details?id=";
  device.setApplicationIdentifier("org.kelvora.run_2");
  click("Canvas/Main/BottomBar/Share");
  // An assertion rather than an expectation, because the next lines index the first entry and must
  // not run on an empty list.
  ASSERT_EQ(device.shares().size(), 1u);
  EXPECT_EQ(device.shares()[0].title, "Kelvora Game");
  EXPECT_EQ(device.shares()[0].link, "https://shop.example/details?id=org.kelvora.run_2");
  EXPECT_TRUE(shown("Canvas/Toasts/LinkCopied"));
  seconds(2.5);
  EXPECT_FALSE(shown("Canvas/Toasts/LinkCopied")) << "the toast puts itself away";

  click("Canvas/Main/Settings");
  click(std::string(kSettings) + "PrivacyPolicy");
  ASSERT_EQ(device.openedUrls().size(), 1u);
  const std::string url = device.openedUrls()[0];
  ASSERT_TRUE(url.starts_with("file://")) << url;
  EXPECT_TRUE(std::filesystem::is_regular_file(url.substr(7))) << url;
}

TEST_F(MainMenuScreen, MessagesShowAndGoAway) {
  open(1);
  frames(2);
  Events& events = *Events::inst;
  events.ShowingAdAnim();
  EXPECT_TRUE(shown("Canvas/Toasts/ShowingAd"));
  // Frames go on at scale 0 but game time stands still, so these 4 s use up none of the toast's 3
  // s.
  engine.time().setTimeScale(0);
  seconds(4);
  EXPECT_TRUE(shown("Canvas/Toasts/ShowingAd")) << "its 3 s are game time";
  engine.time().setTimeScale(1);
  seconds(3.1);
  EXPECT_FALSE(shown("Canvas/Toasts/ShowingAd"));
  events.ShowingAdAnim();
  engine.setAppPaused(true);
  // No frame runs between the pause and this check, so the toast has to be hidden within the call
  // itself.
  EXPECT_FALSE(shown("Canvas/Toasts/ShowingAd")) << "pausing the application hides it at once";
  engine.setAppPaused(false);

  events.NoConnection();
  EXPECT_TRUE(shown("Canvas/Toasts/NoNet"));
  // NoNet is still up when this is called, and it must be replaced at once, without waiting for a
  // frame.
  events.NoAdsAnim();
  EXPECT_TRUE(shown("Canvas/Toasts/NoAds"));
  EXPECT_FALSE(shown("Canvas/Toasts/NoNet")) << "never two toasts on top of each other";
  seconds(2.5);
  EXPECT_FALSE(shown("Canvas/Toasts/NoAds"));
}

}  // namespace
}  // namespace kelvora::testing
