#pragma once
// Events: the button handler of the loading scene, the main menu and every level scene. It
// shows the diamond balance, owns the vibration, music and sound switches and applies their
// stored state, loads scenes by build index, pauses and resumes the game, shows and hides the
// banner, starts the rewarded video that pays diamonds, plays the message animations, hands the
// store link to the share sheet, and unlocks songs (main-menu list and the result screen's two
// fixed next-level slots).
//
// Start reading at onCreate and firstFrameRoutine. The switch keys store 2/1 for vibration
// (on/off) and 0/1 for music and sound (on/off); the private mirrors vib, MusicBool and
// SoundBool hold the stored state as read on the first frame (true = off) and are not updated by
// the switch buttons. Song indexes, the slot table and the scene build order: level_numbering.h.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/operations.h"

namespace kelvora {

class Text;

class Events : public Component {
  KELVORA_COMPONENT(Events)

 public:
  // --- run state (process-wide) ---
  static inline bool VibStrength = true;  // vibration on (40/60 ms pulses) or off
  static inline bool lvlcheck = false;    // set once a level was chosen; never cleared
  static inline Events* inst = nullptr;   // the instance of the scene loaded last

  // --- set in the scene ---
  Object* Diamond_Panel = nullptr;
  Object* mainPanel = nullptr;
  Object* characterstorepanel = nullptr;
  Object* settingpannel = nullptr;
  Text* TotalDiamonds = nullptr;  // the balance; null in a scene that shows none

  // Main-menu song list, one entry per song index.
  std::vector<Object*> playBtn;  // play face, shown when unlocked
  std::vector<Object*> VidBtn;   // locked face with its unlock button
  std::vector<Object*> Level;    // the song's list object; its tag "Popular" means bought with diamonds
  std::vector<int> Level_prices;  // diamonds per song index

  // The two fixed next-level slots of a result screen: locked and unlocked faces.
  Object* VideoBtn1 = nullptr;
  Object* PlayBtn1 = nullptr;
  Object* VideoBtn2 = nullptr;
  Object* PlayBtn2 = nullptr;

  Object* nonet = nullptr;  // no-connection message (tween animation on it)
  Object* VibOff = nullptr;
  Object* VibOn = nullptr;
  Object* MusicOff = nullptr;
  Object* MusicOn = nullptr;
  Object* SoundOff = nullptr;
  Object* SoundOn = nullptr;
  Object* noads = nullptr;      // no-ad message (tween animation on it)
  Object* showingAd = nullptr;  // ad-about-to-show message (tween animation on its first child)

  // The share link is this address followed directly by the application identifier.
  std::string storePageAddress = "https://store.kelvora.example/app?id=";

  void onCreate() override;
  void onFirstFrame() override;
  // The balance is refreshed after the frame's delayed calls and sequences, so a count-up that
  // pays a diamond in its step is shown in the same frame.
  void onLateFrame() override;
  void onAppPause(bool paused) override;
  void onDestroy() override;

  // Settings.
  void SettingCheck();
  void VibrationSetting();
  void VibrationSetting(int index);
  void MusicSetting();
  void SoundSetting();
  void SettingMusic(int Index);
  void SettingSound(int Index);

  // Scene loading.
  void LoadMainMenu();
  void RETRY();
  void levlefailhome();
  void Level_Number(int index);
  void LoadCurrentSongsScene();
  void RandomLevel();
  void LoadChristmasScene();
  void lvlCheckBool();
  void Quit();

  // Game time and ads.
  void PauseGame();
  void ResumeGame();
  void ShowBanner();
  void HideBanner();
  void VideoReward();
  void DiamondPanelOff();

  // Clicks.
  void Clicksound();
  void clickcontroller();
  void RetySound();

  // Messages.
  void NoConnection();
  void NoAdsAnim();
  void ShowingAdAnim();
  void FalseAdAnim();

  void Social_Media();

  // Level unlocking.
  void LevelCheck();
  void VideoCHeck();
  void VideoBtn(int index);
  void UnlockOnVideo(int index);
  void LvlCompVideoBtn(int index);

  static void bindOperations(Bindings<Events>& b);

 private:
  void firstFrameRoutine();
  void refreshBalance();
  bool inMainMenu() const;
  void loadScene(int buildIndex);

  bool vib = false;        // stored vibration state on the first frame: true = off
  bool MusicBool = false;  // stored music state: true = off
  bool SoundBool = false;  // stored sound state: true = off
};

}  // namespace kelvora
