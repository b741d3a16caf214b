/*
 * Holds the tables that decide how each genre sounds: one function per genre starts from the
 * GenreStyle defaults and fills in its programs, patterns and levels. A catalogue tag is first
 * turned into a Genre, which then selects one of these tables, built once and shared by all
 * callers. Only the Christmas table fills the 3/4 patterns; the others leave them empty.
 */
#include "content/music/genre_style.h"

#include <stdexcept>

namespace kelvora {

namespace {

// General MIDI drums used here.
constexpr int kKick = 36, kSnare = 38, kClap = 39, kSideStick = 37, kClosedHat = 42,
              kPedalHat = 44, kOpenHat = 46, kRide = 51, kTambourine = 54, kTriangle = 81,
              kLowTom = 45, kShaker = 70;

// The only minor-key genre. The kick lands on all four beats (steps 0, 4, 8 and 12) except in the
// breakdown, where only ghosted closed hats between the beats remain.
GenreStyle edm() {
  GenreStyle s;
  s.genre = Genre::Edm;
  s.minor = true;
  s.leadPrograms = {81, 80, 87};  // saw lead, square lead, bass+lead
  s.chordProgram = 81;            // saw stabs
  s.padProgram = 89;              // warm pad
  s.bassProgram = 38;             // synth bass
  s.arpProgram = 80;
  // Degrees count from 0, so {0, 5, 2, 6} is the first, sixth, third and seventh chord of the
  // scale, one bar each. A repeated degree, as in {5, 6, 0, 0}, keeps the chord for two bars.
  s.progressions = {{0, 5, 2, 6}, {0, 6, 5, 6}, {5, 6, 0, 0}, {0, 3, 5, 4}, {0, 5, 3, 4}};
  auto& g = s.groove4.lines;
  g[0] = {{kKick, "X...x...x...x..."}, {kOpenHat, "..o...o...o...o."}};
  g[1] = {{kKick, "X...x...x...x..."}, {kClap, "....x.......x..."}, {kOpenHat, "..x...x...x...x."},
          {kClosedHat, "o.o.o.o.o.o.o.o."}};
  g[2] = {{kKick, "X...x...x...x..."}, {kClap, "....X.......X..."}, {kOpenHat, "..x...x...x...x."},
          {kClosedHat, "xoxoxoxoxoxoxoxo"}, {kShaker, "o.o.o.o.o.o.o.o."}};
  g[3] = {{kClosedHat, "..o...o...o...o."}};
  // The bass rests on each beat and enters two sixteenths later, at steps 2, 6, 10 and 14, which
  // keeps it clear of the kick. The chorus turns every second note into an octave.
  s.bass4[0] = "..r-..r-..r-..r-";
  s.bass4[1] = "..r-..o-..r-..o-";
  s.chords4[0] = "x---------------";
  // Stabs at steps 0, 3, 6, 10 and 13: gaps of 3, 3, 4, 3 and 3 sixteenths, so only the first
  // falls on a beat.
  s.chords4[1] = "x..x..x...x..x..";
  s.arp4 = "aaaaaaaaaaaaaaaa";
  s.leadRest = 0.2;
  s.leadShort = 0.6;
  s.volume[1] = 72;
  s.volume[4] = 60;
  s.gain = 0.95;
  return s;
}

// Power chords drop the third, which is what tells major from minor, so the same shape serves
// every degree in the progressions. The bass plays straight eighths under them.
GenreStyle rock() {
  GenreStyle s;
  s.genre = Genre::Rock;
  s.minor = false;
  // Program 29 fills two of the three slots, so an even pick lands on it twice as often as on 30.
  s.leadPrograms = {29, 30, 29};  // overdriven, distortion
  s.chordProgram = 30;            // distortion guitar
  s.padProgram = 18;              // rock organ
  s.bassProgram = 34;             // picked bass
  s.arpProgram = 27;              // clean guitar, breakdown
  s.progressions = {{0, 3, 4, 3}, {0, 4, 3, 3}, {0, 5, 3, 4}, {5, 3, 0, 4}, {0, 3, 0, 4}};
  auto& g = s.groove4.lines;
  g[0] = {{kKick, "X.......x......."}, {kClosedHat, "x.x.x.x.x.x.x.x."}};
  g[1] = {{kKick, "X.....x.x......."}, {kSnare, "....X.......X..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}};
  // The chorus swaps the verse's closed hat for the ride, and the ghosted open hat at step 14
  // leads into the next bar.
  g[2] = {{kKick, "X.....x.x.x....."}, {kSnare, "....X.......X..."}, {kRide, "x.x.x.x.x.x.x.x."},
          {kOpenHat, "..............o."}};
  g[3] = {{kRide, "x...x...x...x..."}};
  s.bass4[0] = "r-r-r-r-r-r-r-r-";
  s.bass4[1] = "r-r-r-r-r-r-o-r-";
  s.chords4[0] = "x.x.x.x.x.x.x.x.";
  s.chords4[1] = "x-------x---x---";
  s.arp4 = "a.a.a.a.a.a.a.a.";
  s.powerChords = true;
  s.leadRest = 0.12;
  s.leadShort = 0.5;
  s.volume[1] = 80;
  s.volume[2] = 55;
  s.gain = 1.2;
  return s;
}

GenreStyle pop() {
  GenreStyle s;
  s.genre = Genre::Pop;
  s.minor = false;
  s.leadPrograms = {80, 54, 73};  // square lead, synth voice, flute
  s.chordProgram = 1;             // bright piano
  s.padProgram = 4;               // electric piano
  s.bassProgram = 38;
  // With the arpeggio part switched off, arp4 is left empty; turning the part on means writing a
  // pattern as well.
  s.arpProgram = -1;
  s.bellProgram = 9;              // glockenspiel doubles the chorus hook
  s.progressions = {{0, 4, 5, 3}, {0, 5, 3, 4}, {5, 3, 0, 4}, {0, 3, 4, 3}, {3, 4, 0, 5}};
  auto& g = s.groove4.lines;
  g[0] = {{kKick, "X.......x......."}, {kClosedHat, "..x...x...x...x."}};
  g[1] = {{kKick, "X.....x.x......."}, {kSnare, "....x.......x..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}};
  g[2] = {{kKick, "X.....x.x.....x."}, {kSnare, "....X.......X..."}, {kClap, "....x.......x..."},
          {kClosedHat, "xoxoxoxoxoxoxoxo"}, {kTambourine, "....x.......x..."}};
  g[3] = {{kClap, "....x.......x..."}};
  // The fifth at step 7 is a pickup, one sixteenth ahead of the root on beat three (step 8).
  s.bass4[0] = "r-..r-.fr-..f-..";
  s.bass4[1] = "r-.rr-.fr-.ro-f-";
  s.chords4[0] = "x---x---x---x---";
  // Two groups of 3, 3 and 2 sixteenths, with chords at steps 0, 3, 6, 8, 11 and 14.
  s.chords4[1] = "x--x--x-x--x--x-";
  s.leadRest = 0.15;
  s.leadShort = 0.55;
  s.gain = 1.25;
  return s;
}

GenreStyle popular() {
  GenreStyle s;
  s.genre = Genre::Popular;
  s.minor = false;
  s.leadPrograms = {56, 61, 81};  // trumpet, brass section, saw lead
  s.chordProgram = 0;             // grand piano
  s.padProgram = 48;              // strings
  s.bassProgram = 33;             // finger bass
  s.arpProgram = 52;              // choir, held chords in the chorus
  s.bellProgram = 61;             // brass hits on the chorus downbeats
  s.progressions = {{0, 4, 5, 3}, {3, 0, 4, 5}, {0, 5, 3, 4}, {5, 3, 0, 4}, {3, 4, 5, 5}};
  auto& g = s.groove4.lines;
  // The low tom at steps 12 and 14 fills the last beat and leads into the next bar.
  g[0] = {{kKick, "X.......X......."}, {kLowTom, "............x.x."}};
  g[1] = {{kKick, "X.......x.x....."}, {kSnare, "....X.......X..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}};
  // The chorus kick moves to every beat, where the verse has it at steps 0, 8 and 10.
  g[2] = {{kKick, "X...x...X...x..."}, {kSnare, "....X.......X..."}, {kClap, "....X.......X..."},
          {kRide, "x.x.x.x.x.x.x.x."}, {kTambourine, "..x...x...x...x."}};
  g[3] = {{kKick, "X..............."}};
  s.bass4[0] = "r-------r---f---";
  s.bass4[1] = "r-r-r-r-r-r-o-r-";
  s.chords4[0] = "x---x---x---x---";
  s.chords4[1] = "x-x-x-x-x-x-x-x-";
  s.leadRest = 0.1;
  s.leadShort = 0.35;
  s.volume[2] = 85;
  s.volume[4] = 72;
  s.gain = 0.65;
  return s;
}

// Fills patterns for both meters. A 4/4 string must have 16 characters and a 3/4 string 12, so a
// pattern cannot be copied from one meter to the other unchanged.
GenreStyle christmas() {
  GenreStyle s;
  s.genre = Genre::Christmas;
  s.minor = false;
  s.leadPrograms = {8, 9, 10};  // celesta, glockenspiel, music box
  s.chordProgram = 0;           // piano
  s.padProgram = 48;            // strings
  s.bassProgram = 32;           // acoustic bass
  s.arpProgram = 46;            // harp
  s.bellProgram = 14;           // tubular bells
  s.progressions = {{0, 3, 4, 0}};
  auto& g = s.groove4.lines;
  g[0] = {{kTambourine, "x.x.x.x.x.x.x.x."}, {kTriangle, "X..............."}};
  g[1] = {{kKick, "X.......x......."}, {kSideStick, "....x.......x..."},
          {kTambourine, "x.x.x.x.x.x.x.x."}};
  g[2] = {{kKick, "X.......x.x....."}, {kSnare, "....x.......x..."},
          {kTambourine, "xoxoxoxoxoxoxoxo"}, {kTriangle, "X..............."}};
  g[3] = {{kTriangle, "X.......x......."}};
  auto& w = s.groove3.lines;
  w[0] = {{kTambourine, "x.x.x.x.x.x."}, {kTriangle, "X..........."}};
  // In 3/4 the beats are steps 0, 4 and 8: the kick takes the first, the side stick the other two.
  w[1] = {{kKick, "X..........."}, {kSideStick, "....x...x..."}, {kTambourine, "x.x.x.x.x.x."}};
  w[2] = {{kKick, "X.......x..."}, {kSnare, "....x...x..."}, {kTambourine, "xoxoxoxoxoxo"},
          {kTriangle, "X..........."}};
  w[3] = {{kTriangle, "X..........."}};
  s.bass4[0] = "r---f---r---f---";
  s.bass4[1] = "r---o---f---o---";
  s.bass3[0] = "r-------f---";
  s.bass3[1] = "r---f---o---";
  s.chords4[0] = "x---x---x---x---";
  s.chords4[1] = "x---x---x---x---";
  s.chords3[0] = "x-------x---";
  s.chords3[1] = "x---x---x---";
  s.arp4 = "a.a.a.a.a.a.a.a.";
  s.arp3 = "a.a.a.a.a.a.";
  s.crashKey = kPedalHat;  // no crash cymbals in the carols: a light pedal hat instead
  // Index 0 is the lead, raised from 110, and index 6 the drums, lowered from 110, which keeps the
  // tune above the percussion.
  s.volume[0] = 115;
  s.volume[6] = 85;
  s.gain = 0.9;
  return s;
}

}  // namespace

// The match is exact, case included: "christmas" is found, but "Christmas" throws.
Genre genreOf(std::string_view tag) {
  if (tag == "Popular") return Genre::Popular;
  if (tag == "Pop") return Genre::Pop;
  if (tag == "EDM") return Genre::Edm;
  if (tag == "Rock") return Genre::Rock;
  if (tag == "christmas") return Genre::Christmas;
  throw std::invalid_argument("unknown song tag '" + std::string(tag) + "'");
}

// The array must list the styles in the order of the Genre enum, because the enum value is the
// index: Edm is 2 and picks edm(). The array is static, built on the first call, so the returned
// reference stays valid afterwards.
const GenreStyle& styleFor(Genre genre) {
  static const GenreStyle styles[] = {popular(), pop(), edm(), rock(), christmas()};
  return styles[static_cast<int>(genre)];
}

}  // namespace kelvora
