// Song files of the player's: WAV in every coding, Ogg Vorbis and MIDI decode or render into a
// 44100 Hz clip of the right length and pitch; files that cannot be played are refused whole,
// before anything plays, each with its own reason.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "engine/audio/song_file.h"
#include "support/run_binary.h"
#include "support/song_fixtures.h"

namespace kelvora::testing {
namespace {

using namespace std::chrono_literals;

std::unique_ptr<SongFile> openComplete(const std::filesystem::path& file, SongFileOptions options = {}) {
  auto song = SongFile::open(file, options);
  EXPECT_TRUE(song->waitUntilComplete(20s));
  return song;
}

float at(const AudioClip& clip, int64_t frame, int channel) { return clip.sampleAt(frame * clip.channels() + channel); }

double rms(const AudioClip& clip, int channel, double from, double to) {
  const auto a = static_cast<int64_t>(from * clip.sampleRate()), b = static_cast<int64_t>(to * clip.sampleRate());
  double sum = 0;
  for (int64_t f = a; f < b; ++f) sum += at(clip, f, channel) * at(clip, f, channel);
  return std::sqrt(sum / static_cast<double>(b - a));
}

// Swings from above +0.1 to below -0.1 and back: two per period of a loud sine.
int swings(const AudioClip& clip, int channel) {
  int count = 0, side = 0;
  for (int64_t f = 0; f < clip.frameCount(); ++f) {
    const float s = at(clip, f, channel);
    const int now = s > 0.1f ? 1 : s < -0.1f ? -1 : side;
    if (side != 0 && now != side) ++count;
    side = now;
  }
  return count;
}

// A 441 Hz sine of half a second at amplitude 0.5 in each coding: the clip is 44100 Hz, as long
// as the file, at the same pitch and loudness, with the channels in their order.
TEST(SongFile, ReadsEveryWavCodingAtItsLengthAndPitch) {
  struct Case {
    const char* name;
    int rate, channels, bits;
    bool isFloat;
  } cases[] = {
      {"8-bit mono at 22050 Hz", 22050, 1, 8, false},   {"16-bit stereo", 44100, 2, 16, false},
      {"24-bit stereo at 48000 Hz", 48000, 2, 24, false}, {"32-bit stereo", 44100, 2, 32, false},
      {"float mono at 96000 Hz", 96000, 1, 32, true},     {"double stereo at 32000 Hz", 32000, 2, 64, true},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = writeBytes(dir.file("song.wav"), wavBytes(sineFrames(441, 0.5, c.rate, c.channels), c.rate,
                                                                c.channels, c.bits, c.isFloat));
    auto song = openComplete(file);
    const AudioClip& clip = *song->clip();
    EXPECT_EQ(song->format(), SongFile::Format::Wav);
    EXPECT_DOUBLE_EQ(song->lengthSeconds(), 0.5);
    EXPECT_EQ(clip.sampleRate(), 44100);
    EXPECT_EQ(clip.frameCount(), 22050);
    EXPECT_EQ(clip.channels(), c.channels);
    EXPECT_EQ(clip.name(), "song.wav");
    EXPECT_NEAR(swings(clip, 0), 441, 2);
    EXPECT_NEAR(rms(clip, 0, 0.05, 0.45), 0.5 / std::sqrt(2.0), 0.01);
    if (c.channels == 2) {
      EXPECT_FLOAT_EQ(at(clip, 1000, 1), -at(clip, 1000, 0));
    }
  }
}

TEST(SongFile, DecodesOggVorbis) {
  TempDir dir;
  const auto file = writeBytes(dir.file("song.ogg"), oggVorbisBytes(sineFrames(441, 1.0, 48000, 2), 48000, 2));
  auto song = openComplete(file);
  const AudioClip& clip = *song->clip();
  EXPECT_EQ(song->format(), SongFile::Format::OggVorbis);
  EXPECT_NEAR(song->lengthSeconds(), 1.0, 1e-9);
  EXPECT_EQ(clip.frameCount(), 44100);
  EXPECT_EQ(clip.channels(), 2);
  EXPECT_NEAR(swings(clip, 0), 882, 4);
  EXPECT_NEAR(rms(clip, 0, 0.1, 0.9), 0.5 / std::sqrt(2.0), 0.05);
  EXPECT_NEAR(rms(clip, 1, 0.1, 0.9), 0.5 / std::sqrt(2.0), 0.05);
}

// Two beats at 120 a minute (1 s), then 60 a minute: a note over beats 2..4 ends at 3 s. The
// clip runs 2 s past the end for the last note to die away.
TEST(SongFile, RendersMidiThroughTheSoundFontWithItsTempoChanges) {
  MidiSketch sketch;
  sketch.tempos = {{0, 120}, {2, 60}};
  sketch.notes = {{0, 1, 60}, {2, 2, 67}};
  TempDir dir;
  auto song = openComplete(writeBytes(dir.file("song.mid"), midiBytes(sketch)));
  const AudioClip& clip = *song->clip();
  EXPECT_EQ(song->format(), SongFile::Format::Midi);
  EXPECT_DOUBLE_EQ(song->lengthSeconds(), 3.0);
  EXPECT_EQ(clip.frameCount(), 5 * 44100);
  EXPECT_EQ(clip.channels(), 2);
  EXPECT_GT(rms(clip, 0, 0.05, 0.45), 0.005) << "the first note sounds";
  EXPECT_LT(rms(clip, 0, 0.8, 0.95), rms(clip, 0, 0.05, 0.45) / 4) << "a rest after it";
  EXPECT_GT(rms(clip, 0, 1.1, 2.9), 0.005) << "the second note, on the slower tempo";
  EXPECT_LT(rms(clip, 0, 4.5, 5.0), 0.001) << "silence by the end of the tail";
}

// The same bytes give the same key; other bytes another.
TEST(SongFile, HashesTheFileContents) {
  TempDir dir;
  const std::string a = wavBytes(sineFrames(441, 0.1, 44100, 1), 44100, 1);
  const std::string b = wavBytes(sineFrames(442, 0.1, 44100, 1), 44100, 1);
  const auto first = SongFile::open(writeBytes(dir.file("a.wav"), a));
  const auto copy = SongFile::open(writeBytes(dir.file("copy.wav"), a));
  const auto other = SongFile::open(writeBytes(dir.file("b.wav"), b));
  EXPECT_EQ(first->contentHash().size(), 16u);
  EXPECT_EQ(first->contentHash(), copy->contentHash());
  EXPECT_NE(first->contentHash(), other->contentHash());
}

TEST(SongFile, RefusesWhatItCannotPlayWithOneReason) {
  const std::string wav = wavBytes(sineFrames(441, 1.0, 44100, 2), 44100, 2);
  const std::string ogg = oggVorbisBytes(sineFrames(441, 1.0, 44100, 2), 44100, 2);
  MidiSketch two;
  two.notes = {{0, 1, 60}, {1, 1, 62}};
  const std::string midi = midiBytes(two);
  std::string adpcm = wav;
  adpcm[20] = 2;  // the format code
  std::string twoTracks = midi;
  twoTracks[11] = 2;  // the header says two tracks; the file holds one
  MidiSketch silent;
  silent.endBeat = 8;
  MidiSketch long_;
  long_.notes = {{1920, 1, 60}};  // 1921 beats at 120 a minute: 16:01
  struct Case {
    const char* name;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"text", "just some words\n", "it is not a MIDI, WAV or Ogg Vorbis file"},
      {"empty", "", "the file is empty (zero length)"},
      {"WAV cut in its data", wav.substr(0, 44 + 44100 * 2), "it is truncated: the audio data stop after 0.50 s of 1.00 s"},
      {"WAV cut in its header", wav.substr(0, 30), "it is truncated: it ends inside its header"},
      {"WAV without frames", wavBytes({}, 44100, 2), "it holds no audio (zero length)"},
      {"WAV in ADPCM", adpcm, "it is a WAV file in a coding the game does not read (format 0x0002"},
      {"Ogg cut in half", ogg.substr(0, ogg.size() / 2), "it is truncated"},
      {"MIDI cut in its track", midi.substr(0, midi.size() - 6), "it is truncated: track 1 is cut short"},
      {"MIDI missing a track", twoTracks, "it is truncated: it holds 1 of its 2 tracks"},
      {"MIDI without notes", midiBytes(silent), "it holds no notes (zero length)"},
      {"MIDI of 16 minutes", midiBytes(long_), "it lasts 16:01, longer than the 15:00 a song may last"},
  };
  TempDir dir;
  SongFileOptions options;
  options.maxSeconds = 15 * 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = writeBytes(dir.file("song"), c.bytes);
    try {
      SongFile::open(file, options);
      ADD_FAILURE() << "opened";
    } catch (const SongFileError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("cannot play " + file.string() + ": " + c.reason, 0), 0u) << what;
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace kelvora::testing
