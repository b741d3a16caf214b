#pragma once
// Song files made by the tests themselves, byte by byte: WAV files in every coding the game
// reads, Ogg Vorbis files encoded with libvorbisenc, and Standard MIDI Files from a sketch of
// tempos and notes. Nothing is downloaded or kept in the repository.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kelvora::testing {

// `seconds` of a sine of `hz` at `amplitude`, interleaved; a second channel is the first one
// inverted, so a test can tell the channels apart.
std::vector<float> sineFrames(double hz, double seconds, int rate, int channels, float amplitude = 0.5f);

// A WAV file of the samples: integer PCM of `bits` (8, 16, 24, 32) or float PCM (32, 64).
std::string wavBytes(const std::vector<float>& samples, int rate, int channels, int bits = 16, bool isFloat = false);

// An Ogg Vorbis file of the samples.
std::string oggVorbisBytes(const std::vector<float>& samples, int rate, int channels);

struct MidiSketch {
  struct Note {
    double beat = 0;   // start, in quarter notes
    double beats = 1;  // length
    int key = 60;
    int velocity = 100;
  };
  std::vector<std::pair<double, double>> tempos = {{0, 120}};  // (beat, beats a minute)
  std::vector<Note> notes;
  int program = 0;
  double endBeat = -1;  // where the track ends; -1: at the last note's end
};

// A format 0 MIDI file of the sketch, 480 ticks a quarter note.
std::string midiBytes(const MidiSketch& sketch);

// Writes the bytes to `file` and returns it.
std::filesystem::path writeBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace kelvora::testing
