/*
 * Schedules an arrangement's notes by frame, or lets the synthesis library's own player run a MIDI
 * file, and writes the sound to a clip block by block. The constructor has to end with a loaded
 * synthesizer; otherwise both render methods return Failed without touching the clip. Each render
 * resets the synthesizer before it starts and silences it at the end, so one renderer can serve
 * piece after piece. Within a block the order is synthesis, gain or limiting, write, then publish,
 * and cancellation is looked at just before a block begins.
 */
#include "engine/audio/synth_renderer.h"

#include <fluidsynth.h>
#include <glib.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/core/log.h"

namespace kelvora {

namespace {

// Sets how often a cancel is noticed and how much sound is published at once: at 48000 Hz, 512
// frames are about 10.7 ms. Note timing does not depend on it, since render() splits blocks at
// events.
constexpr int kBlockFrames = 512;

void routeSynthLog(int level, const char* message, void*) {
  if (level == FLUID_PANIC || level == FLUID_ERR) Log::error(std::string("synth: ") + message);
}

// The library's own helpers (the loader of its other instrument formats) log through GLib,
// straight to standard error by default; their complaints about a broken file go to our log.
void routeGlibLog(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
  // Messages of lower levels are dropped. GLib may pass a null domain or message, so both are
  // tested before being joined to the string.
  if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))
    Log::error(std::string("synth: ") + (domain ? domain : "") + (domain ? ": " : "") + (message ? message : ""));
}

// The handlers are global to the process while renderers can be made on several threads, so they
// are installed once; a second constructor arriving meanwhile waits until they are in place.
void installLogRoute() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level : {FLUID_PANIC, FLUID_ERR}) fluid_set_log_function(level, &routeSynthLog, nullptr);
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
    g_log_set_default_handler(&routeGlibLog, nullptr);
  });
}

// A note-on or note-off at an absolute frame of the clip. Velocity and program matter only when
// `on` is true; note-offs carry zeros there.
struct TimedEvent {
  int64_t frame;
  bool on;
  int channel;
  int key;
  int velocity;
  int program;
};

// Gentle limiting above 0.8, so a loud chorus bends instead of clipping.
float limit(float s) {
  const float a = std::fabs(s);
  if (a <= 0.8f) return s;
  // The curve meets the straight part at 0.8 with the same slope, so there is no audible corner,
  // and it cannot pass 1.0. For example, 1.0 becomes 0.8 + 0.2 * tanh(1), about 0.952.
  const float bent = 0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f);
  return s < 0 ? -bent : bent;
}

}  // namespace

SynthRenderer::SynthRenderer(std::filesystem::path soundFont, int sampleRate)
    : soundFont_(std::move(soundFont)), sampleRate_(sampleRate) {
  installLogRoute();
  std::error_code ec;
  // The error_code overload makes an unreadable path count as no file instead of throwing.
  if (soundFont_.empty() || !std::filesystem::is_regular_file(soundFont_, ec)) {
    error_ = "no SoundFont at '" + soundFont_.string() + "': music and sounds stay silent";
    Log::error("audio: " + error_);
    return;
  }
  // Only files that say they are SoundFonts reach the loaders: another file would send them to
  // the library's other formats, which print their complaints on standard error.
  if (!fluid_is_soundfont(soundFont_.c_str())) {
    error_ = "'" + soundFont_.string() + "' is not a SoundFont";
    Log::error("audio: " + error_ + ": music and sounds stay silent");
    return;
  }
  settings_ = new_fluid_settings();
  fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate_);
  fluid_settings_setint(settings_, "synth.polyphony", 96);
  // Turns off the synthesizer's own locking, which relies on one thread at a time using a
  // renderer.
  fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
  fluid_settings_setnum(settings_, "synth.gain", 0.6);
  fluid_settings_setint(settings_, "synth.reverb.active", 1);
  fluid_settings_setint(settings_, "synth.chorus.active", 1);
  synth_ = new_fluid_synth(settings_);
  if (synth_) fluid_synth_set_interp_method(synth_, -1, FLUID_INTERP_LINEAR);
  if (!synth_) {
    error_ = "the synthesizer could not start";
  } else if (fluid_synth_sfload(synth_, soundFont_.c_str(), 1) == FLUID_FAILED) {
    error_ = "could not load the SoundFont '" + soundFont_.string() + "'";
    delete_fluid_synth(synth_);
    // A null synth_ is what ok() and the render methods test, and it keeps the destructor from
    // deleting the synthesizer twice. The settings stay until the destructor.
    synth_ = nullptr;
  }
  if (!synth_) Log::error("audio: " + error_ + ": music and sounds stay silent");
}

