/*
 * Carries out what the menu and level buttons ask for: settings, scene loads, pausing, ads,
 * messages and song unlocks. Settings live in the prefs store; SettingCheck copies them into
 * flags, and the setting methods without an argument pass those flags on to the main menu's faces
 * and the audio manager, so SettingCheck has to run first. firstFrameRoutine runs that chain at
 * creation and again on the first frame. Late frames keep the diamond text in step with the store.
 */
#include "game/menus/events.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/device/device_services.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/text.h"
#include "game/ads/ads_manager.h"
#include "game/audio/audio_manager.h"
#include "game/menus/level_numbering.h"
#include "game/state/keys.h"
#include "game/state/scene_calls.h"

namespace kelvora {

namespace {

constexpr const char* kShareTitle = "Kelvora Game";
constexpr double kShowingAdSeconds = 3;  // game time

// A song counts as unlocked when its key holds its own index: song 4 needs a stored 4.
bool unlocked(PrefsStore& prefs, int song) { return prefs.getInt(keys::indexed(keys::LevelUnlocked, song)) == song; }

}  // namespace

// ShowingAdAnim books its delayed hide by the string "FalseAdAnim", so that entry must keep its
// name.
void Events::bindOperations(Bindings<Events>& b) {
  // VibrationSetting is an overload pair: called with a switch value it is the switch button,
  // without one it applies the stored state.
  b.op("SettingCheck", &Events::SettingCheck)
      .op("VibrationSetting", &Events::VibrationSetting, &Events::VibrationSetting)
      .op("MusicSetting", &Events::MusicSetting)
      .op("SoundSetting", &Events::SoundSetting)
      .op("SettingMusic", &Events::SettingMusic)
      .op("SettingSound", &Events::SettingSound)
      .op("LoadMainMenu", &Events::LoadMainMenu)
      .op("RETRY", &Events::RETRY)
      .op("levlefailhome", &Events::levlefailhome)
      .op("Level_Number", &Events::Level_Number)
      .op("LoadCurrentSongsScene", &Events::LoadCurrentSongsScene)
      .op("RandomLevel", &Events::RandomLevel)
      .op("LoadChristmasScene", &Events::LoadChristmasScene)
      .op("lvlCheckBool", &Events::lvlCheckBool)
      .op("Quit", &Events::Quit)
      .op("PauseGame", &Events::PauseGame)
      .op("ResumeGame", &Events::ResumeGame)
      .op("ShowBanner", &Events::ShowBanner)
      .op("HideBanner", &Events::HideBanner)
      .op("VideoReward", &Events::VideoReward)
      .op("DiamondPanelOff", &Events::DiamondPanelOff)
      .op("Clicksound", &Events::Clicksound)
      .op("clickcontroller", &Events::clickcontroller)
      .op("RetySound", &Events::RetySound)
      .op("NoConnection", &Events::NoConnection)
      .op("NoAdsAnim", &Events::NoAdsAnim)
      .op("ShowingAdAnim", &Events::ShowingAdAnim)
      .op("FalseAdAnim", &Events::FalseAdAnim)
      .op("Social_Media", &Events::Social_Media)
      .op("LevelCheck", &Events::LevelCheck)
      .op("VideoCHeck", &Events::VideoCHeck)
      .op("VideoBtn", &Events::VideoBtn)
      .op("UnlockOnVideo", &Events::UnlockOnVideo)
      .op("LvlCompVideoBtn", &Events::LvlCompVideoBtn);
}

// --- life cycle ---

void Events::onCreate() {
  refreshBalance();
  inst = this;
  firstFrameRoutine();
}

// Repeats the work done at creation, so each step in the routine must bear being run twice.
void Events::onFirstFrame() { firstFrameRoutine(); }

void Events::onLateFrame() { refreshBalance(); }

void Events::onAppPause(bool paused) {
  // Drops the ad message when the app is paused instead of leaving it to the delayed hide.
  if (paused) FalseAdAnim();
}

void Events::onDestroy() {
  // Clears the pointer only while it still names this object; if a newer instance has taken over,
  // its claim must survive the older one's end.
  if (inst == this) inst = nullptr;
}

void Events::refreshBalance() {
  if (!TotalDiamonds) return;
  const PrefsStore& prefs = prefsOf(engine());
  // Skips the rewrite while label, store and change count are the same as last time. Comparing the
  // text as well catches a label that something else has overwritten, which the change count would
  // not reveal.
  if (TotalDiamonds == balanceText_ && &prefs == balanceStore_ && prefs.changes() == balanceChanges_ &&
      TotalDiamonds->text == balanceShown_)
    return;
  TotalDiamonds->text = std::to_string(prefs.getInt(keys::InGameDiamonds));
  balanceText_ = TotalDiamonds;
  balanceStore_ = &prefs;
  balanceChanges_ = prefs.changes();
  balanceShown_ = TotalDiamonds->text;
}

bool Events::inMainMenu() const { return engine().scenes().activeName() == levels::kMainMenuName; }

void Events::firstFrameRoutine() {
  LevelCheck();
  VideoCHeck();
  SettingCheck();
  PrefsStore& prefs = prefsOf(engine());
  // Creates the key only when it is absent, so an index stored by UnlockOnVideo is kept.
  if (!prefs.hasKey(keys::VideoUnlock)) prefs.setInt(keys::VideoUnlock, 0);
  VibrationSetting();
  MusicSetting();
  SoundSetting();
  // The banner belongs to the levels: the main menu hides it, and so does the loading screen,
  // which shows no banner before the menu.
  const int scene = engine().scenes().activeIndex();
  if (scene == levels::kMainMenuScene || scene == levels::kLoadingScene) HideBanner();
  else ShowBanner();
}

// --- settings ---

void Events::SettingCheck() {
  PrefsStore& prefs = prefsOf(engine());
  // The flag runs against its name: a stored 2 means vibration on and clears vib, a stored 1 means
  // off and sets it. Any other value leaves both flags as they were.
  switch (prefs.getInt(keys::VibBool)) {
    case 2:
      vib = false;
      VibStrength = true;
      break;
    case 1:
      vib = true;
      VibStrength = false;
      break;
    default: break;
  }
  // For music and sound a stored 1 means off and 0 means on, so a true flag stands for silence.
  switch (prefs.getInt(keys::MusicBool)) {
    case 0: MusicBool = false; break;
    case 1: MusicBool = true; break;
    default: break;
  }
  switch (prefs.getInt(keys::SoundBool)) {
    case 0: SoundBool = false; break;
    case 1:
      // The button sound is muted here in whatever scene is active, while SoundSetting acts only
      // in the main menu.
      if (AudioManager::instance && AudioManager::instance->UIBtn) AudioManager::instance->UIBtn->setMuted(true);
      SoundBool = true;
      break;
    default: break;
  }
}

void Events::VibrationSetting() {
  // The switch faces are touched only in the main menu; elsewhere VibStrength keeps what
  // SettingCheck gave it.
  if (!inMainMenu()) return;
  setShown(VibOn, !vib);
  setShown(VibOff, vib);
  VibStrength = !vib;
}

void Events::MusicSetting() {
  if (!inMainMenu()) return;
  setShown(MusicOn, !MusicBool);
  setShown(MusicOff, MusicBool);
  // A true flag picks MusicOFF, matching the stored 1 for off.
  if (AudioManager* am = AudioManager::instance) MusicBool ? am->MusicOFF() : am->MusicOn();
}

void Events::SoundSetting() {
  if (!inMainMenu()) return;
  setShown(SoundOn, !SoundBool);
  setShown(SoundOff, SoundBool);
  if (AudioManager* am = AudioManager::instance) SoundBool ? am->SoundOff() : am->SoundOn();
}

void Events::VibrationSetting(int index) {
  if (index != 0 && index != 1) return;
  const bool on = index == 1;
  // The switch value is not the stored one: 1 (on) is saved as 2 and 0 (off) as 1, the pair
  // SettingCheck reads back. The flag vib follows only when SettingCheck runs again.
  prefsOf(engine()).setInt(keys::VibBool, on ? 2 : 1);
  setShown(VibOn, on);
  setShown(VibOff, !on);
  VibStrength = on;
}

void Events::SettingMusic(int Index) {
  if (Index != 0 && Index != 1) return;
  const bool on = Index == 1;
  // Stored the other way round from the switch: on is saved as 0, off as 1. The call to the audio
  // manager makes the change heard without waiting for a reload.
  prefsOf(engine()).setInt(keys::MusicBool, on ? 0 : 1);
  setShown(MusicOff, !on);
  setShown(MusicOn, on);
  if (AudioManager* am = AudioManager::instance) on ? am->MusicOn() : am->MusicOFF();
}

void Events::SettingSound(int Index) {
  PrefsStore& prefs = prefsOf(engine());
  prefs.setInt(keys::soundmute12345, 1);  // whatever the index
  if (Index != 0 && Index != 1) return;
  const bool on = Index == 1;
  // Same inverted storing as for music: switch value 1 is saved as 0.
  prefs.setInt(keys::SoundBool, on ? 0 : 1);
  setShown(SoundOn, on);
  setShown(SoundOff, !on);
  if (AudioManager* am = AudioManager::instance) on ? am->SoundOn() : am->SoundOff();
}

// --- scene loading ---

void Events::loadScene(int buildIndex) { engine().scenes().load(buildIndex); }

void Events::LoadMainMenu() { loadScene(levels::kMainMenuScene); }

// Loading the active index again starts the same scene afresh.
void Events::RETRY() { loadScene(engine().scenes().activeIndex()); }

void Events::levlefailhome() {
  if (AudioManager* am = AudioManager::instance) {
    // The two sources are changed over before the load is requested; either may be unset. The way
    // home then leads through the loading scene, not straight to the menu as in LoadMainMenu.
    if (am->LevelAd) am->LevelAd->stop();
    if (am->songs) am->songs->play();
  }
  loadScene(levels::kLoadingScene);
}

// Common reads this number to work out which two song cells to offer next, so it must be a valid
// cell index there.
void Events::Level_Number(int index) { prefsOf(engine()).setInt(keys::LEVEL_NUMBER, index); }

void Events::LoadCurrentSongsScene() {
  // Despite the name this is a random draw, from the same pool as RandomLevel.
  loadScene(engine().random().range(levels::kSongPoolFirst, levels::kSongPoolEnd));
}

void Events::RandomLevel() { loadScene(engine().random().range(levels::kSongPoolFirst, levels::kSongPoolEnd)); }

void Events::LoadChristmasScene() {
  loadScene(engine().random().range(levels::kChristmasPoolFirst, levels::kChristmasPoolEnd));
}

void Events::lvlCheckBool() { lvlcheck = true; }

void Events::Quit() {
  // The device service gets the request when there is one; the engine is asked directly only
  // without it.
  if (DeviceServices* device = engine().service<DeviceServices>()) device->requestQuit();
  else engine().requestQuit();
}

// --- game time and ads ---

void Events::PauseGame() { engine().time().setTimeScale(0); }

void Events::ResumeGame() { engine().time().setTimeScale(1); }

void Events::ShowBanner() {
  if (AdsManager* ads = AdsManager::Instance(engine())) ads->ShowCorvexBanner();
}

void Events::HideBanner() {
  if (AdsManager* ads = AdsManager::Instance(engine())) ads->HideCorvexBanner();
}

void Events::VideoReward() {
  if (AdsManager* ads = AdsManager::Instance(engine())) ads->WatchVideoToGetCoinsOnMain();
}

void Events::DiamondPanelOff() { setShown(Diamond_Panel, false); }

// --- clicks ---

void Events::Clicksound() {
  if (AudioManager* am = AudioManager::instance) am->OnBtnClicked();
}

void Events::clickcontroller() {
  if (AudioManager* am = AudioManager::instance) am->clickcontroller();
}

void Events::RetySound() {}

// --- messages ---

void Events::NoConnection() {
  setShown(nonet, true);
  restartTweenAnimation(nonet);
}

void Events::NoAdsAnim() {
  setShown(noads, true);
  restartTweenAnimation(noads);
}

void Events::ShowingAdAnim() {
  setShown(showingAd, true);
  // The tween restarted is the first child's, not the message object's own, so the order of the
  // children matters.
  if (showingAd && showingAd->childCount() > 0) restartTweenAnimation(showingAd->child(0));
  callLater("FalseAdAnim", kShowingAdSeconds);
}

void Events::FalseAdAnim() { setShown(showingAd, false); }

void Events::Social_Media() {
  if (DeviceServices* device = engine().service<DeviceServices>())
    device->share(kShareTitle, storePageAddress + device->applicationIdentifier());
}

// --- level unlocking ---

void Events::LevelCheck() {
  if (!inMainMenu()) return;
  PrefsStore& prefs = prefsOf(engine());
  for (size_t i = 0; i < playBtn.size(); ++i) {
    // This pass only opens songs: a locked one is skipped and keeps the faces it already has.
    if (!unlocked(prefs, static_cast<int>(i))) continue;
    // The two button lists may differ in length, so the video button has its own bounds check.
    if (i < VidBtn.size()) setShown(VidBtn[i], false);
    setShown(playBtn[i], true);
  }
}

void Events::VideoCHeck() {
  const int k = levels::levelOfScene(engine().scenes().activeName());
  // Outside a level scene there are no slots to update.
  if (k == 0) return;
  PrefsStore& prefs = prefsOf(engine());
  Object* locked[] = {VideoBtn1, VideoBtn2};
  Object* open[] = {PlayBtn1, PlayBtn2};
  for (int slot = 0; slot < 2; ++slot) {
    // As in LevelCheck, a slot whose song is still locked is left as it is.
    if (!unlocked(prefs, levels::slotSong(k, slot))) continue;
    setShown(locked[slot], false);
    setShown(open[slot], true);
  }
}

void Events::VideoBtn(int index) {
  // Only the Level list decides whether the index is valid; prices and both button lists are
  // checked against their own lengths.
  if (index < 0 || static_cast<size_t>(index) >= Level.size()) return;
  PrefsStore& prefs = prefsOf(engine());
  if (Level[index] && Level[index]->hasTag("Popular")) {
    const int balance = prefs.getInt(keys::InGameDiamonds);
    const int price = static_cast<size_t>(index) < Level_prices.size() ? Level_prices[index] : 0;
    // With a price of 80, a balance of 80 pays and leaves 0; at 79 the ads manager is told and the
    // method returns with faces and store unchanged.
    if (price > balance) {
      if (AdsManager* ads = AdsManager::Instance(engine())) ads->NotEnoughCoins();
      return;
    }
    prefs.addInt(keys::InGameDiamonds, -price);
  }
  if (static_cast<size_t>(index) < VidBtn.size()) setShown(VidBtn[index], false);
  if (static_cast<size_t>(index) < playBtn.size()) setShown(playBtn[index], true);
  // Saving the index as the value is what unlocked() tests for.
  prefs.setInt(keys::indexed(keys::LevelUnlocked, index), index);
}

void Events::UnlockOnVideo(int index) {
  // The index is stored before the video request, which is passed none.
  prefsOf(engine()).setInt(keys::VideoUnlock, index);
  if (AdsManager* ads = AdsManager::Instance(engine())) ads->WatchVideoToUnlockStagesOnMain();
}

void Events::LvlCompVideoBtn(int index) {
  if (index != 0 && index != 1) return;
  const int k = levels::levelOfScene(engine().scenes().activeName());
  if (k == 0) return;
  // Charges nothing itself: it swaps the slot's faces and records the unlock, so VideoCHeck opens
  // the same slot on its next run.
  setShown(index == 0 ? VideoBtn1 : VideoBtn2, false);
  setShown(index == 0 ? PlayBtn1 : PlayBtn2, true);
  const int song = levels::slotSong(k, index);
  prefsOf(engine()).setInt(keys::indexed(keys::LevelUnlocked, song), song);
}

}  // namespace kelvora
