/*
 * Opens a song file, works out its format and length, and fills a clip with its sound on a
 * background thread. open() does the checking on the caller's thread and turns reader errors into
 * SongFileError; it starts the thread last, once the fields that fill() reads are set. fill()
 * sends decoded blocks through a ClipFiller, or lets a SynthRenderer write MIDI straight into the
 * clip. The two threads share the clip and cancel_, which the destructor sets before it joins.
 */
#include "engine/audio/song_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/clip_filler.h"
#include "engine/audio/midi_file.h"
#include "engine/audio/ogg_vorbis_reader.h"
#include "engine/audio/synth_renderer.h"
#include "engine/core/log.h"

namespace kelvora {

namespace {

constexpr double kMidiTail = 2.0;  // seconds after a MIDI file's end, for its last notes to ring out

// Rounds to whole seconds first, so 125.6 becomes 126 and prints as 2:06, and the seconds never
// show as 60.
std::string minutes(double seconds) {
  const long s = std::lround(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

std::string fnv1a(std::istream& in) {
  uint64_t h = 14695981039346656037ull;
  char block[1 << 16];
  // The last block is usually short, which makes read() fail although bytes arrived; the gcount()
  // test still lets them into the hash.
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      h ^= static_cast<uint8_t>(block[i]);
      h *= 1099511628211ull;
    }
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

}  // namespace

std::unique_ptr<SongFile> SongFile::open(const std::filesystem::path& file, const SongFileOptions& options) {
  const std::string name = file.string();
  const auto refuse = [&](const std::string& why) { return SongFileError("cannot play " + name + ": " + why); };
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) throw refuse("it is a folder");
  const uint64_t size = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (ec || !in) throw refuse(ec ? ec.message() : "it cannot be opened");
  if (size == 0) throw refuse("the file is empty (zero length)");
  // Zero-filled, so a file shorter than 12 bytes simply matches no longer signature. Such a short
  // read also puts the stream in a failed state, which is why clear() comes before each later
  // seekg().
  char magic[12] = {};
  in.read(magic, sizeof magic);

  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<SongFile> song(new SongFile);
  AudioFileInfo info;
  try {
    if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) {
      song->format_ = Format::Wav;
      song->wav_ = readWavLayout(in, size);
      info = song->wav_.info;
    } else if (std::memcmp(magic, "OggS", 4) == 0) {
      song->format_ = Format::OggVorbis;
      info = readOggVorbisInfo(file);
    } else if (std::memcmp(magic, "MThd", 4) == 0) {
      song->format_ = Format::Midi;
      in.clear();
      in.seekg(0);
      song->midiBytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      const MidiSummary midi = readMidiFile(song->midiBytes_);
      // The clip is longer than the reported length: a MIDI file of 10 s gets 12 s of frames,
      // 529200 at 44100 Hz, while lengthSeconds_ stays 10 and is what maxSeconds is compared with.
      info = {options.sampleRate, 2, static_cast<int64_t>(std::llround((midi.lengthSeconds + kMidiTail) * options.sampleRate))};
      song->lengthSeconds_ = midi.lengthSeconds;
    } else {
      throw AudioFileError("it is not a MIDI, WAV or Ogg Vorbis file");
    }
  } catch (const AudioFileError& e) {
    throw refuse(e.what());
  }
  if (song->format_ != Format::Midi) song->lengthSeconds_ = info.seconds();
  if (options.maxSeconds > 0 && song->lengthSeconds_ > options.maxSeconds)
    throw refuse("it lasts " + minutes(song->lengthSeconds_) + ", longer than the " + minutes(options.maxSeconds) +
                 " a song may last");

  in.clear();
  in.seekg(0);
  song->hash_ = fnv1a(in);
  song->inputRate_ = info.sampleRate;
  song->clip_ = std::make_shared<AudioClip>(file.filename().string(),
                                            ClipFiller::clipFrames(info.frames, info.sampleRate, options.sampleRate),
                                            options.sampleRate, info.channels == 1 ? 1 : 2);
  // The thread holds a raw pointer, which stays valid when the returned unique_ptr is moved, since
  // the SongFile itself does not move. The path and options are copied because the caller's may be
  // gone before the fill ends.
  song->filler_ = std::thread([s = song.get(), file, options] { s->fill(file, options); });
  return song;
}

SongFile::~SongFile() {
  // The flag must be set before the join, or the destructor would wait for the whole song. Joining
  // in the body keeps the clip and MIDI bytes alive until the thread is done. If open() threw
  // before starting it, there is nothing to join.
  cancel_ = true;
  if (filler_.joinable()) filler_.join();
}

// On the filler thread. Whatever ends the fill (the end, a fault, a cancel), the clip ends
// complete, so a source playing it reaches its end instead of waiting.
void SongFile::fill(const std::filesystem::path& file, const SongFileOptions& options) {
  bool ok = true;
  if (format_ == Format::Midi) {
    SynthRenderer synth(options.soundFont.empty() ? SynthRenderer::defaultSoundFont() : options.soundFont,
                        options.sampleRate);
    // A cancelled render is not counted as a failure.
    ok = synth.ok() && synth.renderMidi(midiBytes_, *clip_, &cancel_) != SynthRenderer::Result::Failed;
    clip_->finish();
  } else {
    ClipFiller filler(*clip_, inputRate_);
    const FrameSink sink = [&](const float* samples, int64_t frames, int channels) {
      filler.add(samples, frames, channels);
      // Returning false stops the decoder at the next block. decodeOggVorbis() then reports false
      // just as for a damaged file, so the log line below also checks cancel_.
      return !cancel_.load(std::memory_order_relaxed);
    };
    if (format_ == Format::Wav) {
      std::ifstream in(file, std::ios::binary);
      ok = decodeWav(in, wav_, sink);
    } else {
      ok = decodeOggVorbis(file, sink);
    }
    filler.finish();
  }
  if (!ok && !cancel_) Log::error("audio: " + file.string() + " could not be read to its end; the rest is silent");
}

// Polls every 2 ms. Completion is tested before the deadline, so a timeout of zero still returns
// true for a finished clip.
bool SongFile::waitUntilComplete(std::chrono::milliseconds timeout) const {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!clip_->complete()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace kelvora
