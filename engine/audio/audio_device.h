#pragma once
// AudioDevice: the sound card. Opens an SDL audio device (44100 Hz, float stereo,
// 512-frame buffers, about 11.6 ms) whose callback pulls the mixer. When no real device
// opens (no sound card, or the dummy or disk driver chosen through SDL_AUDIODRIVER) it
// logs one error line and stays closed: the game runs silent and the headless loop
// drives the mixer with Mixer::advance instead.
#include <cstdint>
#include <string>

namespace kelvora {

class Mixer;

class AudioDevice {
 public:
  static constexpr int kDefaultBufferFrames = 512;
  static constexpr int kMaxBufferFrames = 882;  // 20 ms at 44100 Hz

  explicit AudioDevice(Mixer& mixer);
  ~AudioDevice();  // closes
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the default output and starts it; false (logged) when none is to be had.
  bool open(int bufferFrames = kDefaultBufferFrames);
  void close();
  bool isOpen() const { return device_ != 0; }
  // The SDL driver in use while open ("" when closed).
  const std::string& driver() const { return driver_; }
  int bufferFrames() const { return bufferFrames_; }

 private:
  static void callback(void* self, uint8_t* stream, int bytes);

  Mixer& mixer_;
  uint32_t device_ = 0;
  bool subsystemUp_ = false;
  int bufferFrames_ = 0;
  std::string driver_;
};

}  // namespace kelvora