SynthRenderer::~SynthRenderer() {
  // The synthesizer was built from the settings, so it goes before them.
  if (synth_) delete_fluid_synth(synth_);
  if (settings_) delete_fluid_settings(settings_);
}

std::filesystem::path SynthRenderer::defaultSoundFont() {
  std::error_code ec;
  for (const char* path : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"})
    if (std::filesystem::is_regular_file(path, ec)) return path;
  return {};
}

int64_t SynthRenderer::framesFor(const Arrangement& arrangement, int sampleRate) {
  // Rounds to the nearest frame, and a negative length counts as zero: 2.5 s at 48000 Hz gives
  // 120000 frames. render() refuses a clip whose frame count differs from this.
  return static_cast<int64_t>(std::llround(std::max(arrangement.lengthSeconds, 0.0) * sampleRate));
}

void SynthRenderer::resetForRender(const Arrangement& arrangement) {
  // Drops notes, controllers and programs left by the previous piece; the volumes, pans and effect
  // sends must therefore be set after it.
  fluid_synth_system_reset(synth_);
  for (int channel = 0; channel < 16; ++channel) {
    fluid_synth_cc(synth_, channel, 7, arrangement.channelVolume[channel]);
    fluid_synth_cc(synth_, channel, 10, arrangement.channelPan[channel]);
    fluid_synth_cc(synth_, channel, 91, channel == kDrumChannel ? 30 : 50);  // reverb send
    fluid_synth_cc(synth_, channel, 93, channel == kDrumChannel ? 0 : 20);   // chorus send
  }
  fluid_synth_program_change(synth_, kDrumChannel, 0);
}

SynthRenderer::Result SynthRenderer::render(const Arrangement& arrangement, AudioClip& clip,
                                            const std::atomic<bool>* cancel) {
  const int64_t total = clip.frameCount();
  if (!synth_ || clip.channels() != 2 || total != framesFor(arrangement, sampleRate_)) return Result::Failed;
  float block[kBlockFrames * 2];  // one block in float, stored into the clip once finished
  resetForRender(arrangement);

  std::vector<TimedEvent> events;
  events.reserve(arrangement.notes.size() * 2);
  for (const NoteEvent& n : arrangement.notes) {
    if (n.channel < 0 || n.channel > 15 || n.key < 0 || n.key > 127) continue;
    const int64_t on = std::llround(n.time * sampleRate_);
    // Even a note of zero or tiny duration lasts one frame, so its note-off always sorts after its
    // own note-on.
    const int64_t off = std::max(on + 1, static_cast<int64_t>(std::llround((n.time + n.duration) * sampleRate_)));
    // A note starting at or past the end is skipped. One that starts earlier but ends later keeps
    // its note-off, which the loop never reaches; the all-sounds-off at the end stops it.
    if (on >= total) continue;
    const int velocity = std::clamp(n.velocity, 1, 127);
    events.push_back({on, true, n.channel, n.key, velocity, std::clamp(n.program, 0, 127)});
    events.push_back({off, false, n.channel, n.key, 0, 0});
  }
  // By frame; at one frame, note-offs first so a repeated note strikes again.
  std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
    return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
  });

  int program[16];
  // No clamped program equals -1, so the first note on each channel other than drums sends its
  // program change. The drum channel got its program in resetForRender().
  std::fill(std::begin(program), std::end(program), -1);
  std::vector<uint8_t> sounding(16 * 128, 0);  // overlapping notes on one key end with the last
  // The fade can be no longer than the clip.
  const int64_t fadeFrames = std::min<int64_t>(total, std::llround(arrangement.fadeOutSeconds * sampleRate_));

  size_t next = 0;
  int64_t pos = 0;
  Result result = Result::Done;
  while (pos < total) {
    if (cancel && cancel->load(std::memory_order_relaxed)) {
      result = Result::Cancelled;
      break;
    }
    const int64_t blockStart = pos;
    const int64_t blockEnd = std::min(total, pos + kBlockFrames);
    while (pos < blockEnd) {
      for (; next < events.size() && events[next].frame <= pos; ++next) {
        const TimedEvent& e = events[next];
        // Counts the notes holding this key. With two overlapping notes the count reaches 2; the
        // first note-off lowers it to 1 and sends nothing, the second brings it to 0 and releases
        // the key.
        uint8_t& count = sounding[e.channel * 128 + e.key];
        if (e.on) {
          if (e.channel != kDrumChannel && program[e.channel] != e.program) {
            fluid_synth_program_change(synth_, e.channel, e.program);
            program[e.channel] = e.program;
          }
          fluid_synth_noteon(synth_, e.channel, e.key, e.velocity);
          if (count < 255) ++count;
        } else if (count > 0 && --count == 0) {
          fluid_synth_noteoff(synth_, e.channel, e.key);
        }
      }
      // Synthesis stops at the next event so that it lands on its exact frame. With an event at
      // frame 100, the first block is written as 100 frames and then 412. Events at or before pos
      // are already consumed, so `until` is always past pos and the loop advances.
      const int64_t until = next < events.size() ? std::min(blockEnd, events[next].frame) : blockEnd;
      const int n = static_cast<int>(until - pos);
      float* at = block + (pos - blockStart) * 2;
      fluid_synth_write_float(synth_, n, at, 0, 2, at, 1, 2);
      pos = until;
    }
    for (int64_t f = blockStart; f < blockEnd; ++f) {
      float gain = static_cast<float>(arrangement.gain);
      // With 1000 frames and a fade of 100, frame 900 has factor 1 and frame 999 has 0.01. Without
      // a fade the condition is never true, so nothing is divided by zero.
      if (f >= total - fadeFrames) gain *= static_cast<float>(total - f) / static_cast<float>(fadeFrames);
      float* frame = block + (f - blockStart) * 2;
      frame[0] = limit(frame[0] * gain);
      frame[1] = limit(frame[1] * gain);
    }
    clip.writeFrames(blockStart, block, blockEnd - blockStart);
    // Publishing follows the write, so frames announced to a waiting source already hold their
    // final samples.
    clip.publish(blockEnd);
  }
  fluid_synth_all_sounds_off(synth_, -1);
  return result;
}

