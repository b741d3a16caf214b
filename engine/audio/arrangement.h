#pragma once
// Arrangement: a whole piece as timed note events (what the game's music writes and the
// synth renderer plays), with the sections it is built from and its exact length.
#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvora {

// Channels are 0-based: kDrumChannel is General MIDI channel 10.
inline constexpr int kDrumChannel = 9;

struct NoteEvent {
  int channel = 0;
  int program = 0;        // General MIDI program 0..127 (ignored on the drum channel)
  double time = 0.0;      // seconds from the start
  double duration = 0.0;  // seconds
  int key = 60;           // MIDI key (on the drum channel: the drum)
  int velocity = 100;     // 1..127
};

enum class SectionKind { Intro, Verse, Chorus, Breakdown, Outro };

std::string_view sectionName(SectionKind kind);

struct Section {
  SectionKind kind = SectionKind::Verse;
  int firstBar = 0;
  int bars = 0;
  double start = 0.0;  // seconds
  double end = 0.0;
};

struct Arrangement {
  double bpm = 120.0;
  int beatsPerBar = 4;
  double lengthSeconds = 0.0;  // the rendered clip is exactly this long
  std::vector<Section> sections;
  std::vector<NoteEvent> notes;  // sorted by time

  // Per-channel mixer levels (MIDI volume 0..127) and pan (0 left .. 127 right).
  int channelVolume[16] = {100, 100, 100, 100, 100, 100, 100, 100,
                           100, 100, 100, 100, 100, 100, 100, 100};
  int channelPan[16] = {64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64};
  // Ending fade, seconds (0: none).
  double fadeOutSeconds = 0.0;
  // Output gain, evening out the loudness of dense and sparse arrangements.
  double gain = 1.0;
};

}  // namespace kelvora
