#pragma once
// SynthRenderer: plays arrangements (and MIDI files) through a General MIDI SoundFont into audio clips,
// on a synthesizer with no audio driver. It schedules every note-on and note-off itself,
// to the frame, renders in short blocks and publishes each block to the clip as it
// goes, so a source can start playing the clip while the rest renders. One renderer
// belongs to one thread at a time; the SoundFont loads once, when it is made.
#include <fluidsynth/types.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/arrangement.h"
#include "engine/audio/audio_clip.h"

namespace kelvora {

class SynthRenderer {
 public:
  enum class Result { Done, Cancelled, Failed };

  // A missing or unreadable SoundFont is logged and leaves the renderer not ok().
  explicit SynthRenderer(std::filesystem::path soundFont, int sampleRate = AudioClip::kDefaultSampleRate);
  ~SynthRenderer();
  SynthRenderer(const SynthRenderer&) = delete;
  SynthRenderer& operator=(const SynthRenderer&) = delete;

  bool ok() const { return synth_ != nullptr; }
  const std::string& error() const { return error_; }
  const std::filesystem::path& soundFont() const { return soundFont_; }
  int sampleRate() const { return sampleRate_; }

  // FluidR3 when installed, else TimGM6mb; empty when neither is there.
  static std::filesystem::path defaultSoundFont();
  // Frames an arrangement renders to.
  static int64_t framesFor(const Arrangement& arrangement, int sampleRate);

  // Renders `arrangement` into `clip`, which must be stereo with framesFor() frames.
  // Checks `cancel` between blocks. A failed or cancelled render leaves the clip with
  // what was published so far.
  Result render(const Arrangement& arrangement, AudioClip& clip,
                const std::atomic<bool>* cancel = nullptr);
  // Plays a Standard MIDI File (its bytes, checked by readMidiFile) from the start into
  // `clip`, which must be stereo; the frames after the file's end hold its notes dying away.
  Result renderMidi(const std::vector<uint8_t>& file, AudioClip& clip, const std::atomic<bool>* cancel = nullptr);

 private:
  void resetForRender(const Arrangement& arrangement);

  std::filesystem::path soundFont_;
  int sampleRate_;
  std::string error_;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
};

}  // namespace kelvora
