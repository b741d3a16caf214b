/*
 * Connects the mixer to an SDL output device. open starts the audio subsystem, turns down drivers
 * without sound, opens the device and unpauses it; from then on SDL calls callback from its own
 * thread, and the mixer fills each buffer. close undoes whichever of these steps were taken, so
 * the failure paths of open and the destructor share it.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>

#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace kelvora {

AudioDevice::AudioDevice(Mixer& mixer) : mixer_(mixer) {}

AudioDevice::~AudioDevice() { close(); }

void AudioDevice::callback(void* self, uint8_t* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  // A stereo float frame takes 8 bytes, so a 4096-byte buffer asks for 512 frames.
  device->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

bool AudioDevice::open(int bufferFrames) {
  // A second open keeps the running device and its buffer size, whatever size is asked for.
  if (isOpen()) return true;
  bufferFrames = std::clamp(bufferFrames, 64, kMaxBufferFrames);

  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::error(std::string("audio: no sound output, running silent (") + SDL_GetError() + ")");
    return false;
  }
  // Set right after the init succeeds, so that close balances it even when a later step fails.
  subsystemUp_ = true;

  const char* current = SDL_GetCurrentAudioDriver();
  const std::string_view name = current ? current : "";
  if (name == "dummy" || name == "disk") {
    // These drivers play nothing a player hears (and disk writes a file in the working
    // folder); the headless loop advances the mixer itself.
    Log::error("audio: driver '" + std::string(name) + "' has no sound output, running silent");
    close();
    return false;
  }

  SDL_AudioSpec want{};
  want.freq = Mixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(bufferFrames);
  want.callback = &AudioDevice::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the hardware takes.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    Log::error(std::string("audio: could not open a sound device, running silent (") +
               SDL_GetError() + ")");
    close();
    return false;
  }
  device_ = id;
  bufferFrames_ = have.samples;
  driver_ = std::string(name);
  // SDL opens devices paused; the callback does not run until this call.
  SDL_PauseAudioDevice(device_, 0);
  Log::info("audio: playing through '" + driver_ + "', " + std::to_string(bufferFrames_) +
            "-frame buffers");
  return true;
}

void AudioDevice::close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    device_ = 0;
  }
  if (subsystemUp_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
  }
  bufferFrames_ = 0;
  driver_.clear();
}

}  // namespace kelvora
