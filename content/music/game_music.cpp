/*
 * Gives the song library two lists of pieces, each with a name, a length and a function that
 * returns the arrangement. Songs are composed inside that function, while effects are built up
 * front and kept in it. Effects are fetched by position, so the order they are listed in must
 * match the indices the clip getters use.
 */
#include "content/music/game_music.h"

#include <stdexcept>
#include <string>

#include "content/music/composer.h"
#include "content/music/effect_sounds.h"

namespace kelvora {

namespace {

constexpr int kClickEffect = kBeatHitCount;  // after the beat hits

// Each function captures its own copy of the song, so it does not depend on the list it came from.
std::vector<LibraryPiece> songPieces(const std::vector<SongInfo>& songs) {
  std::vector<LibraryPiece> out;
  for (const SongInfo& song : songs)
    out.push_back({song.title, song.lengthSeconds, [song] { return Composer::compose(song); }});
  return out;
}

LibraryPiece fixedPiece(std::string name, Arrangement arrangement) {
  const double length = arrangement.lengthSeconds;
  return {std::move(name), length, [arrangement = std::move(arrangement)] { return arrangement; }};
}

std::vector<LibraryPiece> effectPieces() {
  std::vector<LibraryPiece> out;
  for (int i = 0; i < kBeatHitCount; ++i) out.push_back(fixedPiece("beat-" + std::to_string(i), beatHitArrangement(i)));
  out.push_back(fixedPiece("click", buttonClickArrangement()));
  return out;
}

}  // namespace

// songPieces must read songs_, because the parameter has been moved from by then. This relies on
// songs_ being declared before library_ in the class, as members are initialised in that order.
GameMusic::GameMusic(std::vector<SongInfo> songs, SongLibraryOptions options)
    : songs_(std::move(songs)), library_(songPieces(songs_), effectPieces(), std::move(options)) {}

const SongInfo& GameMusic::song(int index) const {
  if (index < 0 || index >= songCount())
    throw std::out_of_range("song index " + std::to_string(index) + " (0.." + std::to_string(songCount() - 1) + ")");
  return songs_[index];
}

std::shared_ptr<AudioClip> GameMusic::beatClip(int kind) {
  if (kind < 0 || kind >= kBeatHitCount) throw std::out_of_range("beat clip " + std::to_string(kind) + " (0..2)");
  return library_.effectClip(kind);
}

std::shared_ptr<AudioClip> GameMusic::clickClip() { return library_.effectClip(kClickEffect); }

}  // namespace kelvora
