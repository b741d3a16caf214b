#include "content/scenes/audio_objects.h"

#include "content/music/game_music.h"
#include "engine/audio/mixer.h"
#include "engine/core/engine.h"
#include "game/audio/audio_manager.h"
#include "game/audio/soundcontroller.h"

namespace kelvora::content {

namespace {
std::shared_ptr<AudioSource> makeSource(Engine& engine) {
  if (Mixer* mixer = engine.service<Mixer>())
    if (auto s = mixer->createSource()) return s;
  return std::make_shared<AudioSource>();  // no mixer: state only, silent
}
}  // namespace

Object& addAudioManager(Engine& engine) {
  Object& o = engine.createObject("AudioManager");
  auto& am = o.add<AudioManager>();
  if (GameMusic* music = engine.service<GameMusic>()) {
    SongLibrary* lib = &music->library();
    // Name and length only: the manager lives as long as the game, and holding the library's
    // own clips would keep every song it ever rendered in memory (about 25 MB each).
    for (int i = 0; i < lib->songCount(); ++i) {
      const auto clip = lib->peekSongClip(i);
      am.Songs.push_back(std::make_shared<AudioClip>(clip->name(), clip->frameCount(), clip->sampleRate(), clip->channels()));
    }
    for (int k = 0; k < 3; ++k) am.BassBeat.push_back(music->beatClip(k));
    am.Btn = music->clickClip();
    am.songStreamer = [lib](int index) { return lib->songClip(index); };
  }
  am.songs = makeSource(engine);
  am.songs->setLoop(true);
  am.LevelAd = makeSource(engine);
  am.Beat = makeSource(engine);
  am.UIBtn = makeSource(engine);
  // Its own object: a duplicate manager's object removes itself, the controller must stay.
  engine.createObject("SoundController").add<soundcontroller>();
  return o;
}

}  // namespace kelvora::content
