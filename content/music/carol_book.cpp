/*
 * Turns carol melodies written as text into notes with a MIDI key, a start beat and a length. The
 * parser walks the tokens with a running beat count and checks it at every bar line, so a typing
 * slip in a melody throws instead of shifting the notes after it. The built-in carols go through
 * the same parser the first time the list is asked for, and lookups by name return pointers into
 * that one list.
 */
#include "content/music/carol_book.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace kelvora {

namespace {

// Reads a letter, an optional # or b and one octave digit. "F#4" gives 5 for F, 6 after the sharp,
// then 12 * 5 + 6 = 66. Malformed names give -2, apart from the -1 that marks a rest.
int keyOf(std::string_view name) {
  static const int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -2;
  int pc = kLetters[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') ++pc, ++i;
  else if (name[i] == 'b') --pc, ++i;
  // Exactly one character may remain. The length test comes first, so "C#" returns before name[2]
  // would be read past the end.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return -2;
  return 12 * (name[i] - '0' + 1) + pc;  // C4 = 60
}

[[noreturn]] void bad(const std::string& carol, const std::string& what) {
  throw std::invalid_argument("carol " + carol + ": " + what);
}

}  // namespace

Carol CarolBook::parse(std::string name, int beatsPerBar, int verseBars, std::string_view melody) {
  Carol carol;
  carol.name = std::move(name);
  carol.beatsPerBar = beatsPerBar;
  double beat = 0.0, barStart = 0.0;
  auto closeBar = [&] {
    // Lengths are summed as doubles, hence the tolerance instead of an exact comparison.
    if (std::abs(beat - barStart - beatsPerBar) > 1e-9)
      bad(carol.name, "bar " + std::to_string(carol.bars + 1) + " holds " +
                          std::to_string(beat - barStart) + " beats");
    ++carol.bars;
    barStart = beat;
  };
  size_t pos = 0;
  while (pos < melody.size()) {
    while (pos < melody.size() && melody[pos] == ' ') ++pos;
    if (pos >= melody.size()) break;
    size_t end = melody.find(' ', pos);
    if (end == std::string_view::npos) end = melody.size();
    const std::string_view token = melody.substr(pos, end - pos);
    pos = end;
    if (token == "|") {
      closeBar();
      continue;
    }
    const size_t colon = token.find(':');
    if (colon == std::string_view::npos) bad(carol.name, "token '" + std::string(token) + "'");
    const std::string_view pitch = token.substr(0, colon);
    const std::string length(token.substr(colon + 1));
    char* stop = nullptr;
    const double beats = std::strtod(length.c_str(), &stop);
    // The whole text after the colon must be a number, so "1x" fails. Writing !(beats > 0) rejects
    // NaN as well as zero and negative lengths.
    if (stop == length.c_str() || *stop != '\0' || !(beats > 0))
      bad(carol.name, "length in '" + std::string(token) + "'");
    int key = -1;
    if (pitch != "r") {
      key = keyOf(pitch);
      if (key < 0) bad(carol.name, "pitch in '" + std::string(token) + "'");
    }
    // A rest stores no note. It only moves the beat forward, which leaves a gap before the next
    // note.
    if (key >= 0) carol.notes.push_back({key, beat, beats});
    beat += beats;
  }
  // The last bar needs no closing '|'. The test keeps a melody that does end in '|' from gaining
  // an empty bar.
  if (beat > barStart) closeBar();
  if (verseBars <= 0 || verseBars >= carol.bars) bad(carol.name, "verse must leave a chorus");
  carol.verseBars = verseBars;
  return carol;
}

const std::vector<Carol>& CarolBook::all() {
  // Built once and kept until the program ends, so pointers into it stay valid. If a melody fails
  // to parse, the exception reaches the caller and the next call tries again.
  static const std::vector<Carol> carols = [] {
    std::vector<Carol> list;
    list.push_back(parse("jingle-bells", 4, 8,
        "G4:1 E5:1 D5:1 C5:1 | G4:3 G4:0.5 G4:0.5 | G4:1 E5:1 D5:1 C5:1 | A4:4 | "
        "A4:1 F5:1 E5:1 D5:1 | B4:4 | G5:1 G5:1 F5:1 D5:1 | E5:4 | "
        "E5:1 E5:1 E5:2 | E5:1 E5:1 E5:2 | E5:1 G5:1 C5:1.5 D5:0.5 | E5:4 | "
        "F5:1 F5:1 F5:1.5 F5:0.5 | F5:1 E5:1 E5:1 E5:0.5 E5:0.5 | E5:1 D5:1 D5:1 E5:1 | D5:2 G5:2 | "
        "E5:1 E5:1 E5:2 | E5:1 E5:1 E5:2 | E5:1 G5:1 C5:1.5 D5:0.5 | E5:4 | "
        "F5:1 F5:1 F5:1.5 F5:0.5 | F5:1 E5:1 E5:1 E5:0.5 E5:0.5 | G5:1 G5:1 F5:1 D5:1 | C5:4"));
    list.push_back(parse("deck-the-halls", 4, 8,
        "G4:1.5 F4:0.5 E4:1 D4:1 | C4:1 D4:1 E4:1 C4:1 | "
        "D4:0.5 E4:0.5 F4:0.5 D4:0.5 E4:1.5 D4:0.5 | C4:1 B3:1 C4:2 | "
        "G4:1.5 F4:0.5 E4:1 D4:1 | C4:1 D4:1 E4:1 C4:1 | "
        "D4:0.5 E4:0.5 F4:0.5 D4:0.5 E4:1.5 D4:0.5 | C4:1 B3:1 C4:2 | "
        "D4:1.5 E4:0.5 F4:1 D4:1 | E4:1.5 F4:0.5 G4:1 D4:1 | "
        "E4:0.5 F#4:0.5 G4:1 A4:0.5 B4:0.5 C5:1 | B4:1 A4:1 G4:2 | "
        "G4:1.5 F4:0.5 E4:1 D4:1 | C4:1 D4:1 E4:1 C4:1 | "
        "A4:0.5 A4:0.5 A4:0.5 A4:0.5 G4:1.5 F4:0.5 | E4:1 D4:1 C4:2"));
    // The closing r:4 counts as a bar, giving 20 in all: 8 of verse and 12 of chorus.
    list.push_back(parse("joy-to-the-world", 4, 8,
        "C5:2 B4:1.5 A4:0.5 | G4:3 F4:1 | E4:2 D4:2 | C4:3 G4:1 | "
        "A4:3 A4:1 | B4:3 B4:1 | C5:4 | C5:1 C5:1 B4:1 A4:1 | "
        "G4:1.5 F4:0.5 E4:1 C5:1 | C5:1 B4:1 A4:1 G4:1 | G4:1.5 F4:0.5 E4:1 E4:1 | "
        "E4:1 E4:1 E4:1 E4:0.5 F4:0.5 | G4:3 F4:0.5 E4:0.5 | D4:1 D4:1 D4:1 D4:0.5 E4:0.5 | "
        "F4:3 E4:0.5 D4:0.5 | C4:1 C5:2 A4:1 | G4:1.5 F4:0.5 E4:1 F4:1 | E4:2 D4:2 | C4:4 | r:4"));
    list.push_back(parse("good-king", 4, 8,
        "C5:1 C5:1 C5:1 D5:1 | C5:1 C5:1 G4:2 | A4:1 G4:1 A4:1 B4:1 | C5:2 C5:2 | "
        "C5:1 C5:1 C5:1 D5:1 | C5:1 C5:1 G4:2 | A4:1 G4:1 A4:1 B4:1 | C5:2 C5:2 | "
        "G5:1 F5:1 E5:1 D5:1 | E5:1 D5:1 C5:2 | A4:1 G4:1 A4:1 B4:1 | C5:2 C5:2 | "
        "G4:1 G4:1 A4:1 B4:1 | C5:1 C5:1 D5:2 | G5:1 F5:1 E5:1 D5:1 | C5:2 F5:2 | C5:4 | r:4"));
    // The one-beat pickup is padded with r:2 because the first bar must be full too.
    list.push_back(parse("we-wish-you", 3, 8,
        "r:2 G4:1 | C5:1 C5:0.5 D5:0.5 C5:0.5 B4:0.5 | A4:1 A4:1 A4:1 | "
        "D5:1 D5:0.5 E5:0.5 D5:0.5 C5:0.5 | B4:1 G4:1 G4:1 | E5:1 E5:0.5 F5:0.5 E5:0.5 D5:0.5 | "
        "C5:1 A4:1 G4:0.5 G4:0.5 | A4:1 D5:1 B4:1 | C5:2 G4:1 | C5:1 C5:1 C5:1 | B4:2 B4:1 | "
        "C5:1 B4:1 A4:1 | G4:2 D5:1 | E5:1 D5:1 C5:1 | G5:1 G4:1 G4:0.5 G4:0.5 | "
        "A4:1 D5:1 B4:1 | C5:3"));
    list.push_back(parse("silent-night", 3, 12,
        "G4:1.5 A4:0.5 G4:1 | E4:3 | G4:1.5 A4:0.5 G4:1 | E4:3 | D5:2 D5:1 | B4:3 | "
        "C5:2 C5:1 | G4:3 | A4:2 A4:1 | C5:1.5 B4:0.5 A4:1 | G4:1.5 A4:0.5 G4:1 | E4:3 | "
        "A4:2 A4:1 | C5:1.5 B4:0.5 A4:1 | G4:1.5 A4:0.5 G4:1 | E4:3 | D5:2 D5:1 | "
        "F5:1.5 D5:0.5 B4:1 | C5:3 | E5:3 | C5:1 G4:1 E4:1 | G4:1.5 F4:0.5 D4:1 | C4:3 | r:3"));
    return list;
  }();
  return carols;
}

const Carol* CarolBook::find(std::string_view name) {
  for (const Carol& carol : all())
    if (carol.name == name) return &carol;
  return nullptr;
}

}  // namespace kelvora