SynthRenderer::Result SynthRenderer::renderMidi(const std::vector<uint8_t>& file, AudioClip& clip,
                                                const std::atomic<bool>* cancel) {
  if (!synth_ || clip.channels() != 2) return Result::Failed;
  fluid_synth_system_reset(synth_);
  // The player runs on the synthesizer's sample clock: each block written moves it on.
  fluid_player_t* player = new_fluid_player(synth_);
  if (!player) return Result::Failed;
  Result result = Result::Done;
  if (fluid_player_add_mem(player, file.data(), file.size()) != FLUID_OK || fluid_player_play(player) != FLUID_OK)
    result = Result::Failed;
  float block[kBlockFrames * 2];
  const int64_t total = clip.frameCount();
  // The clip's length alone decides when this ends, not the player: a longer file is cut off, and
  // a failed start skips the loop.
  for (int64_t pos = 0; result == Result::Done && pos < total;) {
    if (cancel && cancel->load(std::memory_order_relaxed)) {
      result = Result::Cancelled;
      break;
    }
    const int n = static_cast<int>(std::min<int64_t>(kBlockFrames, total - pos));
    fluid_synth_write_float(synth_, n, block, 0, 2, block, 1, 2);
    for (int i = 0; i < 2 * n; ++i) block[i] = limit(block[i]);
    clip.writeFrames(pos, block, n);
    pos += n;
    clip.publish(pos);
  }
  // The player refers to the synthesizer, so it is stopped and deleted here on every outcome,
  // while synth_ still exists.
  fluid_player_stop(player);
  delete_fluid_player(player);
  fluid_synth_all_sounds_off(synth_, -1);
  return result;
}

}  // namespace kelvora
