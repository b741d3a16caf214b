/*
 * Both writeWav overloads go through writeFrames, which checks the format and size, builds the
 * whole header in memory, then converts and writes the samples block by block. The data size is
 * computed before the file is opened, so the header goes out complete and is never patched
 * afterwards. A failure returns false with a message in `error`, and success leaves `error` as it
 * was.
 */
#include "engine/audio/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace kelvora {

namespace {

// Low byte first on any host: 0x01020304 goes out as 04 03 02 01.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void putTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// The overloads let writeFrames take either sample type; int16_t input passes through unchanged.
int16_t stored(float s) { return AudioClip::toSample(s); }
int16_t stored(int16_t s) { return s; }

// Samples past the first `written` frames are written as silence. `Sample`: float (1.0 full
// scale) or int16_t.
template <class Sample>
bool writeFrames(const std::filesystem::path& file, const Sample* samples, int64_t frames, int64_t written,
                 int channels, int sampleRate, std::string& error) {
  if (channels < 1 || channels > 2 || sampleRate <= 0 || frames < 0) {
    error = "wav: bad format (" + std::to_string(channels) + " channels, " +
            std::to_string(sampleRate) + " Hz)";
    return false;
  }
  const uint64_t dataBytes = static_cast<uint64_t>(frames) * channels * 2;
  // The RIFF size field is 32 bits and counts 36 header bytes besides the data, so stereo stops at
  // 1,073,741,814 frames.
  if (dataBytes > 0xFFFFFFFFull - 36) {
    error = "wav: too long for a WAV file";
    return false;
  }
  std::vector<uint8_t> header;
  putTag(header, "RIFF");
  // 36 is "WAVE" (4), the format chunk (8 + 16) and the data chunk's tag and size (8).
  putU32(header, static_cast<uint32_t>(36 + dataBytes));
  putTag(header, "WAVE");
  putTag(header, "fmt ");
  putU32(header, 16);
  putU16(header, 1);  // PCM
  putU16(header, static_cast<uint16_t>(channels));
  putU32(header, static_cast<uint32_t>(sampleRate));
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
  putU32(header, static_cast<uint32_t>(sampleRate * channels * 2));
  putU16(header, static_cast<uint16_t>(channels * 2));
  putU16(header, 16);
  putTag(header, "data");
  putU32(header, static_cast<uint32_t>(dataBytes));

  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "wav: cannot open " + file.string() + " for writing";
    return false;
  }
  out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
  std::vector<uint8_t> block;
  const int64_t total = frames * channels;
  constexpr int64_t kChunk = 1 << 16;
  for (int64_t start = 0; start < total; start += kChunk) {
    const int64_t end = std::min(total, start + kChunk);
    block.clear();
    for (int64_t i = start; i < end; ++i) {
      // `written` counts frames but `i` counts samples: 3 written stereo frames cover indices 0 to
      // 5. Null `samples` gives silence throughout.
      const int16_t s = samples && i < written * channels ? stored(samples[i]) : int16_t{0};
      putU16(block, static_cast<uint16_t>(s));
    }
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
  }
  // Flushing first lets the check below catch errors in bytes still buffered; a failed stream
  // stays failed, so one check covers every write.
  out.flush();
  if (!out) {
    error = "wav: write to " + file.string() + " failed";
    return false;
  }
  return true;
}

}  // namespace

bool writeWav(const std::filesystem::path& file, const float* samples, int64_t frames, int channels,
              int sampleRate, std::string& error) {
  return writeFrames(file, samples, frames, frames, channels, sampleRate, error);
}

bool writeWav(const std::filesystem::path& file, const AudioClip& clip, std::string& error) {
  const int64_t ready = clip.framesReady();  // read first: what it covers is written or silence
  return writeFrames(file, clip.samples(), ready, clip.framesWritten(), clip.channels(), clip.sampleRate(), error);
}

}  // namespace kelvora
