#pragma once
// GenreStyle: how each menu tag sounds — its General MIDI programs, chord progressions,
// drum grooves, bass and chord rhythms and mix levels. The composer reads these tables.
//
// Rhythm strings have one character per sixteenth (16 for a 4/4 bar, 12 for 3/4):
//   drums:  'X' accent, 'x' hit, 'o' ghost, '.' rest
//   bass:   'r' root, 'o' octave up, 'f' fifth, '-' hold the last note, '.' rest
//   chords: 'x' whole chord, 'a' the next chord tone (arpeggio), '-' hold, '.' rest
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

enum class Genre { Popular, Pop, Edm, Rock, Christmas };

struct DrumLine {
  int key;            // General MIDI drum
  std::string steps;  // one character per sixteenth
};

// Grooves by intensity: 0 intro/outro, 1 verse, 2 chorus, 3 breakdown.
struct Groove {
  std::vector<DrumLine> lines[4];
};

struct GenreStyle {
  Genre genre = Genre::Pop;
  bool minor = false;
  std::vector<int> leadPrograms;  // one is picked by seed
  int chordProgram = 0;           // rhythmic chords
  int padProgram = 48;            // held chords
  int bassProgram = 33;
  int arpProgram = 0;             // -1: no arpeggio part
  int bellProgram = -1;           // -1: no bell part
  std::vector<std::vector<int>> progressions;  // scale degrees, one chord a bar
  Groove groove4, groove3;        // 4/4 and 3/4
  std::string bass4[2], bass3[2];  // verse, chorus
  std::string chords4[2], chords3[2];
  std::string arp4, arp3;
  bool powerChords = false;       // root, fifth and octave only
  double leadRest = 0.15;         // chance of a rest in a generated melody
  double leadShort = 0.5;         // chance of a half-beat note
  int crashKey = 49;
  double gain = 1.0;  // evens the genres' loudness out
  // MIDI volumes: lead, chords, pad, bass, arp, bells, drums.
  int volume[7] = {110, 85, 75, 105, 70, 80, 110};
};

Genre genreOf(std::string_view tag);  // throws std::invalid_argument on an unknown tag
const GenreStyle& styleFor(Genre genre);

}  // namespace kelvora
