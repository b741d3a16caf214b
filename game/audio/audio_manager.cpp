/*
 * Plays the songs, beat sounds and button clicks through four separate sources, and binds its
 * operations by name so they can be called from outside. Calls that choose a song check the number
 * first, then use playable to fetch a clip or holdSong to leave a matching one in place. The music
 * switches mute three sources instead of pausing them. The click source is switched apart from
 * these and starts muted until the unmute sequence opens it. A source that is not set turns its
 * calls into no-ops.
 */
#include "game/audio/audio_manager.h"

#include "engine/audio/mixer.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "game/state/keys.h"

namespace kelvora {

void AudioManager::bindOperations(Bindings<AudioManager>& b) {
  b.op("PauseOnMainMenu", &AudioManager::PauseOnMainMenu)
      .op("PlayonMainMenu", &AudioManager::PlayonMainMenu)
      .op("Level1SoundClip", &AudioManager::Level1SoundClip)
      .op("LevelSongPause", &AudioManager::LevelSongPause)
      .op("LevelSongUnpause", &AudioManager::LevelSongUnpause)
      .op("AudioTImer", &AudioManager::AudioTImer)
      .op("LevelSOngStop", &AudioManager::LevelSOngStop)
      .op("Beat_1", &AudioManager::Beat_1)
      .op("Beat_2", &AudioManager::Beat_2)
      .op("Beat_3", &AudioManager::Beat_3)
      .op("MusicOn", &AudioManager::MusicOn)
      .op("MusicOFF", &AudioManager::MusicOFF)
      .op("SoundOn", &AudioManager::SoundOn)
      .op("SoundOff", &AudioManager::SoundOff)
      .op("OnBtnClicked", &AudioManager::OnBtnClicked)
      .op("clickcontroller", &AudioManager::clickcontroller);
}

void AudioManager::onCreate() {
  if (UIBtn) UIBtn->setMuted(true);
  // The return comes before the registration below, so a duplicate never replaces the live
  // instance. An instance already marked destroyed does not count, and the newcomer takes its
  // place.
  if (instance && instance != this && !instance->isDestroyed()) {
    engine().destroy(object());
    return;
  }
  object().keepAcrossScenes();
  instance = this;
}

void AudioManager::onFirstFrame() { startSequence(unmute(), "unmute"); }

void AudioManager::onDestroy() {
  // A duplicate going away must not clear the pointer to the surviving manager.
  if (instance == this) instance = nullptr;
  // A removed duplicate gives its mixer slots back (its sources are its own).
  if (Mixer* mixer = engine().service<Mixer>())
    for (auto* s : {&songs, &LevelAd, &Beat, &UIBtn})
      if (*s) mixer->detach(*s);
}

std::shared_ptr<AudioClip> AudioManager::playable(int index) const {
  // There is no range check here: callers must pass validSong first.
  return songStreamer ? songStreamer(index) : Songs[static_cast<size_t>(index)];
}

int AudioManager::songIndexOf(const AudioClip* clip) const {
  if (!clip) return -1;
  // The name match recognises a streamed clip, which can be a different object from the Songs
  // entry. The lowest matching index wins, and empty entries are skipped.
  for (size_t i = 0; i < Songs.size(); ++i)
    if (Songs[i].get() == clip || (Songs[i] && Songs[i]->name() == clip->name())) return static_cast<int>(i);
  return -1;
}

void AudioManager::holdSong(AudioSource& source, int index) {
  // A source without a clip gives -1, which differs from any valid index, so it gets its clip
  // here.
  if (songIndexOf(source.clip().get()) != index) source.setClip(playable(index));
}

void AudioManager::PauseOnMainMenu(int index) {
  if (!validSong(index) || !songs) return;
  songs->setClip(playable(index));
  songs->play();
}

void AudioManager::PlayonMainMenu(int index) {
  if (!validSong(index) || !songs) return;
  holdSong(*songs, index);
  songs->pause();
}

void AudioManager::Level1SoundClip(int num) {
  if (!validSong(num) || !LevelAd) return;
  LevelAd->stop();
  LevelAd->setClip(playable(num));
  LevelAd->play();
}

// Setting the song a source already holds keeps its position, so pause and resume around a
// fall carry the song on from where it stood.
void AudioManager::LevelSongPause(int num) {
  if (!validSong(num) || !LevelAd) return;
  holdSong(*LevelAd, num);
  LevelAd->pause();
}

void AudioManager::LevelSongUnpause(int num) {
  if (!validSong(num) || !LevelAd) return;
  holdSong(*LevelAd, num);
  LevelAd->resume();
}

// The number plays no part. Besides full volume, this lifts a mute that MusicOFF set on the level
// source.
void AudioManager::AudioTImer(int) {
  if (!LevelAd) return;
  LevelAd->setVolume(1);
  LevelAd->setMuted(false);
}

void AudioManager::LevelSOngStop() {
  if (!LevelAd) return;
  // The source ends up holding the last Songs entry, so a later holdSong for a different number
  // sets the clip again. With no songs the source is left untouched.
  for (const auto& clip : Songs) {
    LevelAd->setClip(clip);
    LevelAd->stop();
  }
}

void AudioManager::playBeat(size_t index) {
  // A missing clip is ignored: with two entries in BassBeat, Beat_3 asks for index 2 and nothing
  // plays.
  if (!Beat || index >= BassBeat.size()) return;
  Beat->setClip(BassBeat[index]);
  Beat->play();
}

void AudioManager::Beat_1() { playBeat(0); }
void AudioManager::Beat_2() { playBeat(1); }
void AudioManager::Beat_3() { playBeat(2); }

void AudioManager::MusicOn() {
  for (auto* s : {&songs, &LevelAd, &Beat})
    if (*s) (*s)->setMuted(false);
}

void AudioManager::MusicOFF() {
  for (auto* s : {&songs, &LevelAd, &Beat})
    if (*s) (*s)->setMuted(true);
}

void AudioManager::SoundOn() {
  if (UIBtn) UIBtn->setMuted(false);
}

void AudioManager::SoundOff() {
  if (UIBtn) UIBtn->setMuted(true);
}

void AudioManager::OnBtnClicked() {
  if (UIBtn && Btn) UIBtn->playOneShot(Btn, 0.5f);
}

void AudioManager::clickcontroller() {
  // Clicks stay silent until unmute opens the source again 0.2 s later.
  if (UIBtn) UIBtn->setMuted(true);
  startSequence(unmute(), "unmute");
}

Sequence AudioManager::unmute() {
  co_await waitSeconds(0.2);
  if (UIBtn) UIBtn->setMuted(false);
}

}  // namespace kelvora
