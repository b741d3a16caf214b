#pragma once
// Writing audio to 16-bit PCM WAV files (the song export, debugging renders).
// Samples are clamped to [-1, 1] and rounded to 16 bits.
#include <cstdint>
#include <filesystem>
#include <string>

namespace kelvora {

class AudioClip;

// Writes the ready frames of `clip` (all of them once it is complete).
bool writeWav(const std::filesystem::path& file, const AudioClip& clip, std::string& error);
// Writes `frames` interleaved frames of `channels` channels.
bool writeWav(const std::filesystem::path& file, const float* samples, int64_t frames, int channels,
              int sampleRate, std::string& error);

}  // namespace kelvora
