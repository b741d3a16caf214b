#pragma once
// CarolBook: the public-domain carols the christmas songs arrange, written out here as
// melodies in C major (note name and octave, then length in beats; bars split by '|').
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

struct CarolNote {
  int key = -1;        // MIDI key, -1 for a rest
  double beat = 0.0;   // start, in beats from the carol's first bar
  double beats = 1.0;  // length
};

struct Carol {
  std::string name;
  int beatsPerBar = 4;
  int bars = 0;
  int verseBars = 0;  // bars [0, verseBars) make the verse, the rest the chorus
  std::vector<CarolNote> notes;
};

class CarolBook {
 public:
  static const std::vector<Carol>& all();
  // Null when no carol has that name.
  static const Carol* find(std::string_view name);
  // Parses a melody; throws std::invalid_argument on a bad token or a bar whose
  // lengths do not add up to beatsPerBar.
  static Carol parse(std::string name, int beatsPerBar, int verseBars, std::string_view melody);
};

}  // namespace kelvora
