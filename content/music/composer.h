#pragma once
// Composer: turns a catalogue song into its whole arrangement — drums on the General
// MIDI drum channel, bass, chords, pads and a lead — shaped into intro, verses,
// choruses, a breakdown and an outro, in the feel of the song's genre. Christmas songs
// arrange the public-domain carol they name. The same song always composes the same
// notes: every choice comes from a SeededRandom on the song's seed.
#include "engine/audio/arrangement.h"
#include "content/music/song_catalogue.h"

namespace kelvora {

// MIDI channels of the parts (0-based; drums on kDrumChannel).
enum PartChannel : int {
  kLeadChannel = 0,
  kDoubleChannel = 1,
  kChordChannel = 2,
  kPadChannel = 3,
  kBassChannel = 4,
  kArpChannel = 5,
  kBellChannel = 6,
};

class Composer {
 public:
  // The arrangement lasts exactly song.lengthSeconds. Throws std::invalid_argument for a
  // tag no genre answers to.
  static Arrangement compose(const SongInfo& song);
};

}  // namespace kelvora
