#pragma once
// GameMusic: the game's music as the scenes reach it (engine.service<GameMusic>()): the song
// catalogue, and the engine's SongLibrary given one piece per catalogue song (composed when
// it renders) and the effects: the three beat hits, then the button click.
#include <memory>
#include <vector>

#include "content/music/song_catalogue.h"
#include "engine/audio/song_library.h"

namespace kelvora {

class GameMusic {
 public:
  GameMusic(std::vector<SongInfo> songs, SongLibraryOptions options);

  int songCount() const { return static_cast<int>(songs_.size()); }
  const std::vector<SongInfo>& songs() const { return songs_; }
  const SongInfo& song(int index) const;  // throws std::out_of_range
  SongLibrary& library() { return library_; }

  // Beat hits 0 (kick), 1 (kick and clap), 2 (kick and crash); rendered on first use.
  // Throws std::out_of_range for another kind.
  std::shared_ptr<AudioClip> beatClip(int kind);
  std::shared_ptr<AudioClip> clickClip();

 private:
  std::vector<SongInfo> songs_;
  SongLibrary library_;
};

}  // namespace kelvora
