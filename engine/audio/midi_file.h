#pragma once
// Reading Standard MIDI Files (formats 0, 1 and 2) far enough to check them and to know how
// long they play: every track's events are walked, tempo changes give the seconds of each
// tick. The notes themselves are played by SynthRenderer::renderMidi.
#include <cstdint>
#include <vector>

#include "engine/audio/audio_file.h"

namespace kelvora {

struct MidiSummary {
  int format = 0;
  int tracks = 0;
  int notes = 0;              // note-ons with a velocity above 0
  double lengthSeconds = 0;   // to the end of the longest track
};

// Throws AudioFileError for bytes that are not a MIDI file, are truncated (a track cut short,
// tracks missing) or hold no notes.
MidiSummary readMidiFile(const std::vector<uint8_t>& bytes);

}  // namespace kelvora
