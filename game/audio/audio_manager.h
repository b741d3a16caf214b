#pragma once
// AudioManager: the game's one long-lived sound owner. It holds the song clips (indexed by
// song number), the beat clips and the button click, and four sources: `songs` (menu
// previews), `LevelAd` (the level's song), `Beat` (kick sounds) and `UIBtn` (clicks).
// The first instance survives scene loads; a later duplicate removes itself on creation.
//
// Watch the names: PauseOnMainMenu starts a preview and PlayonMainMenu pauses it. The menu
// calls them in that sense, so both keep these effects.
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/operations.h"

namespace kelvora {

class AudioManager : public Component {
  KELVORA_COMPONENT(AudioManager)

 public:
  std::vector<std::shared_ptr<AudioClip>> Songs;     // one per song index
  std::vector<std::shared_ptr<AudioClip>> BassBeat;  // entries 0..2 are used
  std::shared_ptr<AudioClip> Btn;                    // the button click
  std::shared_ptr<AudioSource> songs;                // menu previews
  std::shared_ptr<AudioSource> LevelAd;              // the level's song
  std::shared_ptr<AudioSource> Beat;                 // beat sounds
  std::shared_ptr<AudioSource> UIBtn;                // button clicks

  static inline AudioManager* instance = nullptr;

  // Songs holds each song's clip with its length known but its samples not necessarily
  // rendered. Starting playback asks the streamer for the song's playable clip (it renders
  // in the background and streams); unset, the Songs clip itself is played. Keeping only the
  // playing songs rendered keeps memory to what is heard.
  std::function<std::shared_ptr<AudioClip>(int)> songStreamer;

  void onCreate() override;
  void onFirstFrame() override;
  void onDestroy() override;

  // Menu previews.
  void PauseOnMainMenu(int index);  // plays Songs[index] from the start on `songs`
  void PlayonMainMenu(int index);   // sets Songs[index] on `songs` and pauses it

  // The level song on `LevelAd`.
  void Level1SoundClip(int num);
  void LevelSongPause(int num);
  void LevelSongUnpause(int num);
  void AudioTImer(int num);
  void LevelSOngStop();

  // Beats.
  void Beat_1();
  void Beat_2();
  void Beat_3();

  // Switches.
  void MusicOn();
  void MusicOFF();
  void SoundOn();
  void SoundOff();

  // Clicks.
  void OnBtnClicked();
  void clickcontroller();

  // Song index of a clip (a Songs entry or the streamed clip of one), or -1.
  int songIndexOf(const AudioClip* clip) const;

  static void bindOperations(Bindings<AudioManager>& b);

 private:
  Sequence unmute();
  void playBeat(size_t index);
  bool validSong(int index) const { return index >= 0 && static_cast<size_t>(index) < Songs.size(); }
  std::shared_ptr<AudioClip> playable(int index) const;
  // Puts song `index` on `source` unless the source already holds that song.
  void holdSong(AudioSource& source, int index);
};

}  // namespace kelvora
